#include "platform/dao/FileForm.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/SqlCipherBackend.h"
#include "platform/dao/SqlCipherCriteria.h"
#include "platform/dao/SqlCipherStatement.h"

#include <QHash>
#include <QList>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace dao {

namespace {

using Statement = SqlCipherStatement;

// Whether `table` has the column `column`. The name is qualified: SQLite would take a quoted name that
// names no column for a text.
bool hasColumn(sqlite3* db, const QString& table, const QString& column) {
    const QByteArray select =
        "SELECT " + sqlName(table) + "." + sqlName(column) + " FROM " + sqlName(table) + " LIMIT 0";
    sqlite3_stmt* probe = nullptr;
    const bool there = sqlite3_prepare_v2(db, select.constData(), -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    return there;
}

QByteArray seekTriggerName(const QString& table, const char* event) {
    return sqlName(QStringLiteral("__dao_seekfill_%1_%2").arg(table, QLatin1String(event)));
}

struct SeekKeyColumn {
    QString field;
    QString column;
    SeekIndex::Kind kind;
};

// The two triggers that keep the hidden key columns of `table`: after every update of a field that has a
// key, every key column gets the key of its field's value, computed from SQLite's own functions; a new
// row is updated so, so that a row written by any SQLite tool keeps its keys right (the engine's own
// connection runs no triggers and writes the keys with the fields). Every connection
// parses the schema when it opens the file, so each key's expression stands in it once. The trigger does
// not watch the key columns, which also keeps its own update from starting it again where triggers
// recurse.
QByteArray seekTriggers(const QString& table, const QList<SeekKeyColumn>& keys) {
    const QByteArray inserted = seekTriggerName(table, "neu");
    const QByteArray updated = seekTriggerName(table, "satz");
    QByteArray sql = "DROP TRIGGER IF EXISTS " + inserted + "; DROP TRIGGER IF EXISTS " + updated + ";";
    if (keys.isEmpty())
        return sql;
    QStringList watched;
    QByteArray sets;
    for (const SeekKeyColumn& key : keys) {
        if (!watched.contains(key.field))
            watched << key.field;
        sets += (sets.isEmpty() ? " SET " : ", ") + sqlName(key.column) + " = " +
                SqlCipherCriteria::builtinKey(key.kind, "NEW." + sqlName(key.field));
    }
    QByteArray fields;
    for (const QString& field : std::as_const(watched))
        fields += (fields.isEmpty() ? "" : ", ") + sqlName(field);
    const QByteArray where = " WHERE __seq = NEW.__seq; END;";
    return sql + " CREATE TRIGGER " + updated + " AFTER UPDATE OF " + fields + " ON " + sqlName(table) +
           " BEGIN UPDATE " + sqlName(table) + sets + where + " CREATE TRIGGER " + inserted + " AFTER INSERT ON " +
           sqlName(table) + " BEGIN UPDATE " + sqlName(table) + " SET " + sqlName(keys.first().field) + " = NEW." +
           sqlName(keys.first().field) + where;
}

// The engine's tables with the hidden sequence column.
QStringList numberedTables(sqlite3* db) {
    QStringList names;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE '\\_\\_%' ESCAPE '\\'"
                           " AND instr(sql, '__seq INTEGER PRIMARY KEY') > 0",
                           -1, &list, nullptr) == SQLITE_OK) {
        while (sqlite3_step(list) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    }
    sqlite3_finalize(list);
    return names;
}

// Runs `sql`, binding `text` to ?1 and `number` to ?2 where given, and hands each row to `row`; SQLite's
// result code.
template <typename Row>
int eachRow(sqlite3* db, const QByteArray& sql, Row row, const QString& text = {}, qint64 number = 0) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    const QByteArray utf8 = text.toUtf8();
    if (rc == SQLITE_OK && sqlite3_bind_parameter_count(stmt) >= 1)
        rc = sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK && sqlite3_bind_parameter_count(stmt) >= 2)
        rc = sqlite3_bind_int64(stmt, 2, number);
    while (rc == SQLITE_OK) {
        const int stepped = sqlite3_step(stmt);
        if (stepped == SQLITE_DONE)
            break;
        rc = stepped == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(db);
        if (rc == SQLITE_OK)
            row(stmt);
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Numbers the rows of `table` 0, 1, 2, ... in their order when they are not; SQLite's result code.
int renumber(sqlite3* db, const QString& table) {
    const QByteArray name = sqlName(table);
    // Each aggregate in a query of its own, so that SQLite answers the ends from the table's key alone.
    qint64 least = 0, most = 0, rows = 0;
    int rc = eachRow(db,
                     "SELECT (SELECT min(__seq) FROM " + name + "), (SELECT max(__seq) FROM " + name +
                         "), (SELECT count(*) FROM " + name + ")",
                     [&](sqlite3_stmt* s) {
                         least = sqlite3_column_int64(s, 0);
                         most = sqlite3_column_int64(s, 1);
                         rows = sqlite3_column_int64(s, 2);
                     });
    if (rc != SQLITE_OK || rows == 0 || (least == 0 && most == rows - 1))
        return rc;
    // First every row out of the way, below every number the table holds and below 0, the order kept; then
    // one by one into place. No number is ever taken twice on the way, whatever numbers another program gave.
    qint64 shift = 0, lowest = 0;
    if (__builtin_sub_overflow(most, std::min<qint64>(least, 0), &shift) || __builtin_add_overflow(shift, 1, &shift) ||
        __builtin_sub_overflow(least, shift, &lowest))
        return SQLITE_RANGE;
    sqlite3_stmt* away = nullptr;
    const QByteArray move = "UPDATE " + name + " SET __seq = __seq - ?1";
    rc = sqlite3_prepare_v2(db, move.constData(), -1, &away, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_int64(away, 1, shift);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(away) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_finalize(away);
    QList<qint64> order;
    if (rc == SQLITE_OK)
        rc = eachRow(db, "SELECT __seq FROM " + name + " ORDER BY __seq",
                     [&](sqlite3_stmt* s) { order << sqlite3_column_int64(s, 0); });
    sqlite3_stmt* place = nullptr;
    const QByteArray update = "UPDATE " + name + " SET __seq = ?1 WHERE __seq = ?2";
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, update.constData(), -1, &place, nullptr);
    for (qsizetype i = 0; rc == SQLITE_OK && i < order.size(); ++i) {
        sqlite3_bind_int64(place, 1, i);
        sqlite3_bind_int64(place, 2, order[i]);
        rc = sqlite3_step(place) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        sqlite3_reset(place);
    }
    sqlite3_finalize(place);
    return rc;
}

// Puts each auto-increment counter of `table` above the whole-number values of its field; SQLite's result
// code.
int raiseCounters(sqlite3* db, const QString& table) {
    QStringList fields;
    QList<qint64> counters;
    int rc = eachRow(
        db,
        "SELECT name, counter FROM __dao_field WHERE tbl = ?1 AND (attributes & " +
            QByteArray::number(dbAutoIncrField) + ") != 0",
        [&](sqlite3_stmt* s) {
            fields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            counters << sqlite3_column_int64(s, 1);
        },
        table);
    for (qsizetype i = 0; rc == SQLITE_OK && i < fields.size(); ++i) {
        std::optional<qint64> highest;
        rc = eachRow(db, "SELECT max(CAST(" + sqlName(fields[i]) + " AS INTEGER)) FROM " + sqlName(table),
                     [&](sqlite3_stmt* s) {
                         if (sqlite3_column_type(s, 0) != SQLITE_NULL)
                             highest = sqlite3_column_int64(s, 0);
                     });
        if (rc != SQLITE_OK || !highest || *highest < counters[i])
            continue;
        const qint64 next = *highest == std::numeric_limits<qint64>::max() ? *highest : *highest + 1;
        sqlite3_stmt* set = nullptr;
        rc = sqlite3_prepare_v2(db, "UPDATE __dao_field SET counter = ?2 WHERE tbl = ?1 AND name = ?3", -1, &set,
                                nullptr);
        const QByteArray tbl = table.toUtf8(), field = fields[i].toUtf8();
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(set, 1, tbl.constData(), int(tbl.size()), SQLITE_STATIC);
            sqlite3_bind_int64(set, 2, next);
            sqlite3_bind_text(set, 3, field.constData(), int(field.size()), SQLITE_STATIC);
            rc = sqlite3_step(set) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        }
        sqlite3_finalize(set);
    }
    return rc;
}

