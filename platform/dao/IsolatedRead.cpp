#include "platform/dao/IsolatedRead.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoFaultHook.h"
#include "platform/dao/ExcelBackend.h"
#include "platform/dao/MdbBackend.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace dao {

namespace {

constexpr qint64 kMegabyte = qint64(1) << 20;
// The exit status of a reader whose memory ran out where it could tell.
constexpr int kExitNoMemory = 3;
constexpr int kWatchMilliseconds = 50;
// The first argument of a reader process.
constexpr char kReaderArgument[] = "--aussendatei-lesen";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

ReadWatcher& installedWatcher() {
    static ReadWatcher watcher;
    return watcher;
}

QString& readerProgram() {
    static QString program;
    return program;
}

// The whole of a small file of /proc; empty when it cannot be read.
QByteArray procFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char text[1024];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    return n > 0 ? QByteArray(text, n) : QByteArray();
}

// Field `index` of /proc/<pid>/statm (0 the address space, 1 the resident set) in bytes; 0 when unknown.
qint64 processMemory(const QByteArray& pid, int index) {
    const QList<QByteArray> fields = procFile("/proc/" + pid + "/statm").split(' ');
    if (fields.size() <= index)
        return 0;
    return fields[index].toLongLong() * qint64(::sysconf(_SC_PAGESIZE));
}

// The processor time (user and system) the process has used, in milliseconds; -1 when unknown.
qint64 processorMilliseconds(pid_t pid) {
    const QByteArray stat = procFile("/proc/" + QByteArray::number(pid) + "/stat");
    // The command's name is in parentheses and may hold blanks: the fields are counted after it.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // Fields 14 and 15 of the whole line (utime, stime) are 12 and 13 after the name.
    if (fields.size() < 13)
        return -1;
    const qint64 ticks = fields[11].toLongLong() + fields[12].toLongLong();
    return ticks * 1000 / qint64(::sysconf(_SC_CLK_TCK));
}

qint64 milliseconds(const timeval& time) {
    return qint64(time.tv_sec) * 1000 + time.tv_usec / 1000;
}

void writeAll(int fd, const char* data, qsizetype size) {
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            _exit(1);
        done += n;
    }
}

// What a reader sends after its resident size at the start: a status (0, or the number of the engine
// error it raised with its text), then the tables, streamed as they are written so that the tables are
// not held a second time.
void send(long error, const QString& description, const QVector<SourceTable>& tables) {
    QFile out;
    if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly))
        _exit(1);
    QDataStream stream(&out);
    stream << qint64(error) << description << qint32(tables.size());
    for (const SourceTable& table : tables) {
        stream << table.name << qint32(table.fields.size());
        for (const CDaoFieldInfo& field : table.fields)
            stream << field.m_strName << qint32(field.m_nType) << qint32(field.m_lSize);
        stream << qint32(table.rows.size());
        for (const SourceTable::Row& row : table.rows) {
            stream << qint32(row.size());
            for (const std::optional<QByteArray>& value : row) {
                stream << bool(value);
                if (value)
                    stream << *value;
            }
        }
    }
    if (stream.status() != QDataStream::Ok || !out.flush())
        _exit(1);
}

enum class Waited { Done, TimedOut, OutOfTime, OutOfMemory, Cancelled };

// Reads what the reader sends until it closes the pipe, watching its processor time and resident
// memory, by the clock at most `limits.wallSeconds` long, and asking the watcher between the waits
// whether to go on.
Waited readAll(int fd, pid_t child, QByteArray& data, const ReadLimits& limits, qint64& grown) {
    const ReadWatcher watcher = installedWatcher();
    const QByteArray pid = QByteArray::number(child);
    QElapsedTimer clock;
    clock.start();
    char buffer[65536];
    qint64 residentAtStart = 0;
    for (;;) {
        if (watcher && !watcher())
            return Waited::Cancelled;
        const qint64 left = qint64(limits.wallSeconds) * 1000 - clock.elapsed();
        if (left <= 0)
            return Waited::TimedOut;
        if (processorMilliseconds(child) > qint64(limits.seconds) * 1000)
            return Waited::OutOfTime;
        // The reader's first bytes give its resident size before it began to read.
        if (residentAtStart == 0 && data.size() >= qsizetype(sizeof residentAtStart))
            std::memcpy(&residentAtStart, data.constData(), sizeof residentAtStart);
        if (residentAtStart > 0) {
            grown = std::max(grown, processMemory(pid, 1) - residentAtStart);
            if (grown > limits.memoryBytes)
                return Waited::OutOfMemory;
        }
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(std::min<qint64>(left, kWatchMilliseconds)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Waited::Done; // the reader's end tells the rest
        if (ready == 0)
            continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Waited::Done;
        data.append(buffer, n);
    }
}

// Starts the reader program with its arguments, its standard output the pipe's end `out`, its standard
// input and error /dev/null (the libraries' own complaints about a damaged file are not for the
// user's terminal); -1 when it cannot be started.
pid_t startReader(const QList<QByteArray>& arguments, int out) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // No signal blocked or ignored here carries over into the reader.
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXCPU);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv;
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    pid_t child = -1;
    const int result = ::posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return result == 0 ? child : -1;
}

