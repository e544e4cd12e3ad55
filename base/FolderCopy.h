#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The one recursive folder copy of the program: the data-folder dialog fills a new data folder from the
// template with it, the backup copies the data folder away and the restore builds the restored data
// folder with it.
//
// What it copies: every regular file whose name has more than two characters and every folder whose name
// does not begin with "." (with its content), in name order. Files of one or two characters, hidden
// folders and the target folder itself (when it lies inside the source) are left out, so a copy into a
// folder of its own source ends; so is the lock file of a data folder (sys::FolderLock) at the top of the
// source, which holds nothing of the data. Only regular files are read: a link (to a file or a folder, or pointing
// nowhere) is never followed, so nothing from outside the source arrives in the copy; links, pipes and
// devices are skipped and named in `skipped`.
//
// Each file is written whole under a temporary name, flushed to the disk and renamed into place, so a
// copy that stops (full disk, power cut) leaves no file half-written under its own name.
namespace folders {

// What happens to a file that exists in the target already.
enum class ExistingFile {
    Keep,    // left as it is, the copy goes on (filling a folder without overwriting)
    Fail,    // the copy fails (a backup goes into a new folder, where nothing may be there)
    Replace, // replaced whole: the new content is written beside it first, so a failure keeps the old file
};

struct CopyOptions {
    ExistingFile existing = ExistingFile::Fail;
    // A copy that is to be the folder itself: files of one or two characters and hidden folders are
    // copied too, and a link is made again as the same link (what it points to is not read).
    bool everything = false;
    // Called once per file copied or kept and once per folder done.
    std::function<void()> step;
    // When given, receives the paths in the source of the links and special files that were not copied.
    QStringList* skipped = nullptr;
};

struct CopyResult {
    bool ok = true;
    // On failure: the path of the file or folder that could not be written or read.
    QString failedPath;
};

// Copies the folder `sourceRoot` + `subPath` (either may lack the ending "/"; `subPath` may be empty)
// into `target`, which must exist. Stops at the first file or folder that cannot be copied, at any
// depth, and reports it; what was copied until then stays.
CopyResult CopyDirectory(const QString& sourceRoot, const QString& subPath, const QString& target,
                         const CopyOptions& options);

// The number of entries below `folder`, "." and ".." of every folder included: the size of a progress bar
// over a copy of it.
int CountEntries(const QString& folder);

} // namespace folders