bool hasMarkTable(sqlite3* db) {
    bool there = false;
    eachRow(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '__dao_gap'",
            [&](sqlite3_stmt*) { there = true; });
    return there;
}

} // namespace

QByteArray FileForm::changeMarkTriggers(const QString& table) {
    const QByteArray mark =
        " ON " + sqlName(table) + " BEGIN INSERT OR IGNORE INTO __dao_gap (tbl) VALUES (" + sqlText(table) + "); END;";
    return "CREATE TRIGGER IF NOT EXISTS " + sqlName(QStringLiteral("__dao_gap_") + table) + " AFTER DELETE" + mark +
           " CREATE TRIGGER IF NOT EXISTS " + sqlName(QStringLiteral("__dao_mark_neu_") + table) + " AFTER INSERT" +
           mark + " CREATE TRIGGER IF NOT EXISTS " + sqlName(QStringLiteral("__dao_mark_satz_") + table) +
           " AFTER UPDATE" + mark;
}

QStringList FileForm::tablesToRepair(sqlite3* db, Form form) {
    QStringList tables;
    const bool marks = form == CurrentForm;
    QStringList marked;
    if (marks) {
        eachRow(db, "SELECT tbl FROM __dao_gap", [&](sqlite3_stmt* s) {
            marked << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        });
    }
    for (const QString& name : numberedTables(db)) {
        if (marked.contains(name)) {
            tables << name;
            continue;
        }
        // Each aggregate in a query of its own, so that SQLite answers it from an index alone. A table of the
        // current form that no mark names has its first number looked at (another program's trigger may have
        // been off); one of an earlier form has its rows counted.
        const QByteArray table = sqlName(name);
        const QByteArray sql =
            "SELECT (SELECT min(__seq) FROM " + table + ")" +
            (marks ? QByteArray() : ", (SELECT max(__seq) FROM " + table + "), (SELECT count(*) FROM " + table + ")");
        bool repair = false;
        eachRow(db, sql, [&](sqlite3_stmt* s) {
            repair = sqlite3_column_type(s, 0) != SQLITE_NULL &&
                     (sqlite3_column_int64(s, 0) != 0 ||
                      (!marks && sqlite3_column_int64(s, 1) + 1 != sqlite3_column_int64(s, 2)));
        });
        if (repair)
            tables << name;
    }
    return tables;
}

