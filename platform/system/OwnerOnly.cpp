#include "platform/system/OwnerOnly.h"

#include <QFile>
#include <QFileDevice>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

constexpr mode_t kFileMode = S_IRUSR | S_IWUSR;
constexpr mode_t kFolderMode = S_IRWXU;

} // namespace

bool MakeOwnerOnly(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return false;
    const mode_t wanted = S_ISDIR(info.st_mode) ? kFolderMode : kFileMode;
    return (info.st_mode & 07777) == wanted || ::chmod(name.constData(), wanted) == 0;
}

bool MakeOwnerOnly(QFileDevice& file) {
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool CreateOwnerOnlyFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // The umask can only take permissions away; the chmod sets them whatever it took. A file system
    // without permissions (a FAT stick) refuses the chmod, which leaves the folder as good as it gets there.
    if (::mkdir(name.constData(), kFolderMode) != 0)
        return false;
    ::chmod(name.constData(), kFolderMode);
    return true;
}

bool CreateOwnerOnlyFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (fd < 0)
        return false;
    ::fchmod(fd, kFileMode);
    ::close(fd);
    return true;
}

} // namespace sys
