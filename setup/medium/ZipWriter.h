#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Writes a zip archive entry by entry; with a password the file entries are encrypted with the traditional
// zip scheme. Used to make the medium's picture archive (and archives for tests).
class ZipWriter {
public:
    explicit ZipWriter(const QString& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    // A file entry named `name` ("/" between folders) holding `data`, dated `when`.
    bool addFile(const QString& name, const QByteArray& data, const QDateTime& when, const QString& password = {});
    // A folder entry (`name` ends with "/").
    bool addFolder(const QString& name, const QDateTime& when);
    // A link entry pointing at `target`, as a Unix zip tool stores it.
    bool addLink(const QString& name, const QString& target, const QDateTime& when);
    // Finishes the archive; false when something could not be written.
    bool close();

private:
    bool add(const QString& name, const QByteArray& data, const QDateTime& when, const QString& password,
             unsigned long externalAttributes, bool unixHost);

    void* m_zip = nullptr;
    bool m_ok = true;
};