int FileForm::repairTables(sqlite3* db, const QStringList& tables) {
    int rc = sqlite3_exec(db, "SAVEPOINT dao_repair", nullptr, nullptr, nullptr);
    const bool marks = rc == SQLITE_OK && hasMarkTable(db);
    for (const QString& table : tables) {
        if (rc == SQLITE_OK)
            rc = renumber(db, table);
        if (rc == SQLITE_OK)
            rc = raiseCounters(db, table);
        if (rc == SQLITE_OK && marks) {
            const QByteArray unmark = "DELETE FROM __dao_gap WHERE tbl = " + sqlText(table);
            rc = sqlite3_exec(db, unmark.constData(), nullptr, nullptr, nullptr);
        }
    }
    if (rc == SQLITE_OK)
        return sqlite3_exec(db, "RELEASE dao_repair", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "ROLLBACK TO dao_repair; RELEASE dao_repair", nullptr, nullptr, nullptr);
    return rc;
}

QByteArray FileForm::seekIndexName(const QString& table, qsizetype index) {
    return sqlName(QStringLiteral("__dao_seek_%1_%2").arg(table).arg(index));
}

void FileForm::exec(const char* sql) {
    const int rc = sqlite3_exec(m_backend.handle(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        m_backend.fail(rc);
}

FileForm::Form FileForm::read() {
    qint64 number = 0;
    {
        Statement s(m_backend, "PRAGMA user_version");
        if (s.step())
            number = s.integer(0);
    }
    if (number == CurrentForm || number == DeleteMarks || number == ShortTriggers)
        return Form(number);
    if (number != Unnumbered)
        CDaoException::Throw(ErrUnrecognizedFormat, m_backend.path()); // a later form, or no file of ours
    if (!m_hasSeekIndexes)
        return ExpressionKeys; // nothing told the earlier forms apart
    // The earlier forms differ in the columns of their table of seek indexes.
    Statement s(m_backend, "SELECT instr(sql, 'hidden TEXT') > 0, instr(sql, 'filled INTEGER') > 0 FROM sqlite_master"
                           " WHERE name = '__dao_seek'");
    if (!s.step())
        return ExpressionKeys;
    return s.integer(1) ? LongTriggers : s.integer(0) ? EngineKeys : ExpressionKeys;
}

void FileForm::upgrade(Form from) {
    exec("SAVEPOINT dao_form");
    try {
        Form form = from;
        if (form == Unnumbered || form == ExpressionKeys) {
            upgradeExpressionKeys();
            form = EngineKeys;
        }
        if (form == EngineKeys) {
            upgradeEngineKeys();
            form = LongTriggers;
        }
        if (form == LongTriggers) {
            upgradeLongTriggers();
            form = ShortTriggers;
        }
        if (form == ShortTriggers || form == DeleteMarks)
            upgradeChangeMarks();
        exec("PRAGMA user_version = 6");
        static_assert(CurrentForm == 6, "the format number written above");
        exec("RELEASE dao_form");
    } catch (...) {
        sqlite3_exec(m_backend.handle(), "ROLLBACK TO dao_form; RELEASE dao_form", nullptr, nullptr, nullptr);
        throw;
    }
}

void FileForm::upgradeExpressionKeys() {
    // The keys were indexed as expressions over the engine's own functions, which no other SQLite tool
    // has. Each gets its hidden column in place of the expression; the next step fills it.
    if (!m_hasSeekIndexes)
        return;
    exec("ALTER TABLE __dao_seek ADD COLUMN hidden TEXT");
    struct Seek {
        qint64 rowid;
        QString table;
    };
    QList<Seek> seeks;
    {
        Statement s(m_backend, "SELECT rowid, tbl FROM __dao_seek ORDER BY rowid");
        while (s.step())
            seeks.append({s.integer(0), s.text(1)});
    }
    QHash<QString, qsizetype> counted;
    for (const Seek& seek : std::as_const(seeks)) {
        const qsizetype number = counted[seek.table]++;
        const QString column = QStringLiteral("__seek%1").arg(number);
        QByteArray columns = sqlName(column);
        for (const QString& field : carriedFields(seek.table, number))
            columns += ", " + sqlName(field);
        Statement(m_backend, "DROP INDEX IF EXISTS " + seekIndexName(seek.table, number)).run();
        if (!hasColumn(m_backend.handle(), seek.table, column))
            Statement(m_backend, "ALTER TABLE " + sqlName(seek.table) + " ADD COLUMN " + sqlName(column)).run();
        Statement(m_backend, "CREATE INDEX " + seekIndexName(seek.table, number) + " ON " + sqlName(seek.table) + " (" +
                                 columns + ")")
            .run();
        Statement mark(m_backend, "UPDATE __dao_seek SET hidden = ?1 WHERE rowid = ?2");
        mark.bind(1, column);
        mark.bind(2, seek.rowid);
        mark.run();
    }
}

void FileForm::upgradeEngineKeys() {
    // Only this engine wrote the keys, so another tool's write may have left one behind: all are filled
    // anew, and the file's triggers keep them from now on.
    if (m_hasSeekIndexes) {
        exec("ALTER TABLE __dao_seek ADD COLUMN filled INTEGER");
        rekeySeeks("1");
    }
}

void FileForm::upgradeLongTriggers() {
    // The keys stand; the triggers get the shorter expression of the same keys. Seek indexes that the
    // first builds of this form left in the layout before it (not marked 2) are made anew.
    if (!m_hasSeekIndexes)
        return;
    rekeySeeks("filled IS NOT 2");
    QStringList tables;
    {
        Statement s(m_backend, "SELECT DISTINCT tbl FROM __dao_seek WHERE hidden IS NOT NULL");
        while (s.step())
            tables << s.text(0);
    }
    for (const QString& table : std::as_const(tables))
        writeSeekTriggers(table);
}

void FileForm::upgradeChangeMarks() {
    // From now on every insert, update and delete of another program marks its table. What another program
    // changed before went unmarked (or only its deletes were): every table is numbered anew where its rows
    // are not numbered without a gap, and its counters are put above its values.
    exec("CREATE TABLE IF NOT EXISTS __dao_gap (tbl TEXT PRIMARY KEY)");
    for (const QString& table : m_backend.tableNames())
        exec(changeMarkTriggers(table).constData());
    const int rc = repairTables(m_backend.handle(), numberedTables(m_backend.handle()));
    if (rc != SQLITE_OK)
        m_backend.fail(rc);
}

QStringList FileForm::carriedFields(const QString& table, qsizetype number) {
    QStringList carried;
    Statement info(m_backend, "PRAGMA index_info(" + seekIndexName(table, number) + ")");
    while (info.step()) {
        // An expression has no name; the row number and the key columns are the layout's own.
        if (!info.isNull(2) && info.text(2) != QLatin1String("__seq") &&
            !info.text(2).startsWith(QLatin1String("__seek")))
            carried << info.text(2);
    }
    return carried;
}

void FileForm::rekeySeeks(const char* where) {
    struct Row {
        qint64 rowid;
        QString table;
        QString field;
        SeekIndex::Kind kind;
        QString column;
    };
    QList<Row> rows;
    {
        Statement s(m_backend, QByteArray("SELECT rowid, tbl, field, kind, hidden FROM __dao_seek WHERE ") + where +
                                   " ORDER BY rowid");
        while (s.step()) {
            rows.append({s.integer(0), s.text(1), s.text(2),
                         s.integer(3) == SeekIndex::Folded ? SeekIndex::Folded : SeekIndex::DateKey,
                         s.isNull(4) ? QString() : s.text(4)});
        }
    }
    if (rows.isEmpty())
        return;
    QHash<QString, qsizetype> counted;
    QHash<qint64, qsizetype> numberOf;
    {
        Statement s(m_backend, "SELECT tbl, rowid FROM __dao_seek ORDER BY rowid");
        while (s.step())
            numberOf.insert(s.integer(1), counted[s.text(0)]++);
    }
    for (Row& row : rows) {
        const qsizetype number = numberOf.value(row.rowid);
        const QStringList carried = carriedFields(row.table, number);
        Statement(m_backend, "DROP INDEX IF EXISTS " + seekIndexName(row.table, number)).run();
        if (row.column.isEmpty())
            row.column = QStringLiteral("__seek%1").arg(number);
        if (!hasColumn(m_backend.handle(), row.table, row.column))
            Statement(m_backend, "ALTER TABLE " + sqlName(row.table) + " ADD COLUMN " + sqlName(row.column)).run();
        Statement mark(m_backend, "UPDATE __dao_seek SET hidden = ?1, filled = 2 WHERE rowid = ?2");
        mark.bind(1, row.column);
        mark.bind(2, row.rowid);
        mark.run();
        keySeekColumn(row.table, number, row.field, row.column, row.kind,
                      seekIndexColumns(row.table, number, row.column, carried, row.kind));
    }
}

QByteArray FileForm::seekIndexColumns(const QString& table, qsizetype number, const QString& column,
                                      const QStringList& carried, SeekIndex::Kind kind) {
    // The row number follows the key, so the candidates of one key come in the order a find wants them.
    QByteArray columns = sqlName(column) + ", __seq";
    for (const QString& field : carried)
        columns += ", " + sqlName(field);
    if (kind == SeekIndex::DateKey) {
        Statement s(m_backend, "SELECT kind, hidden FROM __dao_seek WHERE tbl = ?1 ORDER BY rowid");
        s.bind(1, table);
        for (qsizetype earlier = 0; earlier < number && s.step(); ++earlier) {
            if (s.integer(0) == SeekIndex::DateKey && !s.isNull(1) && hasColumn(m_backend.handle(), table, s.text(1)))
                columns += ", " + sqlName(s.text(1));
        }
    }
    return columns;
}

void FileForm::keySeekColumn(const QString& table, qsizetype number, const QString& field, const QString& column,
                             SeekIndex::Kind kind, const QByteArray& indexColumns) {
    // Rows that are already there get their keys now, from the same expression the triggers use.
    Statement(m_backend, "UPDATE " + sqlName(table) + " SET " + sqlName(column) + " = " +
                             SqlCipherCriteria::builtinKey(kind, sqlName(field)))
        .run();
    if (!indexColumns.isEmpty()) {
        Statement(m_backend,
                  "CREATE INDEX " + seekIndexName(table, number) + " ON " + sqlName(table) + " (" + indexColumns + ")")
            .run();
    }
    writeSeekTriggers(table);
}

void FileForm::writeSeekTriggers(const QString& table) {
    QList<SeekKeyColumn> keys;
    {
        Statement s(m_backend, "SELECT field, hidden, kind FROM __dao_seek WHERE tbl = ?1 AND hidden IS NOT NULL"
                               " ORDER BY rowid");
        s.bind(1, table);
        while (s.step())
            keys.append(
                {s.text(0), s.text(1), s.integer(2) == SeekIndex::Folded ? SeekIndex::Folded : SeekIndex::DateKey});
    }
    exec(seekTriggers(table, keys).constData());
}

} // namespace dao
