#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

// Reading of Windows bitmap files (.bmp) for the background picture: the 14-byte file header, then a 40-byte
// information header or a 12-byte core header, the colour table and the pixel rows (1, 4, 8 and 24 bits per
// pixel with their colour-table rules; 16 and 32 bits without a table). Anything the reader cannot vouch for
// (a wrong type, a header it does not know, sizes beyond the file, a compressed picture) gives no picture.
namespace setup {

// The information header's fields (a core header is turned into one).
struct DibHeader {
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};

// A bitmap read from a file: the header, its colour table (entries blue, green, red, 0) and the pixel bits.
struct Dib {
    DibHeader header;
    bool coreHeader = false; // the file had a 12-byte header with 3-byte colour entries
    QByteArray colours;      // 4 bytes per colour
    QByteArray bits;
    std::uint32_t masks[3] = {0, 0, 0}; // red, green and blue masks of a 16- or 32-bit picture
};

// The colour count of a header: its used-colour count when not 0, else 2^bits for 1, 4 and 8 bits and 0 for
// any other depth.
std::uint32_t DibNumColors(const DibHeader& header);

// The header and colour table of a bitmap file's bytes; `bitsOffset` gets the position of the pixel bits.
std::optional<Dib> ReadDibHeader(const QByteArray& file, qint64& bitsOffset);
// The whole bitmap of a file.
std::optional<Dib> ReadDibFile(const QString& path);

// The palette a bitmap is shown with: its colour table, or for a 24-bit picture without one the 256 colours
// of the 3-3-2 arrangement (red fastest); empty when there is none.
QVector<QRgb> CreateDibPalette(const Dib& dib);

// The bitmap as an image; a null image when the bits do not make a picture.
QImage DibToImage(const Dib& dib);

// The picture of a bitmap file, or a null image.
QImage LoadBitmapFile(const QString& path);

} // namespace setup
