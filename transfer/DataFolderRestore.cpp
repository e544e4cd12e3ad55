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
#include <sys/stat.h>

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

std::function<void()>& swapHook() {
    static std::function<void()> hook;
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
        if (!QFileInfo::exists(QDir(backup).filePath(name)))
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
    // Held until the restore is done, whatever way it ends: no second copy of the program and no start-up
    // check works on the folder meanwhile.
    const sys::FolderLock lock = sys::FolderLock::Take(at.data);
    if (lock.busy())
        return {RestoreOutcome::Busy, at.data, {}, {}};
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
    const QByteArray sideName = QFile::encodeName(side);
    if (::mkdir(sideName.constData(), 0700) != 0) {
        removeMark(at);
        return {RestoreOutcome::NoRoom, safety, {}, {}};
    }
    // The restored folder is the owner's alone, as everything the program makes of the dealer's data.
    ::chmod(sideName.constData(), data.st_mode & 0700);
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
        swapHook()();
    // No connection this process kept of a closed book goes along into the safety copy.
    dao::SqlCipherBackend::closeKeptConnections();
    // The swap. Until the first rename the data folder is untouched; after the second the restored one is
    // in place. In between, the mark tells the next start to finish it.
    if (!renamed(at.data, safety))
        return abandon(at, side, RestoreOutcome::SwapFailed, at.data);
    if (!renamed(side, at.data)) {
        renamed(safety, at.data);
        return abandon(at, side, RestoreOutcome::SwapFailed, side);
    }
    fileio::SyncFolder(at.parent);
    removeMark(at);
    // The safety copy holds every password and book of the folder as it was: its owner's alone.
    makeTreeOwnerOnly(safety);
    outcome.safetyCopy = WithTrailingSlash(safety);
    return outcome;
}

void SetRestoreSwapHook(std::function<void()> hook) {
    swapHook() = std::move(hook);
}

InterruptedRestore FinishInterruptedRestore(const QString& dataFolder) {
    const Places at = placesOf(dataFolder);
    // A restore that another process is running is not a dead one: nothing of it is touched.
    const sys::FolderLock lock = sys::FolderLock::Take(at.data);
    if (lock.busy())
        return {InterruptedRestore::Busy, {}, resources::LoadString(5330).arg(at.data)};
    // A mark that was still being written (under the temporary name of a whole file) when the restore
    // stopped: the restore had not begun.
    const QFileInfo mark(at.mark());
    for (const QString& unfinished :
         QDir(at.parent).entryList({u'.' + mark.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
        QFile::remove(at.parent + u'/' + unfinished);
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

} // namespace transfer
