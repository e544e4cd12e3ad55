#pragma once

#include "platform/dao/ReadOnlyBackend.h"

#include <functional>

namespace dao {

// What the child of one read may use. A damaged file can send a parser into a loop that takes minutes
// or gigabytes; a file that is not damaged is read well within both.
struct ReadLimits {
    // The whole read, start of the child to its last byte.
    int seconds = 0;
    // The address space the child may take beyond what it has when it starts.
    qint64 memoryBytes = 0;
};

// The limits for a file of `bytes` bytes: 5 seconds and 2 more per started megabyte, 256 MB of memory.
ReadLimits ReadLimitsFor(qint64 bytes);

// Called about every 50 ms on the waiting thread while a child reads; returning false stops the child,
// and the read raises 3059 (cancelled by the user). The dialogs that start a read of an outside file
// install one for a wait cursor and a cancel button; without one a read simply waits.
using ReadWatcher = std::function<bool()>;

// Installs `watcher` for the reads of its lifetime; the one installed before returns afterwards.
class ScopedReadWatcher {
public:
    explicit ScopedReadWatcher(ReadWatcher watcher);
    ~ScopedReadWatcher();
    ScopedReadWatcher(const ScopedReadWatcher&) = delete;
    ScopedReadWatcher& operator=(const ScopedReadWatcher&) = delete;

private:
    ReadWatcher m_previous;
};

// Reads an outside file with `read` in a child process and hands back its tables. The parsers of
// Access and Excel files are outside libraries written in C; a damaged or hostile file can make them
// read or write out of bounds, crash or loop. In the child, such a file costs only the child: the
// open then raises 3274 (the file is damaged); a child that is not done within the time limit is
// stopped (3910), one that runs out of its memory ends (3911). An engine error that `read` raises in
// the child is raised again here.
QVector<SourceTable> IsolatedRead(const QString& path, const std::function<QVector<SourceTable>()>& read,
                                  const ReadLimits& limits);
// The same with the limits of the file's size.
QVector<SourceTable> IsolatedRead(const QString& path, const std::function<QVector<SourceTable>()>& read);

} // namespace dao
