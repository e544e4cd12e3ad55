#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>

#include <cstring>

// The sample files of the import tests (tests/transfer/data) and small files made from scratch.

inline QString sample(const char* name) {
    return QStringLiteral(IMPORT_TEST_DATA) + QString::fromLatin1(name);
}

inline QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small dBase III file: the language-driver byte, one character field whose name has junk after its
// zero byte, and the records given (each as wide as the field).
inline QByteArray dbaseFile(char driver, const QList<QByteArray>& records, int width = 10) {
    QByteArray header(32, '\0');
    header[0] = 0x03;
    header[1] = 125;
    header[2] = 1;
    header[3] = 1;
    const int count = int(records.size());
    header[4] = char(count & 0xFF);
    header[5] = char(count >> 8);
    const int headerLength = 32 + 32 + 1;
    header[8] = char(headerLength);
    header[10] = char(width + 1);
    header[29] = driver;
    QByteArray field(32, '\0');
    field.replace(0, 11, QByteArray("NAME\0XQ#\x01\x02\x03", 11));
    field[11] = 'C';
    field[16] = char(width);
    QByteArray file = header + field + '\r';
    for (const QByteArray& record : records)
        file += ' ' + record.leftJustified(width, ' ', true);
    return file + '\x1A';
}

// An Access file whose table definition claims 65,535 fields and continues on its own page: a parser
// that believed the count would read ever more fields and take ever more memory.
inline QByteArray endlessAccessFile() {
    QByteArray mdb = bytesOf(sample("Adressen.mdb"));
    const qsizetype definition = 49 * 4096; // the page of table "Adressen"
    mdb[definition + 4] = char(49);
    mdb[definition + 45] = char(0xFF);
    mdb[definition + 46] = char(0xFF);
    return mdb;
}

