#include "platform/system/FolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sys {

namespace {

// The bytes of the lock file whose locks mean something.
constexpr off_t kUse = 0;     // read-locked by every program; write-locked by a restore or by a holder removing it
constexpr off_t kRestore = 1; // write-locked by a restore

using FileId = QPair<quint64, quint64>;

FileId idOf(const struct stat& info) {
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

// Sets the lock of `type` (F_RDLCK, F_WRLCK or F_UNLCK) on one byte of the open file `fd`, without waiting.
// A lock of the other type that this open file holds on the byte is replaced in one step: when another
// holder keeps the new one from being set, the old one stays.
bool setLock(int fd, short type, off_t byte) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    int result = -1;
    do {
        result = ::fcntl(fd, F_OFD_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Whether another open file holds a write lock of the byte.
bool writeLockedElsewhere(int fd, off_t byte) {
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

bool conflict(int error) {
    return error == EAGAIN || error == EACCES;
}

// The locks this process holds, by lock file. Never destroyed: a lock kept in a static of its own may be
// let go after this table would have ended.
QHash<FileId, std::weak_ptr<FolderLock::Holder>>& heldLocks() {
    static auto* locks = new QHash<FileId, std::weak_ptr<FolderLock::Holder>>;
    return *locks;
}

} // namespace

struct FolderLock::Holder {
    QString path; // where the lock file lies
    int fd = -1;
    bool writable = false; // opened for writing: only then can it be locked exclusively
    FileId id;
    int exclusive = 0; // the exclusive takers in this process
    ~Holder();
};

FolderLock::Holder::~Holder() {
    heldLocks().remove(id);
    if (fd < 0)
        return;
    // The file goes while no other holder has it, so nothing stays in the folder when no program runs; a
    // process that opened it meanwhile finds that its name now means another file or none and takes the
    // lock anew.
    const QByteArray name = QFile::encodeName(path);
    struct stat opened {};
    struct stat named {};
    if (writable && setLock(fd, F_WRLCK, kUse) && ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 &&
        idOf(opened) == idOf(named))
        ::unlink(name.constData());
    ::close(fd); // lets the locks go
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

QString FolderLock::LockFileName() {
    return QStringLiteral(".Korvalisto.Sperre");
}

QString FolderLock::LockFilePath(const QString& folder) {
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!path.endsWith(u'/'))
        path += u'/';
    return path + LockFileName();
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : m_status(other.m_status), m_mode(other.m_mode), m_error(other.m_error), m_file(std::move(other.m_file)),
      m_holder(std::move(other.m_holder)) {
    other.m_status = Free;
    other.m_mode = Shared;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        release();
        m_status = other.m_status;
        m_mode = other.m_mode;
        m_error = other.m_error;
        m_file = std::move(other.m_file);
        m_holder = std::move(other.m_holder);
        other.m_status = Free;
        other.m_mode = Shared;
    }
    return *this;
}

FolderLock::~FolderLock() {
    release();
}

void FolderLock::release() {
    if (m_holder && m_status == Held && m_mode == Exclusive && --m_holder->exclusive == 0 && m_holder.use_count() > 1) {
        // Shared again for the other holders of this process (the running program): the change is one step.
        setLock(m_holder->fd, F_RDLCK, kUse);
        setLock(m_holder->fd, F_UNLCK, kRestore);
    }
    m_holder.reset();
    m_status = Free;
    m_mode = Shared;
}

FolderLock FolderLock::Take(const QString& folder, Mode mode) {
    FolderLock lock;
    lock.m_file = LockFilePath(folder);
    auto refused = [&lock](Status status, int error) {
        lock.m_status = status;
        lock.m_error = error;
    };
    const QByteArray name = QFile::encodeName(lock.m_file);
    std::shared_ptr<Holder> holder;
    // A holder that removes the file locks its use for a moment: the name is then looked at anew. A second
    // is far more than that takes on a busy machine.
    for (int attempt = 0; attempt < 1000 && !holder; ++attempt) {
        bool writable = true;
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            // A lock file this user may only read still takes a shared lock.
            const int denied = errno;
            writable = false;
            fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT)
                errno = denied;
        }
        if (fd < 0) {
            const int error = errno;
            refused(error == ENOENT && !QFileInfo(folder).isDir() ? Missing : Failed, error);
            return lock;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            refused(Failed, EINVAL);
            return lock;
        }
        if (std::shared_ptr<Holder> existing = heldLocks().value(idOf(opened)).lock()) {
            ::close(fd);
            holder = std::move(existing);
            break;
        }
        if (!setLock(fd, F_RDLCK, kUse)) {
            const int error = errno;
            const bool restoring = conflict(error) && writeLockedElsewhere(fd, kRestore);
            ::close(fd);
            if (!conflict(error)) {
                refused(Failed, error);
                return lock;
            }
            if (restoring) {
                refused(Busy, error);
                return lock;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // Locked: but its holder may have removed the file in between, and the name then means another file
        // or none; the lock holds only for the file that has the name.
        struct stat named {};
        if (::lstat(name.constData(), &named) != 0 || idOf(named) != idOf(opened)) {
            ::close(fd);
            continue;
        }
        holder = std::make_shared<Holder>();
        holder->path = lock.m_file;
        holder->fd = fd;
        holder->writable = writable;
        holder->id = idOf(opened);
        heldLocks().insert(holder->id, holder);
    }
    if (!holder) {
        refused(Busy, EAGAIN);
        return lock;
    }
    if (mode == Exclusive && holder->exclusive == 0) {
        if (!holder->writable) {
            refused(Failed, EBADF);
            return lock;
        }
        // The restore's byte first: a taker that meets the use locked then knows a restore runs.
        if (!setLock(holder->fd, F_WRLCK, kRestore)) {
            const int error = errno;
            refused(conflict(error) ? Busy : Failed, error);
            return lock;
        }
        if (!setLock(holder->fd, F_WRLCK, kUse)) {
            const int error = errno;
            setLock(holder->fd, F_UNLCK, kRestore);
            refused(conflict(error) ? Busy : Failed, error);
            return lock;
        }
    }
    if (mode == Exclusive)
        ++holder->exclusive;
    lock.m_holder = std::move(holder);
    lock.m_mode = mode;
    lock.m_status = Held;
    return lock;
}

void FolderLock::LeaveParentsLocks() {
    for (const std::weak_ptr<Holder>& entry : std::as_const(heldLocks())) {
        if (const std::shared_ptr<Holder> holder = entry.lock()) {
            if (holder->fd >= 0)
                ::close(holder->fd);
            holder->fd = -1;
        }
    }
    heldLocks().clear();
}

void FolderLock::takeOver(FolderLock& built, const QString& oldFileNow) {
    if (!m_holder || !built.m_holder || m_holder == built.m_holder)
        return;
    Holder& mine = *m_holder;
    Holder& theirs = *built.m_holder;
    heldLocks().remove(mine.id);
    heldLocks().remove(theirs.id);
    std::swap(mine.fd, theirs.fd);
    std::swap(mine.writable, theirs.writable);
    std::swap(mine.id, theirs.id);
    theirs.path = oldFileNow;
    heldLocks().insert(mine.id, m_holder);
    heldLocks().insert(theirs.id, built.m_holder);
}

} // namespace sys
