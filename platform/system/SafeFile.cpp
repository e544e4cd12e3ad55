#include "platform/system/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {
namespace {

// A new file under a free hidden name beside `target`. The permissions are given at creation: with an
// exact `mode` the file is created with it (the umask can only take bits away, and the fchmod gives them
// back at once, before anything is written), otherwise as any new file (0666 less the umask). The process
// umask is never changed, so other threads that create files meanwhile are not affected.
int createBeside(const QString& target, int mode, QByteArray& name) {
    const QFileInfo info(target);
    const QString stem = info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.';
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i)
            suffix += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof(letters) - 1))]);
        name = QFile::encodeName(stem + suffix);
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode >= 0 ? mode_t(mode) : mode_t(0666));
        if (fd >= 0) {
            if (mode >= 0 && ::fchmod(fd, mode_t(mode)) != 0 && errno != EPERM && errno != ENOTSUP) {
                const int error = errno;
                ::close(fd);
                ::unlink(name.constData());
                name.clear();
                errno = error;
                return -1;
            }
            return fd;
        }
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return -1;
}

} // namespace

SafeFile::SafeFile(QString target, int mode) : m_target(std::move(target)), m_mode(mode) {}

SafeFile::~SafeFile() {
    discard();
}

bool SafeFile::open() {
    if (m_target.isEmpty())
        return fail(ENOENT);
    int mode = m_mode;
    struct stat existing {};
    if (mode < 0 && ::stat(QFile::encodeName(m_target).constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        mode = int(existing.st_mode & 07777);
    m_fd = createBeside(m_target, mode, m_temporary);
    if (m_fd < 0)
        return fail(errno);
    return true;
}

bool SafeFile::write(const char* data, qint64 size) {
    if (m_fd < 0 || m_error != 0)
        return fail(m_error != 0 ? m_error : EBADF);
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (written == 0)
            return fail(ENOSPC);
        data += written;
        size -= written;
    }
    return true;
}

bool SafeFile::commit(bool replace) {
    if (m_fd < 0 || m_error != 0)
        return fail(m_error != 0 ? m_error : EBADF);
    // A file system that runs full may take the bytes and refuse them only here.
    if (::fsync(m_fd) != 0)
        return fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    const QByteArray target = QFile::encodeName(m_target);
    if (replace) {
        if (::rename(m_temporary.constData(), target.constData()) != 0)
            return fail(errno);
    } else {
        // A file that appeared meanwhile is not replaced; a file system without that kind of rename gets
        // the test beforehand.
        int renamed = ::renameat2(AT_FDCWD, m_temporary.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
        if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) {
            struct stat existing {};
            if (::lstat(target.constData(), &existing) == 0)
                return fail(EEXIST);
            renamed = ::rename(m_temporary.constData(), target.constData());
        }
        if (renamed != 0)
            return fail(errno);
    }
    m_temporary.clear();
    if (!SyncFolder(QFileInfo(m_target).absolutePath()))
        return fail(errno != 0 ? errno : EIO);
    return true;
}

bool SafeFile::fail(int error) {
    if (m_error == 0)
        m_error = error != 0 ? error : EIO;
    discard();
    return false;
}

void SafeFile::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

bool WriteFileSafely(const QString& target, const QByteArray& bytes, int mode) {
    SafeFile file(target, mode);
    return file.open() && file.write(bytes) && file.commit();
}

bool SyncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

} // namespace sys
