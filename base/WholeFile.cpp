/*
 * Implements the write-whole-or-nothing file. open makes a hidden temporary file beside the
 * target, write appends to it, and commit flushes it, closes it, renames it to the target name and
 * flushes the folder. Every failure goes through fail, which keeps the first error and discards
 * the temporary file; the destructor also discards, so an uncommitted WholeFile leaves nothing
 * behind.
 */
#include "base/WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {
namespace {

mode_t newFileMode() {
    // umask can only be read by setting it, so it is set to 0 and restored at once; with a mask of
    // 022 this gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

WholeFile::WholeFile(QString target, int mode) : m_target(std::move(target)), m_mode(mode) {}

WholeFile::~WholeFile() {
    discard();
}

bool WholeFile::open() {
    if (m_target.isEmpty())
        return fail(ENOENT);
    const QFileInfo info(m_target);
    // The temporary name lies in the target's own folder, so the later rename stays on one file
    // system; mkostemp replaces the six X with a unique suffix and opens the file.
    m_temporary =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_temporary.clear();
        return fail(errno);
    }
    // The given mode wins. With a negative mode, an existing regular target keeps its permission
    // bits, and a new file gets the default that umask allows.
    mode_t mode = m_mode >= 0 ? mode_t(m_mode) : newFileMode();
    struct stat existing {};
    if (m_mode < 0 && ::stat(QFile::encodeName(m_target).constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        mode = existing.st_mode & 07777;
    if (::fchmod(m_fd, mode) != 0)
        return fail(errno);
    return true;
}

bool WholeFile::write(const char* data, qint64 size) {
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

bool WholeFile::commit(bool replace) {
    if (m_fd < 0 || m_error != 0)
        return fail(m_error != 0 ? m_error : EBADF);
    // A file system that runs full may take the bytes and refuse them only here.
    if (::fsync(m_fd) != 0)
        return fail(errno);
    const int fd = m_fd;
    // m_fd is cleared before close so that discard, called when close fails, does not close the
    // descriptor a second time.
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
        // EINVAL or ENOSYS means the file system lacks the rename without replace, so the
        // existence test and a plain rename take its place.
        if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) {
            struct stat existing {};
            if (::lstat(target.constData(), &existing) == 0)
                return fail(EEXIST);
            renamed = ::rename(m_temporary.constData(), target.constData());
        }
        if (renamed != 0)
            return fail(errno);
    }
    // After the rename the temporary name no longer exists; clearing it keeps discard from
    // unlinking that name later.
    m_temporary.clear();
    if (!SyncFolder(QFileInfo(m_target).absolutePath()))
        return fail(errno != 0 ? errno : EIO);
    return true;
}

bool WholeFile::fail(int error) {
    if (m_error == 0)
        m_error = error != 0 ? error : EIO;
    discard();
    return false;
}

void WholeFile::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

bool SyncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // EINVAL counts as success because some file systems cannot flush a folder.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

} // namespace fileio
