/*
 * Wraps one SQLite prepared statement for a block: the constructor prepares it or takes one the
 * back end kept, bind and step drive it, the column readers read the current row, and the
 * destructor keeps or finalizes it. Error codes go to failed, which reports them through the back
 * end, naming failingPath when given.
 */
#include "platform/dao/SqlCipherStatement.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/SqlCipherBackend.h"

#include <sqlite3.h>

namespace dao {

QByteArray sqlName(const QString& name) {
    QByteArray utf8 = name.toUtf8();
    // Doubling each double quote keeps it inside the name, so a"b becomes "a""b"; sqlText does the
    // same with single quotes.
    utf8.replace('"', "\"\"");
    return '"' + utf8 + '"';
}

QByteArray sqlText(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    utf8.replace('\'', "''");
    return '\'' + utf8 + '\'';
}

SqlCipherStatement::SqlCipherStatement(const SqlCipherBackend& backend, const QByteArray& sql, bool reuse,
                                       const QString& failingPath)
    : m_backend(backend), m_sql(reuse ? sql : QByteArray()), m_failingPath(failingPath) {
    if (!backend.handle())
        CDaoException::Throw(ErrObjectClosed);
    if (reuse)
        m_stmt = backend.takeStatement(sql);
    if (m_stmt)
        return;
    const int rc = sqlite3_prepare_v2(backend.handle(), sql.constData(), int(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        failed(rc);
}

SqlCipherStatement::~SqlCipherStatement() {
    if (!m_sql.isEmpty() && m_stmt && m_backend.handle()) {
        // Reset and cleared bindings let the next user start with no row position or parameter
        // left over; once the connection is closed the statement is finalized instead.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_backend.keepStatement(m_sql, m_stmt);
    } else {
        sqlite3_finalize(m_stmt);
    }
}

void SqlCipherStatement::failed(int rc) const {
    if (m_failingPath.isEmpty())
        m_backend.fail(rc);
    m_backend.failFor(rc, m_failingPath);
}

void SqlCipherStatement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else if (value.typeId() == QMetaType::QString) {
        const QByteArray utf8 = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, since utf8 is freed at the end of this
        // block.
        rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    } else if (value.typeId() == QMetaType::Double) {
        rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
    } else {
        rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
    }
    if (rc != SQLITE_OK)
        failed(rc);
}

void SqlCipherStatement::bind(int index, qint64 value) {
    const int rc = sqlite3_bind_int64(m_stmt, index, value);
    if (rc != SQLITE_OK)
        failed(rc);
}

bool SqlCipherStatement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    failed(rc);
}

void SqlCipherStatement::run() {
    while (step()) {
    }
}

qint64 SqlCipherStatement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

bool SqlCipherStatement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString SqlCipherStatement::text(int column) const {
    // The text is fetched before its byte count, the order SQLite needs for the count to describe
    // that text.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                             sqlite3_column_bytes(m_stmt, column));
}

} // namespace dao
