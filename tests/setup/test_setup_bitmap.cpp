/*
 * Tests the setup's bitmap reader. build assembles a BMP file byte by byte from a Bitmap
 * description, and load writes it to a temporary folder and reads it back with LoadBitmapFile.
 * ReadDibFile and CreateDibPalette are also called directly, to check how a core header is
 * converted and which palette a true-colour picture gets. The cases cover each supported depth,
 * core headers, top-down rows and a wrong image size. Files that are damaged or claim more than
 * they hold must give a null image.
 */
#include "setup/DibReader.h"
#include "tests/support/TempFolder.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Writes the low 16 bits little-endian, as BMP headers store them.
void put16(QByteArray& b, int v) {
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
}

void put32(QByteArray& b, qint64 v) {
    for (int i = 0; i < 4; ++i)
        b += char((v >> (8 * i)) & 0xFF);
}

// The defaults describe a 2×2 uncompressed 24-bit picture with a 40-byte information header and no
// colour table.
struct Bitmap {
    int width = 2;
    int height = 2;
    int bits = 24;
    quint32 compression = 0;
    qint64 sizeImage = -1; // -1: computed
    quint32 clrUsed = 0;
    bool core = false;
    QByteArray colours; // as stored (3 or 4 bytes each)
    QByteArray pixels;
    qint64 offBits = -1; // -1: right behind the table
};

QByteArray build(const Bitmap& b) {
    QByteArray header;
    if (b.core) {
        // The 12-byte core header has 16-bit width and height and no compression, image size or
        // colour count fields.
        put32(header, 12);
        put16(header, b.width);
        put16(header, b.height);
        put16(header, 1);
        put16(header, b.bits);
    } else {
        // The 40-byte information header. Both resolution fields are given as 2835, and the last
        // field, the count of important colours, is 0.
        put32(header, 40);
        put32(header, b.width);
        put32(header, b.height);
        put16(header, 1);
        put16(header, b.bits);
        put32(header, b.compression);
        put32(header, b.sizeImage < 0 ? b.pixels.size() : b.sizeImage);
        put32(header, 2835);
        put32(header, 2835);
        put32(header, b.clrUsed);
        put32(header, 0);
    }
    QByteArray file("BM");
    // By default the offset lies right behind the two headers and the table. For the 24-bit
    // default that is 14 + 40 + 0 = 54; with 256 four-byte entries it is 14 + 40 + 1024 = 1078.
    const qint64 off = b.offBits < 0 ? 14 + header.size() + b.colours.size() : b.offBits;
    // The file size field counts only the bytes actually written, so a large offBits points past
    // the end of the file.
    put32(file, 14 + header.size() + b.colours.size() + b.pixels.size());
    put32(file, 0);
    put32(file, off);
    return file + header + b.colours + b.pixels;
}

QImage load(const QByteArray& bytes) {
    TempFolder temp;
    // The temporary file only has to exist while LoadBitmapFile reads it.
    return setup::LoadBitmapFile(temp.write("bild.bmp", bytes));
}

// Each entry is written as blue, green, red and a zero reserved byte, the order of a four-byte
// colour table.
QByteArray quads(std::initializer_list<QRgb> colours) {
    QByteArray t;
    for (const QRgb c : colours) {
        t += char(qBlue(c));
        t += char(qGreen(c));
        t += char(qRed(c));
        t += char(0);
    }
    return t;
}

} // namespace

