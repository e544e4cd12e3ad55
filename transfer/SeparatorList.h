#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The 32 separators of the text import and the export, taken by index: the texts of the two drop-down
// lists, the byte each stands for, and the guess of the column separator from a file's first bytes.
namespace transfer {

constexpr int SeparatorCount = 32;
// How many bytes of a file the options dialog looks at for its preview and its guess.
constexpr int PreviewBytes = 1024;
constexpr int PreviewMaxCharacters = 1512;

// The text of entry `index` in the drop-down lists ("Return  ¶", "Tab     »", ",", ...); empty outside
// the list.
QString SeparatorText(int index);

// The byte of entry `index`: CR for 0, TAB for 1, the blank for 24, otherwise the character shown;
// none outside the list.
std::optional<char> SeparatorByte(int index);

// The column separator that occurs most often in `head` (the file's first bytes): CR LF pairs count for
// index 0, TABs for 1, the character of each other index except ".", "!", "-" and the blank for its
// index; on equal counts the lower index wins. When none of them occurs, index 1 (Tab). The row
// separator `rowSeparator` (an index; -1 for none) is never the guess, since the two may not be the same:
// a file of two columns has as many CR LF pairs as column separators.
int GuessColumnSeparator(const QByteArray& head, int rowSeparator = -1);

// The preview of the file's first bytes: a TAB shows as "»", a CR LF pair as "¶" and the line break;
// at most PreviewMaxCharacters characters, decoded as the text reader decodes the file.
QString PreviewText(const QByteArray& head);

// The maximum field length of the text in the options dialog's edit: its leading decimal digits (none
// count as 0); 0 or less gives 254, 1024 or more gives 1024.
int ParseMaxFieldLength(const QString& text);

// The first PreviewBytes bytes of the file at `path`; empty when it cannot be read.
QByteArray ReadFileHead(const QString& path);

} // namespace transfer
