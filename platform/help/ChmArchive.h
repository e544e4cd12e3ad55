#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct chmFile;

namespace help {

// Read access to the files inside a compiled HTML help file (.chm).
class ChmArchive {
public:
    ChmArchive() = default;
    ~ChmArchive();
    ChmArchive(const ChmArchive&) = delete;
    ChmArchive& operator=(const ChmArchive&) = delete;

    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_file != nullptr; }

    // Whether the archive holds `name` ("Inhalt.htm" or "/bilder/a.png"; a leading "/" is optional).
    bool contains(const QString& name) const;
    // The content of `name`; empty when it is missing.
    QByteArray read(const QString& name) const;
    // The names of the archive's own files (not its internal system files), each beginning with "/".
    QStringList files() const;

private:
    chmFile* m_file = nullptr;
};

} // namespace help
