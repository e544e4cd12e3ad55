#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Expansion of files compressed in the "SZDD" format (the 14-byte header "SZDD" 0x88 0xF0 0x27 0x33, mode
// "A", the replaced last character of the name and the expanded length, then LZSS data over a 4096-byte
// window filled with blanks). Files without that header are copied byte for byte.
namespace setup {

inline constexpr char SzddMagic[8] = {'S', 'Z', 'D', 'D', char(0x88), char(0xF0), char(0x27), char(0x33)};

// Copies `source` into `out`, expanding it when it is compressed. False when the source cannot be read,
// the compressed data ends before its stated length, or `out` refuses a write; `error` then says why.
bool ExpandFile(const QString& source, QIODevice& out, QString* error = nullptr);

// Whether `data` begins with the compressed-file header.
bool IsSzdd(const QByteArray& data);

} // namespace setup
