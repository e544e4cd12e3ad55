#pragma once

#include <QByteArray>
#include <QString>

// Decoding the texts of outside files (text files, dBase files) into Unicode.
namespace dbload {

// The bytes as Windows-1252 (the code page of German Windows files): every byte gives one character.
QString decodeWindows1252(const QByteArray& bytes);

// Whether the bytes are valid UTF-8.
bool isValidUtf8(const QByteArray& bytes);

// A whole outside text file: UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark is
// dropped), otherwise Windows-1252.
QString decodeOutsideText(const QByteArray& bytes);

// The bytes in the code page `codePage` as iconv names it ("CP850", "UTF-8", "ISO-8859-1", ...);
// Windows-1252 for an empty or unknown name. A byte the code page does not define becomes U+FFFD.
QString decodeCodePage(const QByteArray& bytes, const QByteArray& codePage);

} // namespace dbload
