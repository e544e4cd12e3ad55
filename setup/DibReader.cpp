/*
 * Reads BMP files into QImage. ReadDibFile loads the whole file, refusing any over 256 MiB.
 * ReadDibHeader parses the file header and either an info or a core header, checks depth,
 * compression and size limits, fills in the colour masks and colour table, and finds where the
 * pixel bits start. DibToImage then turns each row into RGB32, reading from the bottom up unless
 * the height is negative. CreateDibPalette turns the colour table into QRgb values on its own.
 */
#include "setup/DibReader.h"

#include <QFile>

#include <limits>

namespace setup {
namespace {

// Byte sizes of the file header, the info header and the shorter core header.
constexpr qint64 FileHeaderSize = 14;
constexpr qint64 InfoHeaderSize = 40;
constexpr qint64 CoreHeaderSize = 12;
// A file over MaxFileSize, or an image over MaxPixels pixels, is refused before its bits are read.
constexpr qint64 MaxFileSize = 256LL * 1024 * 1024;
constexpr qint64 MaxPixels = 40LL * 1024 * 1024;
// The only compression values accepted: none, and bitfields.
constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiBitfields = 3;

// Little-endian read. The caller must make sure that four bytes exist from `at` on.
std::uint32_t u32(const QByteArray& d, qint64 at) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData() + at);
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

std::uint16_t u16(const QByteArray& d, qint64 at) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData() + at);
    return std::uint16_t(p[0] | (p[1] << 8));
}

qint64 rowBytes(const DibHeader& h) {
    // Each row is padded to whole 4-byte words. For example, width 3 at 24 bits is 72 bits, which
    // gives (72+31)/32 = 3 words, or 12 bytes.
    return ((qint64(h.bitCount) * h.width + 31) / 32) * 4;
}

// The value of `pixel` under `mask`, scaled to 0..255.
int channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0)
        return 0;
    int shift = 0;
    // Finds the lowest set bit; the loop ends because the mask is not 0 here.
    while (!(mask & (1u << shift)))
        ++shift;
    const std::uint64_t top = mask >> shift;
    // For example, mask 0x7C00 gives shift 10 and top 31, so a field of 31 becomes 255 and a field
    // of 16 becomes 16*255/31 = 131.
    return int(std::uint64_t((pixel & mask) >> shift) * 255 / top);
}

} // namespace

