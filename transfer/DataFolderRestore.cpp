#include "transfer/DataFolderRestore.h"

#include "base/FolderCopy.h"
#include "base/Globals.h"
#include "base/WholeFile.h"
#include "platform/dao/SqlCipherBackend.h"
#include "platform/system/FolderLock.h"
#include "platform/system/OwnerOnly.h"
#include "resources/StringTable.h"
#include "store/Passwords.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace transfer {
namespace {

// The data folder as it lies on the disk (a link to it followed, so the swap happens where the data are)
// and the names beside it that the restore uses.
struct Places {
    QString data;   // without the ending "/"
    QString parent; // the folder that holds it
    QString name;
    QString mark() const { return parent + QStringLiteral("/.") + name + QStringLiteral(".Wiederherstellung"); }
    QString sidePrefix() const { return u'.' + name + QStringLiteral(".Wiederherstellung_"); }
};

Places placesOf(const QString& dataFolder) {
    const QString data = sys::FolderOnDisk(dataFolder);
    const qsizetype slash = data.lastIndexOf(u'/');
    return {data, data.left(slash), data.mid(slash + 1)};
}

bool exists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool renamed(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// `wanted`, or with "_2", "_3", ... when that name is taken.
QString freeName(const QString& wanted) {
    QString name = wanted;
    for (int i = 2; exists(name); ++i)
        name = wanted + QStringLiteral("_%1").arg(i);
    return name;
}

bool writeMark(const Places& at, const QString& side, const QString& safety) {
    fileio::WholeFile mark(at.mark());
    return mark.open() &&
           mark.write((QFileInfo(side).fileName() + u'\n' + QFileInfo(safety).fileName() + u'\n').toUtf8()) &&
           mark.commit();
}

void removeMark(const Places& at) {
    QFile::remove(at.mark());
    fileio::SyncFolder(at.parent);
}

// The mark's own lock, a write lock of the whole file: the restore holds it for as long as the mark lies
// beside the data folder, and so does a start that puts a stopped restore right. Between the restore's two
// renames the data folder, and with it its lock, is missing: then this lock tells a start that the restore
// runs.
class MarkLock {
public:
    // Held: another process holds it. Unusable: it cannot be opened for the lock or locked (error()); a mark
    // this user may only read is still looked at, so that a restore that holds it is told as such.
    enum Result { Locked, Held, Gone, Unusable };
    MarkLock() = default;
    MarkLock(const MarkLock&) = delete;
    MarkLock& operator=(const MarkLock&) = delete;
    ~MarkLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    Result take(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                m_error = errno;
                if (m_error == ENOENT)
                    return Gone;
                return heldElsewhere(name) ? Held : Unusable;
            }
            // A pipe or a device would keep the read of the names waiting.
            struct stat opened {};
            if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
                ::close(fd);
                m_error = EINVAL;
                return Unusable;
            }
            struct flock whole {};
            whole.l_type = F_WRLCK;
            whole.l_whence = SEEK_SET;
            int locked = -1;
            do {
                locked = ::fcntl(fd, F_OFD_SETLK, &whole);
            } while (locked != 0 && errno == EINTR);
            if (locked != 0) {
                m_error = errno;
                ::close(fd);
                return m_error == EAGAIN || m_error == EACCES ? Held : Unusable;
            }
            // The one who held it may have removed it (and a new restore written it anew) in between.
            struct stat named {};
            if (::lstat(name.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
                opened.st_ino == named.st_ino) {
                m_fd = fd;
                return Locked;
            }
            ::close(fd);
        }
        return Held;
    }
    // Unusable: why (an error number as open or fcntl gives it; EINVAL: not a regular file).
    int error() const { return m_error; }

private:
    // Whether another process holds the write lock of the mark `name`, which this user may read only.
    static bool heldElsewhere(const QByteArray& name) {
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat opened {};
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        const bool held = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                          ::fcntl(fd, F_OFD_GETLK, &whole) == 0 && whole.l_type != F_UNLCK;
        ::close(fd);
        return held;
    }

    int m_fd = -1;
    int m_error = 0;
};

std::function<void(SwapMoment)>& swapHook() {
    static std::function<void(SwapMoment)> hook;
    return hook;
}

// The folder and everything below it becomes its owner's alone (links are not followed).
void makeTreeOwnerOnly(const QString& folder) {
    sys::MakeOwnerOnly(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!it.fileInfo().isSymLink())
            sys::MakeOwnerOnly(path);
    }
}

// The files directly in `folder` that `backup` does not hold: what the restore keeps of the data folder.
QStringList keptFiles(const QString& folder, const QString& backup) {
    QStringList kept;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name != sys::FolderLock::LockFileName() && !QFileInfo::exists(QDir(backup).filePath(name)))
            kept << name;
    }
    return kept;
}

// Drops the unfinished folder and the mark: the data folder was not touched.
RestoreOutcome abandon(const Places& at, const QString& side, RestoreOutcome::Status status, const QString& path) {
    QDir(side).removeRecursively();
    removeMark(at);
    return {status, path, {}, {}};
}

} // namespace

