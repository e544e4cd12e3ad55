#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

// The permission bits of `path` (-1 when it is not there).
inline int permissionsOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// `path` and everything below it that is not the owner's alone (files 0600, folders 0700), each as
// "<path relative to `base`> <octal permissions>"; empty when all are.
inline QStringList notOwnerOnly(const QString& path, const QString& base) {
    QStringList found;
    const auto check = [&](const QString& entry) {
        const int mode = permissionsOf(entry);
        const int wanted = QFileInfo(entry).isDir() ? 0700 : 0600;
        if (mode != wanted)
            found << QDir(base).relativeFilePath(entry) + QLatin1Char(' ') + QString::number(mode, 8);
    };
    check(path);
    if (QFileInfo(path).isDir()) {
        QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            check(it.next());
    }
    return found;
}

// Sets the process's umask for the length of a block.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_old;
};
