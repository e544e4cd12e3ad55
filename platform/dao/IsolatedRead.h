#pragma once

#include "platform/dao/ReadOnlyBackend.h"

#include <QHash>

#include <functional>

namespace dao {

// What the reader process of one read may use. A damaged file can send a parser into a loop that takes
// minutes or gigabytes; a file that is not damaged is read well within both.
struct ReadLimits {
    // The processor time of the read. Time spent waiting for the processor on a busy or slow machine
    // does not count, so a sound file is never taken for damaged because the machine was loaded.
    int seconds = 0;
    // A guard against a reader that waits for nothing and uses no processor time: the whole read, start
    // of the reader to its last byte, by the clock.
    int wallSeconds = 0;
    // The resident memory the reader may take beyond what it has when it begins to read.
    qint64 memoryBytes = 0;
};

// The limits for a file of `bytes` bytes: 5 seconds of processor time and 2 more per started megabyte,
// 256 MB of memory and 16 bytes more per byte of the file (a workbook of many small cells needs that
// much for its cells), and by the clock ten times the processor time and a minute more.
ReadLimits ReadLimitsFor(qint64 bytes);

// Called about every 50 ms on the waiting thread while a reader reads; returning false stops the
// reader, and the read raises 3059 (cancelled by the user). The dialogs that start a read of an outside
// file install one for a wait cursor and a cancel button; without one a read simply waits.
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

// The readers a reader process knows by name: "access" (MdbBackend) and "excel" (ExcelBackend).
using OutsideReader = std::function<QVector<SourceTable>(const QString& path)>;

// Reads an outside file with the reader `reader` in a process of its own and hands back its tables. The
// parsers of Access and Excel files are outside libraries written in C; a damaged or hostile file can
// make them read or write out of bounds, crash or loop. In a process of its own, such a file costs only
// that process: the open then raises 3274 (the file is damaged); a reader that uses up its time is
// stopped (3910), one that takes more memory than it may is stopped or ends (3911). An engine error
// that the reader raises is raised again here. The reader is a fresh process (the program started anew
// with the reader's arguments), not a copy of this one with its threads, so nothing held by another
// thread here can stop it, and its memory counts from a small process.
QVector<SourceTable> IsolatedRead(const QString& path, const QString& reader, const ReadLimits& limits);
// The same with the limits of the file's size.
QVector<SourceTable> IsolatedRead(const QString& path, const QString& reader);

// The program that reads: the running program itself unless another is set (the tests set a reader
// program of their own, since a test program has no reader in its main()).
void SetReaderProgram(const QString& program);
QString ReaderProgram();

// Whether the program was started as a reader; then main() hands its arguments to RunReader at once and
// returns what it returns, before any window or application object.
bool IsReaderCall(int argc, char** argv);
// Reads as the arguments say and writes the result to the standard output for the waiting IsolatedRead.
// `extra` adds readers (the tests' own) to the built-in ones.
int RunReader(int argc, char** argv, const QHash<QString, OutsideReader>& extra = {});

} // namespace dao