std::uint32_t DibNumColors(const DibHeader& header) {
    // An explicit colour count wins. Otherwise 1, 4 and 8 bits imply a table, and deeper images
    // have none.
    if (header.clrUsed != 0)
        return header.clrUsed;
    switch (header.bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

std::optional<Dib> ReadDibHeader(const QByteArray& file, qint64& bitsOffset) {
    const qint64 size = file.size();
    // A file shorter than both headers together, or one without the expected signature, is
    // refused.
    if (size < FileHeaderSize + InfoHeaderSize || u16(file, 0) != 0x4D42)
        return std::nullopt;
    // Where the pixel bits start; 0 means directly after the colour table (see below).
    const std::uint32_t offBits = u32(file, 10);
    Dib dib;
    DibHeader& h = dib.header;
    qint64 pos = FileHeaderSize;
    h.size = u32(file, pos);
    // The core header's 16-bit fields are widened into the info layout, and size is set to 40, so
    // later code, CreateDibPalette included, needs only one path.
    if (h.size == CoreHeaderSize) {
        dib.coreHeader = true;
        h.width = u16(file, pos + 4);
        h.height = u16(file, pos + 6);
        h.planes = u16(file, pos + 8);
        h.bitCount = u16(file, pos + 10);
        h.size = InfoHeaderSize;
        h.compression = BiRgb;
        h.sizeImage = 0;
        h.xPelsPerMeter = h.yPelsPerMeter = 2953;
        h.clrUsed = h.clrImportant = 0;
        pos += CoreHeaderSize;
    } else if (h.size == InfoHeaderSize) {
        h.width = std::int32_t(u32(file, pos + 4));
        h.height = std::int32_t(u32(file, pos + 8));
        h.planes = u16(file, pos + 12);
        h.bitCount = u16(file, pos + 14);
        h.compression = u32(file, pos + 16);
        h.sizeImage = u32(file, pos + 20);
        h.xPelsPerMeter = std::int32_t(u32(file, pos + 24));
        h.yPelsPerMeter = std::int32_t(u32(file, pos + 28));
        h.clrUsed = u32(file, pos + 32);
        h.clrImportant = u32(file, pos + 36);
        pos += InfoHeaderSize;
    } else {
        return std::nullopt;
    }
    const bool knownDepth = h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8 || h.bitCount == 16 ||
                            h.bitCount == 24 || h.bitCount == 32;
    const bool bitfields = h.compression == BiBitfields && (h.bitCount == 16 || h.bitCount == 32);
    // Refuses an unknown depth, compression other than none (or bitfields at 16 or 32 bits), a
    // width of 0 or less, a height of 0, and the smallest int32 height, whose negation would
    // overflow.
    if (!knownDepth || (h.compression != BiRgb && !bitfields) || h.width <= 0 || h.height == 0 ||
        h.height == std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    const qint64 rows = h.height < 0 ? -qint64(h.height) : qint64(h.height);
    // For example, 8000 x 6000 = 48,000,000 pixels exceeds 41,943,040 and is refused.
    if (qint64(h.width) * rows > MaxPixels)
        return std::nullopt;
    const qint64 computed = rowBytes(h) * rows;
    // Whenever the stored image size differs from the padded row size times the rows, the computed
    // value replaces it, so the later read uses it.
    if (h.sizeImage == 0 || h.sizeImage != computed)
        h.sizeImage = std::uint32_t(computed);

    // With bitfields, three 32-bit masks follow the header. Otherwise 16 bits default to 5-5-5 and
    // 32 bits to 8-8-8.
    if (bitfields) {
        if (pos + 12 > size)
            return std::nullopt;
        for (int i = 0; i < 3; ++i)
            dib.masks[i] = u32(file, pos + 4 * i);
        pos += 12;
    } else if (h.bitCount == 16) {
        dib.masks[0] = 0x7C00;
        dib.masks[1] = 0x03E0;
        dib.masks[2] = 0x001F;
    } else if (h.bitCount == 32) {
        dib.masks[0] = 0x00FF0000;
        dib.masks[1] = 0x0000FF00;
        dib.masks[2] = 0x000000FF;
    }

    const std::uint32_t colours = DibNumColors(h);
    if (h.clrUsed == 0)
        h.clrUsed = colours;
    const qint64 entry = dib.coreHeader ? 3 : 4;
    // The table must fit in the bytes left. Dividing instead of multiplying avoids overflow: 256
    // entries of 4 bytes need 1024 bytes after pos.
    if (qint64(colours) > (size - pos) / entry)
        return std::nullopt;
    dib.colours.resize(qsizetype(colours) * 4);
    for (std::uint32_t i = 0; i < colours; ++i) {
        const qint64 at = pos + qint64(i) * entry;
        dib.colours[qsizetype(i) * 4 + 0] = file[at];
        dib.colours[qsizetype(i) * 4 + 1] = file[at + 1];
        dib.colours[qsizetype(i) * 4 + 2] = file[at + 2];
        // Core entries have 3 bytes; they are stored as 4 with a zero fourth byte, so every table
        // has the layout blue, green, red, spare.
        dib.colours[qsizetype(i) * 4 + 3] = dib.coreHeader ? char(0) : file[at + 3];
    }
    pos += qint64(colours) * entry;
    if (offBits != 0)
        pos = offBits;
    bitsOffset = pos;
    return dib;
}

std::optional<Dib> ReadDibFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    qint64 bitsOffset = 0;
    std::optional<Dib> dib = ReadDibHeader(bytes, bitsOffset);
    // The offset must lie inside the file, and the whole image size must fit after it; the
    // subtraction avoids overflow.
    if (!dib || bitsOffset < 0 || bitsOffset > bytes.size() ||
        qint64(dib->header.sizeImage) > bytes.size() - bitsOffset)
        return std::nullopt;
    dib->bits = bytes.mid(bitsOffset, qsizetype(dib->header.sizeImage));
    return dib;
}

QVector<QRgb> CreateDibPalette(const Dib& dib) {
    QVector<QRgb> palette;
    // Only info headers, converted core headers included, get a palette.
    if (dib.header.size != InfoHeaderSize)
        return palette;
    if (dib.header.bitCount == 24 && dib.colours.isEmpty()) {
        // A 24-bit image without a table gets a grid of 8 reds, 8 greens and 4 blues. For example,
        // i = 73 gives red 32, green 32, blue 64.
        for (int i = 0; i < 256; ++i)
            palette << qRgb((i % 8) * 32, ((i / 8) % 8) * 32, (i / 64) * 64);
        return palette;
    }
    const auto* c = reinterpret_cast<const unsigned char*>(dib.colours.constData());
    for (qsizetype i = 0; i + 3 < dib.colours.size(); i += 4)
        palette << qRgb(c[i + 2], c[i + 1], c[i]);
    return palette;
}

QImage DibToImage(const Dib& dib) {
    const DibHeader& h = dib.header;
    const int rows = h.height < 0 ? -h.height : h.height;
    const qint64 stride = rowBytes(h);
    // The bits must cover every padded row; otherwise the result is a null image.
    if (h.width <= 0 || rows <= 0 || stride * rows > dib.bits.size())
        return {};
    QImage image(h.width, rows, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const auto* bits = reinterpret_cast<const unsigned char*>(dib.bits.constData());
    const auto* table = reinterpret_cast<const unsigned char*>(dib.colours.constData());
    const qint64 tableSize = dib.colours.size() / 4;
    const auto indexed = [&](unsigned index) -> QRgb {
        // An index beyond the table gives black instead of reading outside it.
        if (qint64(index) >= tableSize)
            return qRgb(0, 0, 0);
        const unsigned char* e = table + index * 4;
        return qRgb(e[2], e[1], e[0]);
    };
    for (int y = 0; y < rows; ++y) {
        // Rows run from the bottom up unless the height is negative.
        const unsigned char* row = bits + stride * (h.height < 0 ? y : rows - 1 - y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < h.width; ++x) {
            switch (h.bitCount) {
            case 1:
                // The most significant bit is the leftmost pixel; at 4 bits the high nibble comes
                // first.
                out[x] = indexed((row[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                out[x] = indexed((row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F);
                break;
            case 8:
                out[x] = indexed(row[x]);
                break;
            case 16: {
                // Two little-endian bytes, with each channel then scaled to 0..255 through its
                // mask.
                const std::uint32_t p = std::uint32_t(row[2 * x]) | (std::uint32_t(row[2 * x + 1]) << 8);
                out[x] = qRgb(channel(p, dib.masks[0]), channel(p, dib.masks[1]), channel(p, dib.masks[2]));
                break;
            }
            case 24:
                // Stored blue, green, red.
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            case 32: {
                const unsigned char* q = row + 4 * x;
                const std::uint32_t p = std::uint32_t(q[0]) | (std::uint32_t(q[1]) << 8) | (std::uint32_t(q[2]) << 16) |
                                        (std::uint32_t(q[3]) << 24);
                out[x] = qRgb(channel(p, dib.masks[0]), channel(p, dib.masks[1]), channel(p, dib.masks[2]));
                break;
            }
            default:
                // Any other depth gives a null image.
                return {};
            }
        }
    }
    return image;
}

QImage LoadBitmapFile(const QString& path) {
    const std::optional<Dib> dib = ReadDibFile(path);
    // A file that fails any check gives a null QImage.
    return dib ? DibToImage(*dib) : QImage();
}

} // namespace setup