// An Excel 97 workbook of one sheet "Daten" as a writing library makes it: a header row "Feld1" to
// "Feld<columns>", then `rows` rows whose cells are texts of their own (kept in the shared strings, a
// few of them the same in many rows) and, in every fourth column, numbers. The compound file has
// 4096-byte sectors, so that a workbook of many megabytes needs no extra allocation sectors.
inline QByteArray biffWorkbook(int rows, int columns) {
    const auto u16 = [](QByteArray& out, int value) { out += char(value & 0xFF), out += char((value >> 8) & 0xFF); };
    const auto u32 = [&u16](QByteArray& out, quint32 value) {
        u16(out, int(value & 0xFFFF)), u16(out, int(value >> 16));
    };
    const auto record = [&u16](QByteArray& out, int type, const QByteArray& data) {
        u16(out, type);
        u16(out, int(data.size()));
        out += data;
    };
    const auto bof = [&](int kind) {
        QByteArray data;
        u16(data, 0x0600);
        u16(data, kind);
        data += QByteArray(12, '\0');
        return data;
    };
    // The shared strings, and the sheet's cells that name them.
    QList<QByteArray> strings;
    QHash<QByteArray, quint32> indexes;
    QByteArray cells;
    const auto cell = [&](int row, int column, const QByteArray& text) {
        QByteArray data;
        u16(data, row);
        u16(data, column);
        u16(data, 0);
        const auto known = indexes.constFind(text);
        if (known == indexes.constEnd()) {
            indexes.insert(text, quint32(strings.size()));
            u32(data, quint32(strings.size()));
            strings << text;
        } else {
            u32(data, *known);
        }
        record(cells, 0x00FD, data);
    };
    for (int c = 0; c < columns; ++c)
        cell(0, c, "Feld" + QByteArray::number(c + 1));
    for (int r = 1; r <= rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c % 4 == 3) {
                QByteArray data;
                u16(data, r);
                u16(data, c);
                u16(data, 0);
                const double value = r * 0.25 + c;
                quint64 bits = 0;
                std::memcpy(&bits, &value, sizeof bits);
                u32(data, quint32(bits));
                u32(data, quint32(bits >> 32));
                record(cells, 0x0203, data);
            } else {
                cell(r, c,
                     c == 2 ? "Ort " + QByteArray::number(r % 50)
                            : "Z" + QByteArray::number(r) + "S" + QByteArray::number(c));
            }
        }
    }
    // The SST record and its CONTINUE records, each beginning at a whole text.
    QByteArray sst;
    QByteArray part;
    u32(part, quint32(rows + 1) * quint32(columns));
    u32(part, quint32(strings.size()));
    int type = 0x00FC;
    for (const QByteArray& text : std::as_const(strings)) {
        if (part.size() + 3 + text.size() > 8224) {
            record(sst, type, part);
            part.clear();
            type = 0x003C;
        }
        u16(part, int(text.size()));
        part += '\0';
        part += text;
    }
    record(sst, type, part);

    const QByteArray sheetName = "Daten";
    const int globalsSize = (4 + 16) + (4 + 8 + sheetName.size()) + int(sst.size()) + 4;
    QByteArray stream;
    record(stream, 0x0809, bof(0x0005));
    QByteArray boundSheet;
    u32(boundSheet, quint32(globalsSize));
    boundSheet += '\0';
    boundSheet += '\0';
    boundSheet += char(sheetName.size());
    boundSheet += '\0';
    boundSheet += sheetName;
    record(stream, 0x0085, boundSheet);
    stream += sst;
    record(stream, 0x000A, {});
    record(stream, 0x0809, bof(0x0010));
    stream += cells;
    record(stream, 0x000A, {});

    // The container: the allocation sectors, one directory sector, then the stream.
    constexpr int sectorSize = 4096;
    const int streamSectors = int((stream.size() + sectorSize - 1) / sectorSize);
    int fatSectors = 1;
    while (fatSectors * (sectorSize / 4) < fatSectors + 1 + streamSectors)
        ++fatSectors;
    QByteArray header;
    header += QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(16, '\0');
    u16(header, 0x003E);
    u16(header, 4);
    u16(header, 0xFFFE);
    u16(header, 12);
    u16(header, 6);
    header += QByteArray(6, '\0');
    u32(header, 1);                   // directory sectors
    u32(header, quint32(fatSectors)); // allocation sectors
    u32(header, quint32(fatSectors)); // the directory's first sector
    u32(header, 0);
    u32(header, 4096); // streams below this size would be in the mini stream
    u32(header, 0xFFFFFFFE);
    u32(header, 0);
    u32(header, 0xFFFFFFFE);
    u32(header, 0);
    for (int i = 0; i < 109; ++i)
        u32(header, i < fatSectors ? quint32(i) : 0xFFFFFFFF);
    header = header.leftJustified(sectorSize, '\0');
    QByteArray fat;
    for (int i = 0; i < fatSectors; ++i)
        u32(fat, 0xFFFFFFFD);
    u32(fat, 0xFFFFFFFE);
    for (int i = 0; i < streamSectors; ++i)
        u32(fat, i + 1 < streamSectors ? quint32(fatSectors + 2 + i) : 0xFFFFFFFE);
    while (fat.size() < fatSectors * sectorSize)
        u32(fat, 0xFFFFFFFF);
    const auto entry = [&](const QString& name, int kind, quint32 child, quint32 start, quint64 size) {
        QByteArray data;
        for (const QChar c : name)
            u16(data, c.unicode());
        data = data.leftJustified(64, '\0');
        u16(data, int(2 * name.size() + 2));
        data += char(kind);
        data += char(1);
        u32(data, 0xFFFFFFFF);
        u32(data, 0xFFFFFFFF);
        u32(data, child);
        data += QByteArray(36, '\0');
        u32(data, start);
        u32(data, quint32(size));
        u32(data, quint32(size >> 32));
        return data;
    };
    QByteArray directory =
        entry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0) +
        entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, quint32(fatSectors + 1), quint64(stream.size()));
    directory = directory.leftJustified(sectorSize, '\0');
    return header + fat + directory + stream.leftJustified(qsizetype(streamSectors) * sectorSize, '\0');
}
