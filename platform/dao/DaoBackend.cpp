#include "platform/dao/DaoBackend.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoCriteria.h"
#include "platform/dao/FreeXlBackend.h"
#include "platform/dao/MdbBackend.h"
#include "platform/dao/SqlCipherBackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace dao {

namespace {

// The password of a connect text ";PWD=..." (any case); empty for none.
QString passwordOf(const QString& connect) {
    const int at = connect.indexOf(QLatin1String("PWD="), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    return connect.mid(at + 4);
}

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
    return std::make_unique<FreeXlBackend>(file);
}

} // namespace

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

    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return std::make_unique<SqlCipherBackend>(path, false, exclusive, readOnly, passwordOf(connect));
    if (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB")
        return std::make_unique<MdbBackend>(path);
    // A keyed file is whole pages of random-looking bytes; anything else is not one of ours.
    if (size < 512 || size % 512 != 0)
        CDaoException::Throw(ErrUnrecognizedFormat, path);
    return std::make_unique<SqlCipherBackend>(path, true, exclusive, readOnly, passwordOf(connect));
}

void createDatabaseFile(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || info.fileName().isEmpty() || !info.absoluteDir().exists())
        CDaoException::Throw(ErrInvalidPath, path);
    if (info.exists())
        CDaoException::Throw(ErrDatabaseExists, path);
    SqlCipherBackend::createFile(path);
}

} // namespace dao