RestoreOutcome RestoreDataFolder(const QString& backupFolder, const QString& dataFolder, const QString& timeStamp,
                                 const std::function<void()>& step) {
    auto stepped = [&] {
        if (step)
            step();
    };
    const QFileInfo backup(WithTrailingSlash(backupFolder) + QStringLiteral("Data"));
    if (backup.isSymLink())
        return {RestoreOutcome::BackupIsLink, backupFolder, {}, {}};
    if (!backup.isDir())
        return {RestoreOutcome::NoBackup, backupFolder, {}, {}};

    const Places at = placesOf(dataFolder);
    // Held alone until the restore is done, whatever way it ends: no other program works on the folder
    // meanwhile, and none starts on it. Without it the restore does not begin.
    sys::FolderLock lock = sys::FolderLock::Take(at.data, sys::FolderLock::Exclusive);
    switch (lock.status()) {
    case sys::FolderLock::Held:
        break;
    case sys::FolderLock::Busy:
        return {RestoreOutcome::Busy, at.data, {}, {}};
    case sys::FolderLock::Missing:
        return {RestoreOutcome::CopyFailed, at.data, {}, {}};
    default:
        return {RestoreOutcome::LockFailed, lock.lockFile(), {}, {}, lock.error()};
    }
    const QString safety = freeName(at.parent + QStringLiteral("/Recover_") + timeStamp);
    const QString side = freeName(at.parent + u'/' + at.sidePrefix() + timeStamp);
    struct stat data {};
    struct stat parent {};
    if (::stat(QFile::encodeName(at.data).constData(), &data) != 0 || !S_ISDIR(data.st_mode))
        return {RestoreOutcome::CopyFailed, at.data, {}, {}};
    if (::stat(QFile::encodeName(at.parent.isEmpty() ? QStringLiteral("/") : at.parent).constData(), &parent) != 0 ||
        parent.st_dev != data.st_dev)
        return {RestoreOutcome::OwnVolume, safety, {}, {}};
    if (!writeMark(at, side, safety))
        return {RestoreOutcome::NoRoom, safety, {}, {}};
    MarkLock markLock;
    const QByteArray sideName = QFile::encodeName(side);
    if (markLock.take(at.mark()) != MarkLock::Locked || ::mkdir(sideName.constData(), 0700) != 0) {
        removeMark(at);
        return {RestoreOutcome::NoRoom, safety, {}, {}};
    }
    // The restored folder is the owner's alone, as everything the program makes of the dealer's data.
    ::chmod(sideName.constData(), data.st_mode & 0700);
    // The restored folder's own lock, taken before anyone can find the folder under the data folder's name.
    sys::FolderLock built = sys::FolderLock::Take(side, sys::FolderLock::Exclusive);
    if (!built.held()) {
        RestoreOutcome failed = abandon(at, side, RestoreOutcome::LockFailed, built.lockFile());
        failed.error = built.error();
        return failed;
    }
    stepped();

    folders::CopyOptions whole;
    whole.existing = folders::ExistingFile::Fail;
    whole.everything = true;
    const folders::CopyResult current = folders::CopyDirectory(at.data, QString(), side, whole);
    if (!current.ok)
        return abandon(at, side, RestoreOutcome::CopyFailed, current.failedPath);
    stepped();
    RestoreOutcome outcome;
    folders::CopyOptions over;
    over.existing = folders::ExistingFile::Replace;
    over.skipped = &outcome.skipped;
    const QStringList kept = keptFiles(at.data, backup.filePath());
    const folders::CopyResult restored = folders::CopyDirectory(backup.filePath(), QString(), side, over);
    if (!restored.ok)
        return abandon(at, side, RestoreOutcome::CopyFailed, restored.failedPath);
    // A backup with another key file (made in another data folder) brings that key: the books it does not
    // bring, made here under the folder's old key, are given the backup's key in the folder being built, so
    // that every book of the restored folder opens with its key file.
    const QString keyName = QLatin1String(store::DataKeyFileName);
    QString notRekeyed;
    if (QFileInfo::exists(QDir(backup.filePath()).filePath(keyName)) &&
        !store::RekeyDataFolderFiles(side, kept, QDir(at.data).filePath(keyName), QDir(side).filePath(keyName),
                                     &notRekeyed))
        return abandon(at, side, RestoreOutcome::RekeyFailed, QDir(at.data).filePath(QFileInfo(notRekeyed).fileName()));
    stepped();

    if (swapHook())
        swapHook()(SwapMoment::BeforeSwap);
    // No connection this process kept of a closed book goes along into the safety copy.
    dao::SqlCipherBackend::closeKeptConnections();
    // The swap. Until the first rename the data folder is untouched; after the second the restored one is
    // in place. In between, the mark tells the next start to finish it.
    if (!renamed(at.data, safety))
        return abandon(at, side, RestoreOutcome::SwapFailed, at.data);
    if (swapHook())
        swapHook()(SwapMoment::BetweenRenames);
    if (!renamed(side, at.data)) {
        renamed(safety, at.data);
        return abandon(at, side, RestoreOutcome::SwapFailed, side);
    }
    fileio::SyncFolder(at.parent);
    // The lock of this process (its program's too) is now the restored folder's; the old lock file, which
    // went along into the safety copy, is removed there.
    lock.takeOver(built, QDir(safety).filePath(sys::FolderLock::LockFileName()));
    built.release();
    removeMark(at);
    // The safety copy holds every password and book of the folder as it was: its owner's alone.
    makeTreeOwnerOnly(safety);
    outcome.safetyCopy = WithTrailingSlash(safety);
    return outcome;
}

