#include "platform/system/FolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

struct FolderLock::Holder {
    QString path;
    int fd = -1;
    ~Holder();
};

namespace {

// The locks this process holds, by lock file.
QHash<QString, std::weak_ptr<FolderLock::Holder>>& held() {
    static QHash<QString, std::weak_ptr<FolderLock::Holder>> locks;
    return locks;
}

} // namespace

FolderLock::Holder::~Holder() {
    held().remove(path);
    if (fd >= 0) {
        // The file goes while it is still locked, so nothing stays beside the folder when no program runs
        // (an uninstall can remove the folder that holds it); a process that opened it meanwhile finds out
        // that its name now means another file and takes the lock anew.
        ::unlink(QFile::encodeName(path).constData());
        ::close(fd); // lets the flock go
    }
}

QString FolderOnDisk(const QString& folder) {
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (int i = 0; i < 16 && QFileInfo(path).isSymLink(); ++i)
        path = QDir::cleanPath(QFileInfo(path).symLinkTarget());
    const QFileInfo info(path);
    QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (parent.isEmpty())
        parent = info.absolutePath();
    if (parent == QStringLiteral("/"))
        parent.clear();
    return parent + u'/' + info.fileName();
}

QString FolderLock::LockFilePath(const QString& folder) {
    const QString onDisk = FolderOnDisk(folder);
    const qsizetype slash = onDisk.lastIndexOf(u'/');
    return onDisk.left(slash) + QStringLiteral("/.") + onDisk.mid(slash + 1) + QStringLiteral(".Sperre");
}

FolderLock FolderLock::Take(const QString& folder) {
    FolderLock lock;
    const QString path = LockFilePath(folder);
    if (const std::shared_ptr<Holder> existing = held().value(path).lock()) {
        lock.m_holder = existing;
        lock.m_status = Held;
        return lock;
    }
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return lock;
        int locked = -1;
        do {
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            lock.m_status = busy ? Busy : Unlocked;
            return lock;
        }
        // Locked: but its holder may have removed the file in between, and the name then means another file
        // or none; the lock holds only for the file that has the name.
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) != 0 || ::stat(name.constData(), &named) != 0 || opened.st_ino != named.st_ino ||
            opened.st_dev != named.st_dev) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        return lock;
    auto holder = std::make_shared<Holder>();
    holder->path = path;
    holder->fd = fd;
    held().insert(path, holder);
    lock.m_holder = std::move(holder);
    lock.m_status = Held;
    return lock;
}

} // namespace sys
