#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace dao {

class SqlCipherBackend;

// `name` quoted as an SQL name.
QByteArray sqlName(const QString& name);
// `text` as an SQL string literal.
QByteArray sqlText(const QString& text);

// Owns one prepared statement on a back end's connection for the length of a block. SQLite's failures
// become the engine's errors naming the back end's file, or `failingPath` when the statement concerns
// another file on the connection (an attached one).
class SqlCipherStatement {
public:
    // With `reuse` the statement comes from the back end's kept ones and goes back to them.
    SqlCipherStatement(const SqlCipherBackend& backend, const QByteArray& sql, bool reuse = false,
                       const QString& failingPath = {});
    ~SqlCipherStatement();
    SqlCipherStatement(const SqlCipherStatement&) = delete;
    SqlCipherStatement& operator=(const SqlCipherStatement&) = delete;

    // Null, a text, a real or else a whole number.
    void bind(int index, const QVariant& value);
    void bind(int index, qint64 value);
    // Steps once: true for a row, false when done.
    bool step();
    void run();
    qint64 integer(int column) const;
    bool isNull(int column) const;
    QString text(int column) const;

private:
    [[noreturn]] void failed(int rc) const;

    const SqlCipherBackend& m_backend;
    const QByteArray m_sql; // the text under which it is kept; empty when it is not
    const QString m_failingPath;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace dao
