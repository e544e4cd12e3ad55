#pragma once

#include <QString>

#include <functional>

// Test hook of the file writers (the folder copy and the export): a test installs a function that is
// asked before each file is written; when it answers false, that write fails as it would on a full disk.
// The function may also change the file system first (remove a folder that is being read, say). Without
// a hook every write goes ahead.
namespace fileio {

using WriteHook = std::function<bool(const QString& path)>;

// Installs `hook`; an empty one removes it.
void setWriteHook(WriteHook hook);

// Called by a writer before it writes to `path`: false when the hook makes this write fail.
bool writeAllowed(const QString& path);

} // namespace fileio