QVector<SourceTable> readTables(QDataStream& in) {
    qint32 tableCount = 0;
    in >> tableCount;
    QVector<SourceTable> tables;
    for (qint32 t = 0; t < tableCount && in.status() == QDataStream::Ok; ++t) {
        SourceTable table;
        qint32 fieldCount = 0;
        in >> table.name >> fieldCount;
        for (qint32 f = 0; f < fieldCount && in.status() == QDataStream::Ok; ++f) {
            CDaoFieldInfo field;
            qint32 type = 0;
            qint32 size = 0;
            in >> field.m_strName >> type >> size;
            field.m_nType = short(type);
            field.m_lSize = size;
            field.m_lAttributes = 0;
            table.fields << field;
        }
        qint32 rowCount = 0;
        in >> rowCount;
        for (qint32 r = 0; r < rowCount && in.status() == QDataStream::Ok; ++r) {
            qint32 valueCount = 0;
            in >> valueCount;
            SourceTable::Row row;
            for (qint32 v = 0; v < valueCount && in.status() == QDataStream::Ok; ++v) {
                bool has = false;
                in >> has;
                if (!has) {
                    row << std::nullopt;
                    continue;
                }
                QByteArray value;
                in >> value;
                row << value;
            }
            table.rows << row;
        }
        tables << table;
    }
    return tables;
}

} // namespace

ReadLimits ReadLimitsFor(qint64 bytes) {
    bytes = std::max<qint64>(bytes, 0);
    const qint64 megabytes = (bytes + kMegabyte - 1) / kMegabyte;
    const int seconds = int(std::min<qint64>(5 + 2 * megabytes, 24 * 3600));
    return ReadLimits{seconds, 60 + 10 * seconds, 256 * kMegabyte + 16 * bytes};
}

ScopedReadWatcher::ScopedReadWatcher(ReadWatcher watcher) : m_previous(std::move(installedWatcher())) {
    installedWatcher() = std::move(watcher);
}

ScopedReadWatcher::~ScopedReadWatcher() {
    installedWatcher() = std::move(m_previous);
}

void SetReaderProgram(const QString& program) {
    readerProgram() = program;
}

QString ReaderProgram() {
    return readerProgram().isEmpty() ? QStringLiteral("/proc/self/exe") : readerProgram();
}

bool IsReaderCall(int argc, char** argv) {
    return argc >= 2 && std::strcmp(argv[1], kReaderArgument) == 0;
}

QVector<SourceTable> IsolatedRead(const QString& path, const QString& reader) {
    return IsolatedRead(path, reader, ReadLimitsFor(QFileInfo(path).size()));
}

