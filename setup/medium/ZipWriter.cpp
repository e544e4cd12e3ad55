/*
 * Builds a zip archive through minizip, one entry per add call. The data is deflated and, with a
 * password, encrypted here, then handed to minizip in raw mode together with the original size and
 * CRC. A flag remembers any failed entry so that close reports it, and the destructor closes an
 * archive still open.
 */
#include "setup/medium/ZipWriter.h"

#include "setup/ZipKeys.h"

#include <QFile>
#include <QRandomGenerator>

#include <zip.h>
#include <zlib.h>

ZipWriter::ZipWriter(const QString& path) {
    m_zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
}

ZipWriter::~ZipWriter() {
    close();
}

bool ZipWriter::add(const QString& name, const QByteArray& data, const QDateTime& when, const QString& password,
                    unsigned long externalAttributes, bool unixHost) {
    if (!m_zip)
        return false;
    zip_fileinfo info{};
    const QDate date = when.date();
    const QTime time = when.time();
    info.tmz_date.tm_year = unsigned(date.year());
    info.tmz_date.tm_mon = unsigned(date.month() - 1);
    info.tmz_date.tm_mday = unsigned(date.day());
    info.tmz_date.tm_hour = unsigned(time.hour());
    info.tmz_date.tm_min = unsigned(time.minute());
    info.tmz_date.tm_sec = unsigned(time.second());
    info.external_fa = externalAttributes;
    const QByteArray fileName = name.toUtf8();
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    // The entry is deflated here and, with a password, encrypted here too, and handed to the library as it is
    // to be stored: the library's own encryption cannot be relied on with every zlib.
    QByteArray stored(int(compressBound(uLong(data.size()))) + 64, Qt::Uninitialized);
    z_stream stream{};
    // Negative window bits give a raw deflate stream without zlib header or checksum, as zip
    // entries hold. compressBound allows for the zlib format, so one Z_FINISH call fits.
    if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return m_ok = false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(stored.data());
    stream.avail_out = uInt(stored.size());
    const int z = deflate(&stream, Z_FINISH);
    // total_out is the compressed length; the rest of the buffer is dropped.
    stored.resize(int(stream.total_out));
    deflateEnd(&stream);
    if (z != Z_STREAM_END)
        return m_ok = false;
    int flags = 1 << 11; // UTF-8 names
    if (!password.isEmpty()) {
        flags |= 1;
        ZipKeys keys(password.toUtf8());
        QByteArray header(12, Qt::Uninitialized);
        // The 12-byte encryption header: ten random bytes, then the CRC's two high bytes, which
        // let an extractor check the password. It is encrypted together with the data, header
        // first.
        for (int i = 0; i < 10; ++i)
            header[i] = char(QRandomGenerator::global()->bounded(256));
        header[10] = char((crc >> 16) & 0xFF);
        header[11] = char((crc >> 24) & 0xFF);
        QByteArray encrypted = header + stored;
        for (char& c : encrypted)
            c = char(keys.encrypt(static_cast<unsigned char>(c)));
        stored = encrypted;
    }
    // Upper byte 3 names a Unix host, so extractors apply the mode bits of the external
    // attributes; 20 is version 2.0.
    const int versionMadeBy = unixHost ? (3 << 8) | 20 : 20;
    // The 1 after the level selects raw mode: minizip stores the bytes as given, and bit 0 of
    // flags marks them encrypted.
    int err = zipOpenNewFileInZip4_64(m_zip, fileName.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      9, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, versionMadeBy,
                                      uLong(flags), 0);
    if (err == ZIP_OK && !stored.isEmpty())
        err = zipWriteInFileInZip(m_zip, stored.constData(), unsigned(stored.size()));
    if (err == ZIP_OK)
        err = zipCloseFileInZipRaw64(m_zip, ZPOS64_T(data.size()), crc);
    m_ok = m_ok && err == ZIP_OK;
    return err == ZIP_OK;
}

bool ZipWriter::addFile(const QString& name, const QByteArray& data, const QDateTime& when, const QString& password) {
    return add(name, data, when, password, 0100644ul << 16, true);
}

bool ZipWriter::addFolder(const QString& name, const QDateTime& when) {
    return add(name, QByteArray(), when, QString(), (040755ul << 16) | 0x10, true);
}

bool ZipWriter::addLink(const QString& name, const QString& target, const QDateTime& when) {
    return add(name, target.toUtf8(), when, QString(), 0120777ul << 16, true);
}

bool ZipWriter::close() {
    if (!m_zip)
        return false;
    const int err = zipClose(m_zip, nullptr);
    // Cleared so that the destructor's call returns at once instead of closing twice.
    m_zip = nullptr;
    return m_ok && err == ZIP_OK;
}
