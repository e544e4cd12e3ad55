#pragma once

#include <QString>

#include <memory>

// A lock on a data folder: the register program holds it for as long as it works with the folder, and a
// restore holds it for the whole restore, so that a second copy of the program (or its start-up check of an
// unfinished restore) never works on a folder that another process is changing.
//
// The lock is a flock on the hidden file "." + the folder's name + ".Sperre" beside the folder (a link to the
// folder followed), so it stays the same lock when a restore swaps the folder by renaming. The system lets
// it go when the process ends, however it ends; a holder that lets it go in order removes the file. Within
// one process a folder may be locked more than once (the running program and its own restore); it is free
// again when the last holder lets it go.
namespace sys {

// `folder` as it lies on the disk, without the ending "/": a link to it followed, its parent's path without
// links; what a restore renames and what the lock belongs to.
QString FolderOnDisk(const QString& folder);

class FolderLock {
public:
    enum Status {
        Held,     // this process holds the lock
        Busy,     // another process holds it
        Unlocked, // no lock file can be made or opened beside the folder (a read-only place): nothing is held
    };
    struct Holder;

    // Takes the lock of `folder` without waiting.
    static FolderLock Take(const QString& folder);

    FolderLock() = default;
    Status status() const { return m_status; }
    bool busy() const { return m_status == Busy; }
    // Lets the lock go (as the destructor does, once the last holder in the process lets it go).
    void release() {
        m_holder.reset();
        m_status = Unlocked;
    }

    // The lock file of `folder`.
    static QString LockFilePath(const QString& folder);

private:
    Status m_status = Unlocked;
    std::shared_ptr<Holder> m_holder;
};

} // namespace sys
