#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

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

// An Access file whose table definition claims 65,535 fields and continues on its own page: the parser
// reads ever more fields and takes ever more memory, until the read meets its memory or time limit.
inline QByteArray endlessAccessFile() {
    QByteArray mdb = bytesOf(sample("Adressen.mdb"));
    const qsizetype definition = 49 * 4096; // the page of table "Adressen"
    mdb[definition + 4] = char(49);
    mdb[definition + 45] = char(0xFF);
    mdb[definition + 46] = char(0xFF);
    return mdb;
}
