#include "platform/dao/IsolatedRead.h"

#include "platform/dao/CDaoException.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QIODevice>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dao {

namespace {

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

[[noreturn]] void runChild(int fd, const std::function<QVector<SourceTable>()>& read) {
    // The libraries' own complaints about a damaged file are not for the user's terminal.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0)
        ::dup2(null, STDERR_FILENO);
    QByteArray data;
    try {
        data = serialize(0, {}, read());
    } catch (const CDaoException& e) {
        data = serialize(e.GetErrorCode(), e.GetDescription(), {});
    } catch (...) {
        _exit(1);
    }
    _exit(writeAll(fd, data) ? 0 : 1);
}

// Reads what the child sends until it closes the pipe, at most `seconds` long; false on a timeout.
bool readAll(int fd, QByteArray& data, int seconds) {
    QElapsedTimer clock;
    clock.start();
    char buffer[65536];
    for (;;) {
        const qint64 left = qint64(seconds) * 1000 - clock.elapsed();
        if (left <= 0)
            return false;
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(std::min<qint64>(left, 1000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true;
        data.append(buffer, n);
    }
}

} // namespace

QVector<SourceTable> IsolatedRead(const QString& path, const std::function<QVector<SourceTable>()>& read, int seconds) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        CDaoException::Throw(ErrCannotOpen, path);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        CDaoException::Throw(ErrCannotOpen, path);
    }
    if (child == 0) {
        ::close(fds[0]);
        runChild(fds[1], read);
    }
    ::close(fds[1]);
    QByteArray data;
    const bool finished = readAll(fds[0], data, seconds);
    ::close(fds[0]);
    if (!finished)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        CDaoException::Throw(ErrExternalFormat, path);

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
