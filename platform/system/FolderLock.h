#pragma once

#include <QString>

#include <memory>

// The lock of a data folder. Every register program that works with the folder holds it shared, so the
// programs of a shop's computers (or two on one computer) work with one data folder together; a restore
// holds it alone, so it starts only when no other program works with the folder, and no program starts
// while it runs.
//
// The lock is an open-file-description lock on the hidden file ".Korvalisto.Sperre" inside the folder: the
// dealer must be able to write there anyway (where the folder that holds it is a share's mount point he
// may not), and every path to the folder (a link, a bind mount, another computer's mount of a share) meets
// the same file and so the same lock. Byte 0 is the folder's use: read-locked by every program,
// write-locked by a restore; byte 1 is write-locked by a restore alone, so that a taker can tell a running
// restore from a program that locks byte 0 for a moment to remove the file. A shared lock turns exclusive
// in place, or stays shared when another holder keeps that from happening: there is never a moment in
// which the restore's own program holds nothing.
//
// The system lets the lock go when the process ends, however it ends; a holder that lets it go while no
// other holds it removes the file. Within one process a folder is locked once, whatever path names it (the
// running program and its own restore share the lock); it is free again when the last holder lets it go.
namespace sys {

// `folder` as it lies on the disk, without the ending "/": a link to it followed, its parent's path without
// links; what a restore renames.
QString FolderOnDisk(const QString& folder);

class FolderLock {
public:
    enum Status {
        Free,    // nothing taken, or let go
        Held,    // this process holds the lock as asked
        Busy,    // another process holds it against what was asked: a restore (shared asked), any (exclusive)
        Missing, // the folder does not exist: there is nothing to lock
        Failed,  // the lock file cannot be made, opened or locked (error()): nothing is held
    };
    enum Mode { Shared, Exclusive };
    struct Holder;

    // Takes the lock of `folder` without waiting. Exclusive: the shared lock this process may hold on the
    // folder turns exclusive (and back to shared when this one is let go).
    static FolderLock Take(const QString& folder, Mode mode = Shared);

    // A process made by fork shares the locks its parent holds (the same open files). One that is to be a
    // program of its own (a test's second program) lets go of its share with this, first thing; the parent
    // keeps its locks.
    static void LeaveParentsLocks();

    // The lock file of `folder`, and its name.
    static QString LockFilePath(const QString& folder);
    static QString LockFileName();

    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    Status status() const { return m_status; }
    bool held() const { return m_status == Held; }
    bool busy() const { return m_status == Busy; }
    // Failed: the error number of what failed (EBADF: an exclusive lock on a lock file this user may only
    // read; ELOOP: a link in the lock file's place; EINVAL: something else than a file there).
    int error() const { return m_error; }
    // The lock file that was taken or tried.
    QString lockFile() const { return m_file; }
    // Lets the lock go (as the destructor does).
    void release();

    // After a restore swapped the folder for the one it built: this exclusive lock of the folder (and with
    // it the shared lock of the running program) now is the lock of `built`, the exclusive lock that was
    // taken on the built folder before the swap; `built` keeps the old lock file, which now lies at
    // `oldFileNow`, and removes it when it is let go.
    void takeOver(FolderLock& built, const QString& oldFileNow);

private:
    Status m_status = Free;
    Mode m_mode = Shared;
    int m_error = 0;
    QString m_file;
    std::shared_ptr<Holder> m_holder;
};

} // namespace sys
