/*
 * Takes, keeps and lets go of the program's data-folder lock. TakeDataFolderLock turns a refused
 * sys::FolderLock into a warning and releases it. KeepDataFolderLock moves a granted lock into one
 * function-local static, which holds it until UnlockDataFolder is called or the program ends.
 * LockDataFolder chains the two, so the old lock is replaced only after the new one has been
 * granted.
 */
#include "shell/DataFolderLock.h"

#include "platform/ui/Ui.h"
#include "resources/StringTable.h"
#include "transfer/DataFolderRestore.h"

namespace {

// A function-local static, built on first use, so every caller works on the one lock the program
// holds.
sys::FolderLock& programLock() {
    static sys::FolderLock lock;
    return lock;
}

} // namespace

bool TakeDataFolderLock(const QString& folder, QWidget* owner, DataFolderLockUse use, sys::FolderLock& lock) {
    lock = sys::FolderLock::Take(folder);
    const bool atStart = use == DataFolderLockUse::Start;
    QString text;
    switch (lock.status()) {
    case sys::FolderLock::Held:
    case sys::FolderLock::Missing:
        return true;
    case sys::FolderLock::Busy:
        text = resources::LoadString(atStart ? 2101 : 2104).arg(folder);
        break;
    default:
        text = transfer::LockFailureText(lock.lockFile(), lock.error()) + u'\n' +
               resources::LoadString(atStart ? 2103 : 2105);
        break;
    }
    lock.release();
    ui::MessageBox(owner, text, resources::LoadString(1000), ui::MB_OK | ui::MB_ICONWARNING);
    return false;
}

void KeepDataFolderLock(sys::FolderLock&& lock) {
    programLock() = std::move(lock);
}

bool LockDataFolder(const QString& folder, QWidget* owner, DataFolderLockUse use) {
    sys::FolderLock lock;
    if (!TakeDataFolderLock(folder, owner, use, lock))
        return false;
    KeepDataFolderLock(std::move(lock));
    return true;
}

void UnlockDataFolder() {
    programLock().release();
}