QVector<SourceTable> IsolatedRead(const QString& path, const QString& reader, const ReadLimits& limits) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        CDaoException::Throw(ErrCannotOpen, path);
    const QList<QByteArray> arguments{QFile::encodeName(ReaderProgram()),
                                      kReaderArgument,
                                      reader.toUtf8(),
                                      QFile::encodeName(path),
                                      QByteArray::number(limits.seconds),
                                      QByteArray::number(limits.memoryBytes),
                                      outsideReadsHeld() ? "1" : "0"};
    const pid_t child = startReader(arguments, fds[1]);
    ::close(fds[1]);
    if (child < 0) {
        ::close(fds[0]);
        CDaoException::Throw(ErrCannotOpen, path);
    }
    QByteArray data;
    // The most the reader's resident memory was seen to grow by. (The resource usage that wait4 gives
    // does not tell: its peak includes this process's own, which the reader began as.)
    qint64 grown = 0;
    const Waited waited = readAll(fds[0], child, data, limits, grown);
    ::close(fds[0]);
    if (waited != Waited::Done)
        ::kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const QString megabytes = QString::number(limits.memoryBytes / kMegabyte);
    switch (waited) {
    case Waited::Cancelled:
        CDaoException::Throw(ErrCancelled, path);
    case Waited::TimedOut:
        CDaoException::Throw(ErrReadTimeLimit, path, QString::number(limits.wallSeconds));
    case Waited::OutOfTime:
        CDaoException::Throw(ErrReadTimeLimit, path, QString::number(limits.seconds));
    case Waited::OutOfMemory:
        CDaoException::Throw(ErrReadMemoryLimit, path, megabytes);
    case Waited::Done:
        break;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // The reader's own processor limit ends it with SIGXCPU where the watch above came too late.
        const qint64 used = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
        if ((WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) || used >= qint64(limits.seconds) * 1000)
            CDaoException::Throw(ErrReadTimeLimit, path, QString::number(limits.seconds));
        // Where the parser could not tell that its memory ran out (a library that aborts, or one that
        // goes on with a null pointer), its resident memory shows that it grew to the limit.
        if ((WIFEXITED(status) && WEXITSTATUS(status) == kExitNoMemory) || grown >= limits.memoryBytes / 2)
            CDaoException::Throw(ErrReadMemoryLimit, path, megabytes);
        CDaoException::Throw(ErrExternalFormat, path);
    }

    QDataStream in(data);
    qint64 error = 0;
    QString description;
    in.skipRawData(int(sizeof(qint64))); // the reader's resident size at its start
    in >> error >> description;
    if (in.status() != QDataStream::Ok)
        CDaoException::Throw(ErrExternalFormat, path);
    if (error != 0)
        throw CDaoException(long(error), description);
    const QVector<SourceTable> tables = readTables(in);
    if (in.status() != QDataStream::Ok)
        CDaoException::Throw(ErrExternalFormat, path);
    return tables;
}

int RunReader(int argc, char** argv, const QHash<QString, OutsideReader>& extra) {
    if (!IsReaderCall(argc, argv) || argc != 7)
        return 2;
    const QString reader = QString::fromUtf8(argv[2]);
    const QString path = QFile::decodeName(argv[3]);
    const qint64 seconds = std::strtoll(argv[4], nullptr, 10);
    const qint64 memoryBytes = std::strtoll(argv[5], nullptr, 10);
    const bool held = std::strcmp(argv[6], "1") == 0;

    const qint64 residentAtStart = processMemory("self", 1);
    writeAll(STDOUT_FILENO, reinterpret_cast<const char*>(&residentAtStart), sizeof residentAtStart);
    // The waiting side watches time and memory; the reader's own limits stop it also where that watch
    // comes late. AddressSanitizer reserves its address space at the start, so there a limit of the
    // address space would never bite and only the watch counts.
    if (seconds > 0) {
        const rlimit processor{rlim_t(seconds), rlim_t(seconds + 2)};
        ::setrlimit(RLIMIT_CPU, &processor);
    }
    rlimit space{};
    const qint64 spaceNow = processMemory("self", 0);
    if (!kAddressSanitizer && spaceNow > 0 && memoryBytes > 0 && ::getrlimit(RLIMIT_AS, &space) == 0) {
        rlim_t wanted = rlim_t(spaceNow + memoryBytes);
        if (space.rlim_max != RLIM_INFINITY && wanted > space.rlim_max)
            wanted = space.rlim_max;
        space.rlim_cur = wanted;
        ::setrlimit(RLIMIT_AS, &space);
    }
    if (held) {
        for (;;)
            ::pause();
    }

    OutsideReader read = extra.value(reader);
    if (!read && reader == QLatin1String("access"))
        read = ReadAccessTables;
    if (!read && reader == QLatin1String("excel"))
        read = ReadExcelTables;
    if (!read)
        _exit(1);
    try {
        const QVector<SourceTable> tables = read(path);
        send(0, {}, tables);
    } catch (const CDaoException& e) {
        send(e.GetErrorCode(), e.GetDescription(), {});
    } catch (const std::bad_alloc&) {
        _exit(kExitNoMemory);
    } catch (...) {
        _exit(1);
    }
    // Straight out: the tables need no freeing, and nothing of the program's end is for a reader.
    _exit(0);
}

} // namespace dao
