/*
 * Wraps a QTemporaryDir named korvalisto-test-XXXXXX in the system temporary path. file() builds
 * paths inside it and creates their parent folders, and write() builds on file().
 */
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempFolder::TempFolder() : m_dir(QDir::tempPath() + QStringLiteral("/korvalisto-test-XXXXXX")) {}

QString TempFolder::path() const {
    return m_dir.path() + u'/';
}

QString TempFolder::file(const QString& relative) const {
    const QString full = path() + relative;
    // Creating the parent folders lets write() open a file several folders deep.
    QDir().mkpath(QFileInfo(full).absolutePath());
    return full;
}

QString TempFolder::write(const QString& relative, const QByteArray& content) const {
    const QString full = file(relative);
    QFile f(full);
    // If the file cannot be opened, nothing is written but the path is still returned.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return full;
}
