#pragma once

#include "platform/system/FolderLock.h"

#include <QString>

class QWidget;

// The lock the running program holds on its data folder (sys::FolderLock), shared: the programs of a shop's
// computers, or two on one computer, work with one data folder together, while a restore, which needs the
// folder alone, begins only when no other program holds it, and no program starts on a folder while a
// restore runs in it.

// Where a lock is taken: at start (a refusal ends the program) or for a folder chosen in the data-folder
// dialog (a refusal keeps the dialog open).
enum class DataFolderLockUse { Start, Choice };

// Takes the lock of `folder` into `lock`, as the running program holds it. A folder that does not exist
// takes none (there is nothing in it to guard) and is not refused. When the lock cannot be taken, because
// a restore runs in the folder or the lock file cannot be locked, the dealer is told why and what to do,
// and false is returned.
bool TakeDataFolderLock(const QString& folder, QWidget* owner, DataFolderLockUse use, sys::FolderLock& lock);
// `lock` is the program's lock from now on; the one it held before is let go.
void KeepDataFolderLock(sys::FolderLock&& lock);
// Both at once; the lock held before stays when the new one is refused.
bool LockDataFolder(const QString& folder, QWidget* owner, DataFolderLockUse use);
// Lets the program's lock go (the program ends).
void UnlockDataFolder();
