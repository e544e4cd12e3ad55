#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The restore of a backup into the data folder, whole or not at all, also across a crash or a power cut.
//
// The restored folder is built beside the data folder under a hidden name: a full copy of the data folder
// (files that the backup does not hold stay), with the backup's "Data" copied over it. Only then are the
// two swapped by renaming: the data folder becomes the safety copy "Recover_" + time stamp, the built
// folder takes its name. Each rename is whole, and a mark beside the data folder names both folders while
// the restore runs, so a start that finds the mark knows which renames happened and puts it right
// (FinishInterruptedRestore) before anything reads the data folder. The dealer never works on a folder
// that is half the backup and half the current data, and a safety copy is always a whole folder.
namespace transfer {

struct RestoreOutcome {
    enum Status {
        Restored,
        NoBackup,     // the chosen folder holds no folder "Data"
        BackupIsLink, // its "Data" is a link to another place
        NoRoom,       // nothing can be written beside the data folder; `path` is the safety copy's place
        OwnVolume,    // the data folder is a mount point: nothing beside it lies on its volume
        CopyFailed,   // `path` could not be read or written; the data folder is unchanged
        SwapFailed,   // the rename of `path` was refused; the data folder is unchanged
        Busy,         // another program works with the data folder `path` (on this computer or another)
        RekeyFailed,  // the book `path`, which the backup does not hold, could not be given the backup's key
        LockFailed,   // the lock file `path` could not be locked exclusively (`error`); the data folder is unchanged
    };
    Status status = Restored;
    QString path;
    // Restored: the data folder as it was before, now beside it.
    QString safetyCopy;
    // The links and special files of the backup that were not taken.
    QStringList skipped;
    // LockFailed: the error number (sys::FolderLock::error).
    int error = 0;
};

// Restores `backupFolder` + "Data" into `dataFolder`; the safety copy is named with `timeStamp`. `step` is
// called after each of the three stages (the folder beside, the data folder copied, the backup copied). The
// data folder's lock (sys::FolderLock) is held exclusively for the whole restore: the restore begins only
// when no other program holds it, and the shared lock of this process's own program turns exclusive for
// the time of the restore, then moves to the restored folder. When the backup brings a key file other
// than the data folder's, the books of the folder that the backup does not hold are given the backup's key
// in the folder being built, before the swap, so the restored folder opens whole with its key file.
RestoreOutcome RestoreDataFolder(const QString& backupFolder, const QString& dataFolder, const QString& timeStamp,
                                 const std::function<void()>& step = {});

struct InterruptedRestore {
    enum Status {
        None,       // no restore was left unfinished
        Undone,     // it stopped before the swap: the data folder is as it was, the unfinished copy is gone
        Finished,   // it stopped in the swap or after it: the restored folder is in place
        Failed,     // it could not be put right; `text` says where the folders are
        Busy,       // another process restores into the data folder or puts a stopped restore right: nothing touched
        LockFailed, // the data folder's lock could not be taken: nothing looked at or touched
        MarkFailed, // the mark beside the data folder cannot be opened for writing or locked: nothing touched
    };
    Status status = None;
    // Finished: the data folder as it was before the restore.
    QString safetyCopy;
    // The message for the dealer; empty with None.
    QString text;
};

// Called at start-up with the data folder, before anything reads it.
InterruptedRestore FinishInterruptedRestore(const QString& dataFolder);

// Why the mark `mark` of a restore could not be used (`error`: the error number of its open or lock; EINVAL:
// something else than a regular file), for the dealer: the sentence that names the file and the cause; the
// caller adds what that means and what to do.
QString MarkFailureText(const QString& mark, int error);

// Why the lock file `lockFile` could not be locked (`error`, as sys::FolderLock::error gives it), for the
// dealer: the sentence that names the file and the cause; the caller adds what that means and what to do.
QString LockFailureText(const QString& lockFile, int error);

// Test hook: called by RestoreDataFolder when the restored folder is built, just before the swap, and again
// between the swap's two renames, while the data folder is missing; empty to stop.
enum class SwapMoment { BeforeSwap, BetweenRenames };
void SetRestoreSwapHook(std::function<void(SwapMoment)> hook);

} // namespace transfer
