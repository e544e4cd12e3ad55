#include "setup/medium/ZipWriter.h"

#include <QFile>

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
    const QByteArray pass = password.toUtf8();
    const unsigned long crc = crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    const int versionMadeBy = unixHost ? (3 << 8) | 20 : 20;
    int err = zipOpenNewFileInZip4_64(m_zip, fileName.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      9, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                      password.isEmpty() ? nullptr : pass.constData(), crc, versionMadeBy, 1u << 11, 0);
    if (err == ZIP_OK && !data.isEmpty())
        err = zipWriteInFileInZip(m_zip, data.constData(), unsigned(data.size()));
    if (err == ZIP_OK)
        err = zipCloseFileInZip(m_zip);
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
    m_zip = nullptr;
    return m_ok && err == ZIP_OK;
}
