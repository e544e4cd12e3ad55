#pragma once

#include <QByteArray>
#include <QString>

// Decoding the texts of outside files (text files, dBase files) into Unicode.
namespace dbload {

// The bytes as Windows-1252 (the code page of German Windows files): every byte gives one character.
QString decodeWindows1252(const QByteArray& bytes);

// Whether the bytes are valid UTF-8.
bool isValidUtf8(const QByteArray& bytes);

// Where the bytes stop being UTF-8: the offset of the first byte that belongs to no valid UTF-8
// sequence, -1 when there is none. `sequences`, when given, gets the number of valid sequences of two
// bytes or more in all the bytes: a file that has them beside an invalid byte is UTF-8 with a fault,
// not a text of a single-byte code page.
qsizetype firstInvalidUtf8(const QByteArray& bytes, qsizetype* sequences = nullptr);

// Whether the bytes begin with a UTF-16 byte-order mark (little or big endian), as Windows writes
// "Unicode" text.
bool hasUtf16ByteOrderMark(const QByteArray& bytes);

// A whole outside text file: UTF-16 when it begins with its byte-order mark, UTF-8 when the bytes are
// valid UTF-8, otherwise Windows-1252; a leading byte-order mark is dropped.
QString decodeOutsideText(const QByteArray& bytes);

// Whether a decoded outside text holds what no text file holds: a NUL character, or control characters
// (other than tab, line breaks, form feed and the DOS end-of-file mark) in more than one of twenty
// characters.
bool looksBinary(const QString& text);

// The bytes in the code page `codePage` as iconv names it ("CP850", "UTF-8", "ISO-8859-1", ...);
// Windows-1252 for an empty or unknown name. A byte the code page does not define becomes U+FFFD.
QString decodeCodePage(const QByteArray& bytes, const QByteArray& codePage);

} // namespace dbload