void SetRestoreSwapHook(std::function<void(SwapMoment)> hook) {
    swapHook() = std::move(hook);
}

InterruptedRestore FinishInterruptedRestore(const QString& dataFolder) {
    const Places at = placesOf(dataFolder);
    // A restore that another process is running is not a dead one: nothing of it is touched. While the data
    // folder is there, the restore holds its lock alone; while it is missing (between the restore's two
    // renames), the mark's lock says so.
    const sys::FolderLock lock = sys::FolderLock::Take(at.data);
    if (lock.busy())
        return {InterruptedRestore::Busy, {}, resources::LoadString(5330).arg(at.data)};
    if (lock.status() == sys::FolderLock::Failed)
        return {InterruptedRestore::LockFailed, {}, LockFailureText(lock.lockFile(), lock.error())};
    MarkLock markLock;
    const MarkLock::Result found = markLock.take(at.mark());
    if (found == MarkLock::Held)
        return {InterruptedRestore::Busy, {}, resources::LoadString(5330).arg(at.data)};
    // Whether a restore runs or stopped cannot be told then: nothing is guessed, nothing touched.
    if (found == MarkLock::Unusable)
        return {InterruptedRestore::MarkFailed, {}, MarkFailureText(at.mark(), markLock.error())};
    // A mark that was still being written (under the temporary name of a whole file) when the restore
    // stopped: the restore had not begun.
    const QString markName = QFileInfo(at.mark()).fileName();
    for (const QString& unfinished :
         QDir(at.parent).entryList({u'.' + markName + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
        QFile::remove(at.parent + u'/' + unfinished);
    if (found == MarkLock::Gone)
        return {};
    QFile markFile(at.mark());
    if (!markFile.open(QIODevice::ReadOnly))
        return {};
    const QStringList names = QString::fromUtf8(markFile.readAll()).split(u'\n');
    markFile.close();
    // Only names of the restore's own making, directly beside the data folder, are touched.
    const QString sideName = names.value(0);
    const QString safetyName = names.value(1);
    auto ours = [](const QString& name, const QString& prefix) {
        return name.startsWith(prefix) && name.size() > prefix.size() && !name.contains(u'/');
    };
    if (!ours(sideName, at.sidePrefix()) || !ours(safetyName, QStringLiteral("Recover_"))) {
        removeMark(at);
        return {};
    }
    const QString side = at.parent + u'/' + sideName;
    const QString safety = at.parent + u'/' + safetyName;

    InterruptedRestore result;
    if (!exists(at.data)) {
        // Stopped between the two renames: the folder beside is whole, since the swap starts only after
        // its copy was finished.
        if (exists(side) && renamed(side, at.data)) {
            result.status = InterruptedRestore::Finished;
        } else if (exists(safety) && renamed(safety, at.data)) {
            QDir(side).removeRecursively();
            result.status = InterruptedRestore::Undone;
        } else {
            result.status = InterruptedRestore::Failed;
            result.text = resources::LoadString(5315).arg(at.data, safety, side);
            return result;
        }
    } else if (exists(safety)) {
        // Both renames were done; only the mark was left.
        result.status = InterruptedRestore::Finished;
    } else {
        QDir(side).removeRecursively();
        result.status = InterruptedRestore::Undone;
    }
    fileio::SyncFolder(at.parent);
    removeMark(at);
    if (result.status == InterruptedRestore::Finished) {
        result.safetyCopy = WithTrailingSlash(safety);
        result.text = resources::LoadString(5314).arg(result.safetyCopy);
    } else {
        result.text = resources::LoadString(5313);
    }
    return result;
}

namespace {

// Why a file the restore and the start rely on (the lock file, the mark) cannot be used: `denied` when this
// user may not write it, 2107 for something else than a file in its place, else `other` with the error.
QString failureReason(int error, int denied, int other) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EBADF:
        return resources::LoadString(denied);
    case ELOOP:
    case EISDIR:
    case EINVAL:
        return resources::LoadString(2107);
    default:
        return resources::LoadString(other).arg(error);
    }
}

} // namespace

QString MarkFailureText(const QString& mark, int error) {
    return resources::LoadString(2109).arg(mark, failureReason(error, 2111, 2113));
}

QString LockFailureText(const QString& lockFile, int error) {
    return resources::LoadString(2102).arg(lockFile, failureReason(error, 2106, 2108));
}

} // namespace transfer
