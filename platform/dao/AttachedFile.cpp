#include "platform/dao/AttachedFile.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoBackend.h"
#include "platform/dao/DaoFaultHook.h"
#include "platform/dao/FileForm.h"
#include "platform/dao/SqlCipherBackend.h"
#include "platform/dao/SqlCipherCriteria.h"
#include "platform/dao/SqlCipherStatement.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <memory>
#include <optional>
#include <sqlite3.h>

namespace dao {
namespace {

// The schema name the second file has on the connection.
constexpr const char* kSchema = "beigefuegt";

QByteArray qualified(const QString& table) {
    return QByteArray(kSchema) + '.' + sqlName(table);
}

// A statement on the attached file fails because of that file (a damaged page, its journal that cannot be
// written): its errors name it, not the database it is attached to.
class AttachedStatement : public SqlCipherStatement {
public:
    AttachedStatement(SqlCipherBackend& backend, const QString& path, const QByteArray& sql, bool reuse = false)
        : SqlCipherStatement(backend, sql, reuse, path) {}
};

SqlCipherBackend& ownBackend(CDaoDatabase& database) {
    auto* backend = dynamic_cast<SqlCipherBackend*>(database.backend().get());
    if (!backend || backend->isReadOnly())
        CDaoException::Throw(ErrReadOnly, database.GetName());
    return *backend;
}

void run(SqlCipherBackend& backend, const char* sql) {
    const int rc = sqlite3_exec(backend.handle(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        backend.fail(rc);
}

// Attaches the file, outside a transaction, and checks that it is one of ours; its format number.
qint64 attach(SqlCipherBackend& backend, const QString& path, bool plain, const QString& password) {
    backend.attach(path, kSchema, plain ? QString() : password);
    AttachedStatement probe(
        backend, path, QByteArray("SELECT count(*) FROM ") + kSchema + ".sqlite_master WHERE name = '__dao_field'");
    const bool known = probe.step() && probe.text(0).toInt() == 1;
    if (!known)
        CDaoException::Throw(ErrUnrecognizedFormat, path);
    AttachedStatement form(backend, path, QByteArray("PRAGMA ") + kSchema + ".user_version");
    return form.step() ? form.text(0).toLongLong() : 0;
}

} // namespace

AttachedFile::AttachedFile(CDaoDatabase& database, const QString& path, const QString& connect)
    : m_database(database), m_path(path) {
    SqlCipherBackend& backend = ownBackend(database);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        CDaoException::Throw(ErrFileNotFound, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        CDaoException::Throw(ErrCannotOpen, path);
    const bool plain = file.read(16) == QByteArray("SQLite format 3\0", 16);
    file.close();
    const QString password = passwordOf(connect);
    // As at an open: a file that must have a key is never taken in its plain form, and a keyed one not
    // without its key.
    if (plain && !password.isEmpty())
        CDaoException::Throw(ErrNotKeyed, path);
    if (!plain && password.isEmpty())
        CDaoException::Throw(ErrWrongPassword, path);

    // SQLite attaches only outside a transaction. The open has not worked yet, so its transaction is ended
    // and begun again with both files in it; the database's Close then commits both.
    run(backend, "COMMIT");
    try {
        if (attach(backend, path, plain, password) != FileForm::CurrentForm) {
            // A book of an earlier form is brought to the current one by an open of its own, so that the
            // writes here keep its seek keys as the engine's own writes do.
            backend.detach(kSchema);
            SqlCipherBackend(path, !plain, false, false, password).commit();
            m_current = attach(backend, path, plain, password) == FileForm::CurrentForm;
        }
        AttachedStatement seeks(
            backend, path, QByteArray("SELECT count(*) FROM ") + kSchema + ".sqlite_master WHERE name = '__dao_seek'");
        m_hasSeekIndexes = seeks.step() && seeks.text(0).toInt() == 1;
    } catch (const CDaoException& error) {
        backend.detach(kSchema);
        backend.beginAgain();
        // A wrong key shows as a file that is not a database, and so does a damaged schema page.
        if (error.GetErrorCode() == ErrDamaged && !plain && !SqlCipherBackend::keyOpensFirstPage(path, password))
            CDaoException::Throw(ErrWrongPassword, path);
        throw;
    }
    backend.beginAgain();
}

QList<QStringList> AttachedFile::readRows(const QString& table, const QStringList& columns) {
    SqlCipherBackend& backend = ownBackend(m_database);
    QByteArray sql = "SELECT __seq";
    for (const QString& column : columns)
        sql += ", " + sqlName(column);
    AttachedStatement select(backend, m_path, sql + " FROM " + qualified(table) + " ORDER BY __seq");
    QList<QStringList> rows;
    QList<qint64>& numbers = m_rowNumbers[table];
    numbers.clear();
    while (select.step()) {
        numbers << select.integer(0);
        QStringList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << select.text(i + 1);
        rows << row;
    }
    return rows;
}

void AttachedFile::updateRow(const QString& table, int position, const QStringList& columns,
                             const QStringList& values) {
    SqlCipherBackend& backend = ownBackend(m_database);
    checkWriteFault(m_path);
    // Only a file that could not be written is left in an earlier form.
    if (!m_current)
        CDaoException::Throw(ErrReadOnly, m_path);
    // The connection runs no triggers, so the keys of the seek indexes are written with their fields, from
    // the expression the file's triggers use.
    auto keys = m_seekKeys.constFind(table);
    if (keys == m_seekKeys.constEnd()) {
        QList<SeekKey> found;
        if (m_hasSeekIndexes) {
            AttachedStatement seeks(backend, m_path,
                                    QByteArray("SELECT field, kind, hidden FROM ") + kSchema +
                                        ".__dao_seek WHERE tbl = ?1 AND hidden IS NOT NULL ORDER BY rowid");
            seeks.bind(1, table);
            while (seeks.step())
                found.append({seeks.text(0), seeks.text(2),
                              seeks.text(1).toInt() == SeekIndex::Folded ? SeekIndex::Folded : SeekIndex::DateKey});
        }
        keys = m_seekKeys.insert(table, found);
    }
    QByteArray sets;
    QVariantList bound;
    for (int i = 0; i < columns.size(); ++i) {
        sets += (sets.isEmpty() ? "" : ", ") + sqlName(columns[i]) + " = ?" + QByteArray::number(bound.size() + 2);
        const QVariant value = values.value(i);
        bound << value;
        for (const SeekKey& key : *keys) {
            if (key.field == columns[i]) {
                sets += ", " + sqlName(key.column) + " = ?" + QByteArray::number(bound.size() + 2);
                bound << SqlCipherCriteria::builtinKeyOf(key.kind, value).value_or(QVariant());
            }
        }
    }
    if (sets.isEmpty())
        return;
    AttachedStatement update(backend, m_path, "UPDATE " + qualified(table) + " SET " + sets + " WHERE __seq = ?1",
                             true);
    // Rows are addressed by the number they were read under: another tool may have left a gap or a row
    // without its number, and only the book's own open numbers them again.
    const QList<qint64> numbers = m_rowNumbers.value(table);
    if (position < 0 || position >= numbers.size())
        CDaoException::Throw(ErrNoCurrentRecord);
    update.bind(1, numbers[position]);
    for (int i = 0; i < bound.size(); ++i)
        update.bind(i + 2, bound[i]);
    update.step();
    if (sqlite3_changes(backend.handle()) != 1)
        CDaoException::Throw(ErrNoCurrentRecord);
}

} // namespace dao
