#include "platform/dao/IsolatedRead.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoFaultHook.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dao {

namespace {

constexpr qint64 kMegabyte = qint64(1) << 20;
// The exit status of a child whose memory ran out where it could tell.
constexpr int kExitNoMemory = 3;
constexpr int kWatchMilliseconds = 50;

ReadWatcher& installedWatcher() {
    static ReadWatcher watcher;
    return watcher;
}

// Field `index` of /proc/self/statm (0 the address space, 1 the resident set) in bytes; 0 when unknown.
// Read with plain system calls, as the child does it right after the fork.
qint64 processMemory(int index) {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[256];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    text[n] = '\0';
    const char* at = text;
    char* end = nullptr;
    unsigned long long pages = 0;
    for (int i = 0; i <= index; ++i) {
        pages = std::strtoull(at, &end, 10);
        if (end == at)
            return 0;
        at = end;
    }
    return qint64(pages) * qint64(::sysconf(_SC_PAGESIZE));
}

// The child's address space may grow by `bytes` beyond what the fork gave it.
void limitMemory(qint64 bytes) {
    const qint64 now = processMemory(0);
    rlimit limit{};
    if (now <= 0 || bytes <= 0 || ::getrlimit(RLIMIT_AS, &limit) != 0)
        return;
    rlim_t wanted = rlim_t(now + bytes);
    if (limit.rlim_max != RLIM_INFINITY && wanted > limit.rlim_max)
        wanted = limit.rlim_max;
    limit.rlim_cur = wanted;
    ::setrlimit(RLIMIT_AS, &limit);
}

// What the child sends: a status (0, or the number of the engine error it raised with its text), then
// the tables.
QByteArray serialize(long error, const QString& description, const QVector<SourceTable>& tables) {
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << qint64(error) << description << qint32(tables.size());
    for (const SourceTable& table : tables) {
        out << table.name << qint32(table.fields.size());
        for (const CDaoFieldInfo& field : table.fields)
            out << field.m_strName << qint32(field.m_nType) << qint32(field.m_lSize);
        out << qint32(table.rows.size());
        for (const SourceTable::Row& row : table.rows) {
            out << qint32(row.size());
            for (const std::optional<QByteArray>& value : row) {
                out << bool(value);
                if (value)
                    out << *value;
            }
        }
    }
    return data;
}

bool writeAll(int fd, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

[[noreturn]] void runChild(int fd, const std::function<QVector<SourceTable>()>& read, qint64 memoryBytes) {
    // The libraries' own complaints about a damaged file are not for the user's terminal.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0)
        ::dup2(null, STDERR_FILENO);
    limitMemory(memoryBytes);
    if (outsideReadsHeld()) {
        for (;;)
            ::pause();
    }
    QByteArray data;
    try {
        data = serialize(0, {}, read());
    } catch (const CDaoException& e) {
        data = serialize(e.GetErrorCode(), e.GetDescription(), {});
    } catch (const std::bad_alloc&) {
        _exit(kExitNoMemory);
    } catch (...) {
        _exit(1);
    }
    _exit(writeAll(fd, data) ? 0 : 1);
}

enum class Waited { Done, TimedOut, Cancelled };

// Reads what the child sends until it closes the pipe, at most `seconds` long, asking the watcher
// between the waits whether to go on.
Waited readAll(int fd, QByteArray& data, int seconds) {
    const ReadWatcher watcher = installedWatcher();
    QElapsedTimer clock;
    clock.start();
    char buffer[65536];
    for (;;) {
        if (watcher && !watcher())
            return Waited::Cancelled;
        const qint64 left = qint64(seconds) * 1000 - clock.elapsed();
        if (left <= 0)
            return Waited::TimedOut;
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(std::min<qint64>(left, kWatchMilliseconds)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Waited::Done; // the child's end tells the rest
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

} // namespace

ReadLimits ReadLimitsFor(qint64 bytes) {
    const qint64 megabytes = (std::max<qint64>(bytes, 0) + kMegabyte - 1) / kMegabyte;
    return ReadLimits{int(std::min<qint64>(5 + 2 * megabytes, 24 * 3600)), 256 * kMegabyte};
}

ScopedReadWatcher::ScopedReadWatcher(ReadWatcher watcher) : m_previous(std::move(installedWatcher())) {
    installedWatcher() = std::move(watcher);
}

ScopedReadWatcher::~ScopedReadWatcher() {
    installedWatcher() = std::move(m_previous);
}

QVector<SourceTable> IsolatedRead(const QString& path, const std::function<QVector<SourceTable>()>& read) {
    return IsolatedRead(path, read, ReadLimitsFor(QFileInfo(path).size()));
}

QVector<SourceTable> IsolatedRead(const QString& path, const std::function<QVector<SourceTable>()>& read,
                                  const ReadLimits& limits) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        CDaoException::Throw(ErrCannotOpen, path);
    const qint64 residentAtStart = processMemory(1);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        CDaoException::Throw(ErrCannotOpen, path);
    }
    if (child == 0) {
        ::close(fds[0]);
        runChild(fds[1], read, limits.memoryBytes);
    }
    ::close(fds[1]);
    QByteArray data;
    const Waited waited = readAll(fds[0], data, limits.seconds);
    ::close(fds[0]);
    if (waited != Waited::Done)
        ::kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (waited == Waited::Cancelled)
        CDaoException::Throw(ErrCancelled, path);
    if (waited == Waited::TimedOut)
        CDaoException::Throw(ErrReadTimeLimit, path, QString::number(limits.seconds));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // Where the parser could not tell that its memory ran out (a library that aborts, or one that
        // goes on with a null pointer), its resident memory shows that it grew to the limit.
        const qint64 grown = qint64(usage.ru_maxrss) * 1024 - residentAtStart;
        if ((WIFEXITED(status) && WEXITSTATUS(status) == kExitNoMemory) || grown >= limits.memoryBytes / 2)
            CDaoException::Throw(ErrReadMemoryLimit, path, QString::number(limits.memoryBytes / kMegabyte));
        CDaoException::Throw(ErrExternalFormat, path);
    }

    QDataStream in(data);
    qint64 error = 0;
    QString description;
    qint32 tableCount = 0;
    in >> error >> description >> tableCount;
    if (in.status() != QDataStream::Ok)
        CDaoException::Throw(ErrExternalFormat, path);
    if (error != 0)
        throw CDaoException(long(error), description);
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
    if (in.status() != QDataStream::Ok)
        CDaoException::Throw(ErrExternalFormat, path);
    return tables;
}

} // namespace dao