TEST(SetupBitmap, EachDepthReadsItsPixels) {
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
    struct Case {
        const char* what;
        Bitmap bitmap;
        QRgb bottomLeft, bottomRight, topLeft, topRight;
    };
    std::vector<Case> cases;
    {
        // Two pixels of 3 bytes make 6 bytes, padded to 8 per row, so two rows take 16 bytes.
        Bitmap b; // rows bottom up, each padded to 4 bytes
        b.bits = 24;
        b.pixels = QByteArray("\x00\x00\xFF\x00\xFF\x00\x00\x00"
                              "\xFF\x00\x00\xFF\xFF\xFF\x00\x00",
                              16);
        cases.push_back({"24", b, red, green, blue, white});
    }
    {
        Bitmap b;
        b.bits = 8;
        // With clrUsed 0, an 8-bit picture has a full table of 256 entries, so the four colours
        // used are followed by 252 empty entries.
        b.colours = quads({red, green, blue, white}) + QByteArray(252 * 4, 0);
        b.pixels = QByteArray("\x00\x01\x00\x00"
                              "\x02\x03\x00\x00",
                              8);
        cases.push_back({"8", b, red, green, blue, white});
    }
    {
        Bitmap b;
        b.bits = 4;
        // clrUsed 4 means only four entries are stored for the 4-bit picture instead of 16.
        b.clrUsed = 4;
        b.colours = quads({red, green, blue, white});
        b.pixels = QByteArray("\x01\x00\x00\x00"
                              "\x23\x00\x00\x00",
                              8);
        cases.push_back({"4", b, red, green, blue, white});
    }
    {
        Bitmap b;
        b.bits = 1;
        b.colours = quads({red, white});
        b.pixels = QByteArray("\x40\x00\x00\x00"
                              "\x80\x00\x00\x00",
                              8);
        cases.push_back({"1", b, red, white, white, red});
    }
    {
        Bitmap b; // 5-5-5
        b.bits = 16;
        b.pixels = QByteArray("\x00\x7C\xE0\x03"
                              "\x1F\x00\xFF\x7F",
                              8);
        cases.push_back({"16", b, red, green, blue, white});
    }
    {
        Bitmap b;
        // At 32 bits, two pixels fill exactly 8 bytes, so the rows need no padding.
        b.bits = 32;
        b.pixels = QByteArray("\x00\x00\xFF\x00\x00\xFF\x00\x00"
                              "\xFF\x00\x00\x00\xFF\xFF\xFF\x00",
                              16);
        cases.push_back({"32", b, red, green, blue, white});
    }
    {
        Bitmap b; // core header: 3-byte colour entries
        b.core = true;
        b.bits = 8;
        QByteArray table;
        // A core table holds three-byte entries and, having no colour count, all 256 entries for 8
        // bits.
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i == 0 ? red : i == 1 ? green : i == 2 ? blue : white;
            table += char(qBlue(c));
            table += char(qGreen(c));
            table += char(qRed(c));
        }
        b.colours = table;
        b.pixels = QByteArray("\x00\x01\x00\x00"
                              "\x02\x03\x00\x00",
                              8);
        cases.push_back({"core 8", b, red, green, blue, white});
    }
    for (const Case& c : cases) {
        const QImage image = load(build(c.bitmap));
        ASSERT_FALSE(image.isNull()) << c.what;
        EXPECT_EQ(image.size(), QSize(2, 2)) << c.what;
        // With rows stored bottom up, y = 1 is the bottom row of the 2×2 image.
        EXPECT_EQ(image.pixel(0, 1), c.bottomLeft) << c.what;
        EXPECT_EQ(image.pixel(1, 1), c.bottomRight) << c.what;
        EXPECT_EQ(image.pixel(0, 0), c.topLeft) << c.what;
        EXPECT_EQ(image.pixel(1, 0), c.topRight) << c.what;
    }
}

TEST(SetupBitmap, CoreHeaderBecomesAnInformationHeader) {
    Bitmap b;
    b.core = true;
    b.bits = 8;
    // The first entry is stored as blue 1, green 2, red 3. The palette check below reads it back
    // as red 3, green 2, blue 1.
    b.colours = QByteArray(256 * 3, char(0x11));
    b.colours[0] = char(1);
    b.colours[1] = char(2);
    b.colours[2] = char(3);
    b.pixels = QByteArray(8, 0);
    TempFolder temp;
    const auto dib = setup::ReadDibFile(temp.write("core.bmp", build(b)));
    ASSERT_TRUE(dib);
    EXPECT_TRUE(dib->coreHeader);
    // After conversion the header is 40 bytes and clrUsed is filled in as 256. The resolution
    // comes from the reader, since a core header has no such field.
    EXPECT_EQ(dib->header.size, 40u);
    EXPECT_EQ(dib->header.xPelsPerMeter, 2953);
    EXPECT_EQ(dib->header.clrUsed, 256u);
    EXPECT_EQ(dib->colours.size(), 256 * 4);
    EXPECT_EQ(dib->colours.left(4), QByteArray("\x01\x02\x03\x00", 4));
    EXPECT_EQ(setup::CreateDibPalette(*dib).value(0), qRgb(3, 2, 1));
}

