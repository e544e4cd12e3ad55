#include "platform/dao/DaoBackend.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoCriteria.h"
#include "platform/dao/ExcelBackend.h"
#include "platform/dao/MdbBackend.h"
#include "platform/dao/SqlCipherBackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace dao {

namespace {

// Walks rows `from` to `end` - 1 and calls `found` with the position of each that matches, until it
// returns false.
template <typename Found>
void walkMatches(Backend& backend, const TableSchema& table, const DaoCriteria& criteria, int from, int end,
                 Found found) {
    const std::unique_ptr<RowCursor> cursor = backend.openCursor(table);
    const auto value = [&cursor](int field) { return cursor->value(field); };
    for (int row = std::max(from, 0); row < end; ++row) {
        if (!cursor->seek(row))
            break;
        if (criteria.matches(value) && !found(row))
            return;
    }
}

// An Excel workbook: the connect text "Excel 8.0;DATABASE=" names the file (the database name may be empty).
std::unique_ptr<Backend> openWorkbook(const QString& path, const QString& connect) {
    const int at = connect.indexOf(QLatin1String("DATABASE="), 0, Qt::CaseInsensitive);
    const QString file = at >= 0 ? connect.mid(at + 9) : path;
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists() || info.isDir())
        CDaoException::Throw(ErrFileNotFound, file);
    return std::make_unique<ExcelBackend>(file);
}

} // namespace

QString passwordOf(const QString& connect) {
    const int at = connect.indexOf(QLatin1String("PWD="), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    return connect.mid(at + 4);
}

int Backend::findRow(const TableSchema& table, const DaoCriteria& criteria, int from, int end, int skip) {
    int result = -1;
    walkMatches(*this, table, criteria, from, end, [&](int row) {
        if (skip-- > 0)
            return true;
        result = row;
        return false;
    });
    return result;
}

int Backend::countRows(const TableSchema& table, const DaoCriteria& criteria, int end) {
    int count = 0;
    walkMatches(*this, table, criteria, 0, end, [&](int) {
        ++count;
        return true;
    });
    return count;
}

std::unique_ptr<Backend> openBackend(const QString& path, bool exclusive, bool readOnly, const QString& connect) {
    if (connect.startsWith(QLatin1String("Excel"), Qt::CaseInsensitive))
        return openWorkbook(path, connect);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        CDaoException::Throw(ErrFileNotFound, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        CDaoException::Throw(ErrCannotOpen, path);
    const QByteArray head = file.read(32);
    const qint64 size = file.size();
    file.close();

    const QString password = passwordOf(connect);
    if (head.startsWith(QByteArray("SQLite format 3\0", 16))) {
        // A file that must have a key is never taken in its plain form: a plain copy put in its place
        // would otherwise be read and written as if it were the book.
        if (!password.isEmpty())
            CDaoException::Throw(ErrNotKeyed, path);
        return std::make_unique<SqlCipherBackend>(path, false, exclusive, readOnly, password);
    }
    if (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB")
        return std::make_unique<MdbBackend>(path);
    // A keyed file is whole pages of random-looking bytes; anything else is not one of ours.
    if (size < 512 || size % 512 != 0)
        CDaoException::Throw(ErrUnrecognizedFormat, path);
    return std::make_unique<SqlCipherBackend>(path, true, exclusive, readOnly, password);
}

QString createDatabaseFile(const QString& path, const QString& locale) {
    const QFileInfo info(path);
    if (path.isEmpty() || info.fileName().isEmpty() || !info.absoluteDir().exists())
        CDaoException::Throw(ErrInvalidPath, path);
    if (info.exists())
        CDaoException::Throw(ErrDatabaseExists, path);
    const QString temporary = temporaryPathOf(path);
    // What a creation that was ended half-way left behind is no file of anyone's.
    QFile::remove(temporary);
    SqlCipherBackend::createFile(temporary, passwordOf(locale));
    return temporary;
}

QString temporaryPathOf(const QString& path) {
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".anlegen");
}

void moveIntoPlace(const QString& temporary, const QString& path) {
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(path);
    const auto fail = [&](long error) {
        ::unlink(from.constData());
        CDaoException::Throw(error, path);
    };
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(ErrCannotOpen);
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced)
        fail(ErrIoError);
    // The name is taken only when nobody else has made a file of that name in the meantime.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST)
            fail(ErrDatabaseExists);
        if (errno != EINVAL && errno != ENOSYS)
            fail(ErrCannotOpen);
        // A file system without that kind of rename: a second name, then the first one goes.
        if (::link(from.constData(), to.constData()) != 0)
            fail(errno == EEXIST ? ErrDatabaseExists : ErrCannotOpen);
        ::unlink(from.constData());
    }
    // The new name itself must survive a power failure: the folder is synced too.
    const int dir =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace dao
