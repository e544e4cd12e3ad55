#pragma once

#include <QStringList>

// What the removal left in place, for the completion page.
struct RemovalResult {
    int filesLeft = 0;             // logged files that are still there: changed since the installation, in use, guarded
    int foldersLeft = 0;           // logged folders that still hold entries or could not be removed
    QStringList changedFiles;      // logged files kept because they changed after the installation
    QStringList keptKeyFiles;      // data folders' key files that stay (kept while books of their folder stay)
    QStringList stayed;            // every file and folder that is still there, by its path (folders end with "/")
    bool menuGroupRemoved = false; // the program's menu group was there and is gone
};