TEST(SetupBitmap, TrueColourPictureGetsTheThreeThreeTwoPalette) {
    Bitmap b;
    // A 24-bit picture has no table. The expected values show that CreateDibPalette builds 256
    // colours from the index bits: red in the low three bits in steps of 32, green in the next
    // three, blue in the top two in steps of 64. So 7 gives red 224 and 255 gives 224, 224, 192.
    b.pixels = QByteArray(16, 0);
    TempFolder temp;
    const auto dib = setup::ReadDibFile(temp.write("24.bmp", build(b)));
    ASSERT_TRUE(dib);
    const QVector<QRgb> palette = setup::CreateDibPalette(*dib);
    ASSERT_EQ(palette.size(), 256);
    EXPECT_EQ(palette[0], qRgb(0, 0, 0));
    EXPECT_EQ(palette[7], qRgb(224, 0, 0));
    EXPECT_EQ(palette[8], qRgb(0, 32, 0));
    EXPECT_EQ(palette[64], qRgb(0, 0, 64));
    EXPECT_EQ(palette[255], qRgb(224, 224, 192));
}

TEST(SetupBitmap, WrongImageSizeOfAnUncompressedPictureIsComputed) {
    Bitmap b;
    b.pixels = QByteArray(16, char(0x40));
    // For an uncompressed picture the size follows from the header (2 rows of 8 bytes = 16), so
    // neither a wrong nor a zero sizeImage may make the file refused.
    b.sizeImage = 9999;
    EXPECT_FALSE(load(build(b)).isNull());
    b.sizeImage = 0;
    EXPECT_FALSE(load(build(b)).isNull());
}

TEST(SetupBitmap, LyingOrDamagedFilesGiveNoPicture) {
    Bitmap good;
    good.pixels = QByteArray(16, 0);
    const QByteArray valid = build(good);
    ASSERT_FALSE(load(valid).isNull());
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    std::vector<Case> cases;
    QByteArray notBm = valid;
    notBm[0] = 'X';
    cases.push_back({"type", notBm});
    // 30 bytes stop partway into the information header, which begins at byte 14.
    cases.push_back({"short", valid.left(30)});
    // Cuts the last 3 bytes of the pixel data.
    cases.push_back({"bits cut off", valid.left(valid.size() - 3)});
    cases.push_back({"empty", QByteArray()});
    {
        Bitmap b = good;
        b.height = 100000; // far more rows than the file holds
        cases.push_back({"height", build(b)});
    }
    {
        Bitmap b = good;
        // A width of 0x7FFFFFFF asks for rows far longer than the 16 bytes of pixel data.
        b.width = 0x7FFFFFFF;
        cases.push_back({"width", build(b)});
    }
    {
        Bitmap b = good;
        b.bits = 8;
        b.clrUsed = 0x80000000u; // a colour table of 2^31 entries
        cases.push_back({"colours", build(b)});
    }
    {
        Bitmap b = good;
        // The offset to the pixels lies far past the end of the file.
        b.offBits = 1 << 30;
        cases.push_back({"offset", build(b)});
    }
    {
        Bitmap b = good;
        // 7 bits per pixel is not a depth BMP allows.
        b.bits = 7;
        cases.push_back({"depth", build(b)});
    }
    {
        Bitmap b = good;
        b.bits = 8;
        b.compression = 1; // run-length coded
        cases.push_back({"compressed", build(b)});
    }
    {
        QByteArray v4 = valid;
        // Byte 14 is the header size field. It now says 108 while the bytes behind it keep the
        // 40-byte layout, and the reader must not accept that.
        v4[14] = char(108);
        cases.push_back({"header size", v4});
    }
    for (const Case& c : cases)
        EXPECT_TRUE(load(c.bytes).isNull()) << c.what;
    // A path that does not exist.
    EXPECT_TRUE(setup::LoadBitmapFile("/nicht/da.bmp").isNull());
}

TEST(SetupBitmap, NegativeHeightRunsTopDown) {
    Bitmap b;
    // A negative height means the rows are stored top down, so the first stored row becomes y = 0.
    b.height = -2;
    b.pixels = QByteArray("\x00\x00\xFF\x00\x00\x00\x00\x00"
                          "\xFF\x00\x00\x00\x00\x00\x00\x00",
                          16);
    const QImage image = load(build(b));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
}
