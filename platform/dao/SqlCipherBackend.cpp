#include "platform/dao/SqlCipherBackend.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoFaultHook.h"
#include "platform/dao/DaoKeyCache.h"
#include "platform/dao/FileForm.h"
#include "platform/dao/SqlCipherCriteria.h"
#include "platform/dao/SqlCipherStatement.h"
#include "platform/system/OwnerOnly.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace dao {

namespace {

// Keyed files use pages of 4 KiB: a quarter of the per-page cipher work of the default 1 KiB.
constexpr const char* kCipherPageSize = "PRAGMA cipher_page_size = 4096";

QByteArray quoted(const QString& name) {
    return sqlName(name);
}

QByteArray indexName(const QString& table, const QString& index) {
    return quoted(QStringLiteral("__dao_ix_") + table + QLatin1Char('_') + index);
}

QByteArray scanIndexName(const QString& table, qsizetype index) {
    return quoted(QStringLiteral("__dao_scan_%1_%2").arg(table).arg(index));
}

// " INDEXED BY" the seek index the condition's terms can use, else the first hidden scan index of `table` that holds
// all of `fields`, or nothing: such an index is a fraction of the table to read.
QByteArray coveringScanIndex(const TableSchema& table, const QVector<int>& fields, int seekIndex = -1) {
    if (seekIndex >= 0)
        return " INDEXED BY " + FileForm::seekIndexName(table.name, seekIndex);
    for (qsizetype i = 0; i < table.scanIndexes.size(); ++i) {
        bool covers = true;
        for (int field : fields)
            covers = covers && table.scanIndexes[i].contains(field);
        if (covers)
            return " INDEXED BY " + scanIndexName(table.name, i);
    }
    return {};
}

// The seek indexes whose field `values` sets (all of them for a new row). The engine's connection runs no
// triggers (see SqlCipherBackend::connect), so its writes set these keys themselves, in the same statement
// as the field: the key the file's triggers give every other program's write.
QVector<const SeekIndex*> writtenKeys(const TableSchema& table, const QVector<std::optional<QVariant>>& values,
                                      bool newRow = false) {
    QVector<const SeekIndex*> written;
    for (const SeekIndex& index : table.seekIndexes) {
        if (!index.column.isEmpty() && index.field >= 0 &&
            (newRow || (index.field < values.size() && values[index.field])))
            written << &index;
    }
    return written;
}

// Keys a fresh connection with `password` and sets the page size of our keyed files; SQLite's result code.
int applyKey(sqlite3* db, const QString& password) {
    const QByteArray key = "PRAGMA key = \"" + DaoKeyCache::rawKeyText(password) + "\"";
    const int rc = sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? sqlite3_exec(db, kCipherPageSize, nullptr, nullptr, nullptr) : rc;
}

QList<QByteArray> quotedFields(const TableSchema& table) {
    QList<QByteArray> names;
    for (const CDaoFieldInfo& field : table.fields)
        names << quoted(field.m_strName);
    return names;
}

using Statement = SqlCipherStatement;

} // namespace

// Walks a table in natural order. A jump to a position is one index seek of a statement that reads
// the whole row; moving on to the next position is one step of a second statement that reads only
// the fields asked for so far (a field asked for the first time joins it), so a walk costs what a
// query of exactly those columns costs.
class SqlCipherCursor : public RowCursor {
public:
    SqlCipherCursor(SqlCipherBackend* backend, const TableSchema& table)
        : m_backend(backend), m_table(quoted(table.name)), m_names(quotedFields(table)),
          m_slot(table.fields.size(), -1), m_schema(table) {}
    ~SqlCipherCursor() override {
        if (!m_detached) {
            sqlite3_finalize(m_row);
            sqlite3_finalize(m_walk);
            m_backend->forget(this);
        }
    }

    bool seek(int position) override {
        if (m_detached)
            CDaoException::Throw(ErrObjectClosed);
        if (m_on != Off && m_current == position)
            return true;
        if (m_on == OnWalk && m_current == position - 1)
            return step(m_walk, position, OnWalk);
        if (m_on == OnRow && m_current == position - 1) {
            if (!m_walk)
                prepareWalk();
            sqlite3_reset(m_walk);
            sqlite3_bind_int64(m_walk, 1, position);
            return step(m_walk, position, OnWalk);
        }
        if (!m_row) {
            QByteArray sql = "SELECT __seq";
            for (const QByteArray& name : std::as_const(m_names))
                sql += ", " + name;
            m_row = prepare(sql + " FROM " + m_table + " WHERE __seq = ?1");
        }
        sqlite3_reset(m_row);
        sqlite3_bind_int64(m_row, 1, position);
        return step(m_row, position, OnRow);
    }

    Value value(int field) override {
        Value v;
        if (m_on == Off)
            return v;
        sqlite3_stmt* stmt = m_row;
        int column = field + 1;
        if (m_on == OnWalk) {
            if (m_slot[field] < 0) {
                m_slot[field] = int(m_fields.size()) + 1;
                m_fields << field;
                const int position = m_current;
                prepareWalk();
                sqlite3_bind_int64(m_walk, 1, position);
                if (!step(m_walk, position, OnWalk))
                    return v;
            }
            stmt = m_walk;
            column = m_slot[field];
        }
        switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            v.kind = Value::Integer;
            v.integer = sqlite3_column_int64(stmt, column);
            break;
        case SQLITE_FLOAT:
            v.kind = Value::Real;
            v.real = sqlite3_column_double(stmt, column);
            break;
        case SQLITE_NULL:
            break;
        default:
            v.kind = Value::Text;
            v.text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            v.length = sqlite3_column_bytes(stmt, column);
            break;
        }
        return v;
    }

    void invalidate() override {
        m_on = Off;
        if (m_row)
            sqlite3_reset(m_row);
        if (m_walk)
            sqlite3_reset(m_walk);
    }

    // The backend closes: the statements go with the connection.
    void detach() {
        sqlite3_finalize(m_row);
        sqlite3_finalize(m_walk);
        m_row = m_walk = nullptr;
        m_on = Off;
        m_detached = true;
    }

private:
    enum On { Off, OnRow, OnWalk };

    sqlite3_stmt* prepare(const QByteArray& sql) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(m_backend->handle(), sql.constData(), int(sql.size()), &stmt, nullptr);
        if (rc != SQLITE_OK)
            m_backend->fail(rc);
        return stmt;
    }

    void prepareWalk() {
        QByteArray sql = "SELECT __seq";
        for (int field : std::as_const(m_fields))
            sql += ", " + m_names[field];
        sqlite3_finalize(m_walk);
        m_walk = nullptr;
        if (m_on == OnWalk)
            m_on = Off;
        m_walk = prepare(sql + " FROM " + m_table + coveringScanIndex(m_schema, m_fields) +
                         " WHERE __seq >= ?1 ORDER BY __seq");
    }

    bool step(sqlite3_stmt* stmt, int position, On on) {
        m_on = Off;
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            m_current = int(sqlite3_column_int64(stmt, 0));
            if (m_current == position)
                m_on = on;
            return m_on != Off;
        }
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE)
            m_backend->fail(rc);
        return false;
    }

    SqlCipherBackend* m_backend;
    QByteArray m_table;
    QList<QByteArray> m_names;
    QVector<int> m_slot;   // field -> column of the walking statement, -1 while not read
    QVector<int> m_fields; // the fields the walking statement reads, in column order
    TableSchema m_schema;
    sqlite3_stmt* m_row = nullptr;
    sqlite3_stmt* m_walk = nullptr;
    On m_on = Off;
    int m_current = -1;
    bool m_detached = false;
};

SqlCipherBackend::SqlCipherBackend(const QString& path, bool encrypted, bool exclusive, bool readOnly,
                                   const QString& password)
    : m_path(path), m_exclusive(exclusive), m_readOnly(readOnly) {
    open(encrypted, password);
}

SqlCipherBackend::~SqlCipherBackend() {
    close();
}

void SqlCipherBackend::connect(int flags, bool encrypted, const QString& password) {
    const int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        close();
        CDaoException::Throw(ErrCannotOpen, m_path);
    }
    sqlite3_busy_timeout(m_db, 1000);
    try {
        const int registered = SqlCipherCriteria::registerFunctions(m_db);
        if (registered != SQLITE_OK)
            fail(registered);
        // The triggers keep the seek keys for the writes of other programs. The engine writes each key with
        // its field (see writtenKeys); the triggers would write every row a second time.
        const int untriggered = sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        if (untriggered != SQLITE_OK)
            fail(untriggered);
        if (encrypted) {
            if (password.isEmpty())
                CDaoException::Throw(ErrWrongPassword, m_path);
            const int keyed = applyKey(m_db, password);
            if (keyed != SQLITE_OK)
                fail(keyed);
        }
    } catch (...) {
        close();
        throw;
    }
}

void SqlCipherBackend::recoverHotJournal(bool encrypted, const QString& password) {
    // A write that was ended half-way (a kill, a power failure) leaves its rollback journal beside the
    // file, and only rolling it back makes the file whole again. A connection that may only read
    // cannot do that, so a writing one does it first; it fails like any writing open would.
    const QFileInfo journal(m_path + QStringLiteral("-journal"));
    if (!journal.exists() || journal.size() == 0)
        return;
    connect(SQLITE_OPEN_READWRITE, encrypted, password);
    try {
        exec("SELECT count(*) FROM sqlite_master");
    } catch (...) {
        close();
        throw;
    }
    close();
}

void SqlCipherBackend::open(bool encrypted, const QString& password) {
    m_encrypted = encrypted;
    m_fitsKeeping = false;
    m_committed = false;
    m_failed = false;
    m_attached = false;
    m_version = -1;
    if (m_readOnly)
        recoverHotJournal(encrypted, password);
    m_key = encrypted && !password.isEmpty() ? DaoKeyCache::rawKeyText(password) : QByteArray();
    if (!m_exclusive && (!encrypted || !password.isEmpty())) {
        const std::optional<KeptConnections::Kept> kept = KeptConnections::instance().take(m_path, m_readOnly, m_key);
        if (kept && resume(*kept))
            return;
    }
    const FileStamp opened = FileStamp::of(m_path);
    connect(m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, encrypted, password);
    int rc = SQLITE_OK;
    try {
        if (m_exclusive)
            exec("PRAGMA locking_mode = EXCLUSIVE");
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(m_db,
                                "SELECT count(*), sum(name = '__dao_scan'), sum(name = '__dao_seek') FROM sqlite_master"
                                " WHERE name IN ('__dao_field', '__dao_scan', '__dao_seek')",
                                -1, &check, nullptr);
        bool known = false;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(check);
            known = rc == SQLITE_ROW && sqlite3_column_int(check, 0) >= 1;
            m_hasScanIndexes = rc == SQLITE_ROW && sqlite3_column_int(check, 1) == 1;
            m_hasSeekIndexes = rc == SQLITE_ROW && sqlite3_column_int(check, 2) == 1;
        }
        sqlite3_finalize(check);
        if (rc == SQLITE_NOTADB)
            CDaoException::Throw(encrypted ? ErrWrongPassword : ErrDamaged, m_path);
        if (rc != SQLITE_ROW)
            fail(rc);
        if (!known)
            CDaoException::Throw(ErrUnrecognizedFormat, m_path);
        m_form = FileForm(*this, m_hasSeekIndexes).read();
        // One operation reads each page about once; a small cache is recycled instead of growing the heap by
        // the whole file on every open.
        exec("PRAGMA cache_size = 128");
        // SQLite may have opened a file it cannot write read-only although writing was asked for.
        const bool writable = !m_readOnly && sqlite3_db_readonly(m_db, "main") == 0;
        const bool repaired = beginOperation(writable, encrypted, password);
        // A new connection has the file the path named before and after it was opened; if they differ,
        // which one it has is not known, and it is not kept. Nor is one that SQLite could open only for
        // reading although writing was asked for: the file may be writable at the next open.
        m_identity = FileStamp::of(m_path);
        if (!opened.sameFile(m_identity))
            m_identity = FileStamp();
        m_fitsKeeping = !m_exclusive && repaired && m_identity.isFile() && (m_readOnly || writable);
    } catch (...) {
        close();
        throw;
    }
}

bool SqlCipherBackend::resume(const KeptConnections::Kept& kept) {
    m_db = kept.db;
    // The transaction comes first and SQLite's count of other connections' commits is read inside it: a
    // commit that landed before shows in it, and none lands after it until the operation ends. A read
    // transaction begins with its first read.
    const int rc = sqlite3_exec(m_db, m_readOnly ? "BEGIN; SELECT 1 FROM sqlite_master LIMIT 1" : "BEGIN IMMEDIATE",
                                nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && KeptConnections::dataVersion(m_db) == kept.version) {
        m_inTransaction = true;
        m_form = FileForm::Form(kept.form);
        m_hasScanIndexes = kept.hasScanIndexes;
        m_hasSeekIndexes = kept.hasSeekIndexes;
        m_identity = kept.stamp;
        m_fitsKeeping = true;
        return true;
    }
    // Another program wrote since: the file is opened anew, and searched for the rows it added or removed.
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    return false;
}

void SqlCipherBackend::beginAgain() {
    m_attached = true;
    beginOperation(true, m_encrypted, QString());
}

bool SqlCipherBackend::beginOperation(bool writable, bool encrypted, const QString& password) {
    // The search runs inside a transaction: a commit of another program that landed before it is seen, and
    // none lands after it until the transaction ends. What it finds is repaired in a transaction of its own,
    // committed before the operation's own transaction begins, so that no rollback of the operation undoes a
    // repair (and a connection whose repair was undone is never taken for a repaired one). Another program
    // may commit between the two; the operation's transaction then searches again.
    const auto begin = [&] {
        if (m_exclusive)
            return; // the exclusive open works outside a transaction, each step committed at once
        exec(writable ? "BEGIN IMMEDIATE" : "BEGIN");
        m_inTransaction = true;
    };
    if (!writable) {
        begin();
        return numberByWriter(encrypted, password);
    }
    constexpr int kRepairs = 3;
    for (int attempt = 0;; ++attempt) {
        begin();
        const QStringList tables =
            m_form == FileForm::CurrentForm ? FileForm::tablesToRepair(m_db, m_form) : QStringList();
        if (tables.isEmpty() && m_form == FileForm::CurrentForm)
            return true;
        if (m_form != FileForm::CurrentForm) {
            // The step to the current form numbers and repairs every table as it goes.
            m_schemas.clear();
            FileForm(*this, m_hasSeekIndexes).upgrade(m_form);
        } else if (const int rc = FileForm::repairTables(m_db, tables); rc != SQLITE_OK) {
            fail(rc);
        }
        if (m_exclusive || attempt + 1 == kRepairs) {
            // Repaired inside the operation's transaction after all: the connection is not kept.
            m_form = FileForm::CurrentForm;
            return m_exclusive;
        }
        exec("COMMIT");
        m_inTransaction = false;
        m_form = FileForm::CurrentForm;
    }
}

bool SqlCipherBackend::numberByWriter(bool encrypted, const QString& password) {
    QStringList unnumbered = FileForm::tablesToRepair(m_db, m_form);
    // A connection that may only read has a writing one do the repair, as with a journal; where the file
    // cannot be written the rows stay as they are. The writer commits only while no transaction here reads,
    // so the read transaction is begun anew afterwards and searches again. The writer runs no triggers, as
    // the engine's own connection: its renumbering is no change of another program.
    for (int attempt = 0; attempt < 3 && !unnumbered.isEmpty(); ++attempt) {
        if (m_inTransaction)
            exec("ROLLBACK");
        sqlite3* writer = nullptr;
        bool renumbered = false;
        if (sqlite3_open_v2(QFile::encodeName(m_path).constData(), &writer, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK &&
            sqlite3_db_readonly(writer, "main") == 0 && (!encrypted || applyKey(writer, password) == SQLITE_OK) &&
            SqlCipherCriteria::registerFunctions(writer) == SQLITE_OK &&
            sqlite3_db_config(writer, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(writer, 1000);
            renumbered = sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
                         FileForm::repairTables(writer, FileForm::tablesToRepair(writer, m_form)) == SQLITE_OK &&
                         sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        sqlite3_close(writer);
        if (m_inTransaction)
            exec("BEGIN");
        if (!renumbered)
            return false;
        unnumbered = FileForm::tablesToRepair(m_db, m_form);
    }
    return unnumbered.isEmpty();
}

sqlite3_stmt* SqlCipherBackend::takeStatement(const QByteArray& sql) const {
    return m_statements.take(sql);
}

void SqlCipherBackend::keepStatement(const QByteArray& sql, sqlite3_stmt* statement) const {
    if (m_statements.contains(sql))
        sqlite3_finalize(statement);
    else
        m_statements.insert(sql, statement);
}

bool SqlCipherBackend::mayKeep() const {
    // The one place that decides. A connection is kept only from a successful commit that ended its
    // operation: never after a rollback, an engine error (also one the caller caught) or a close without
    // commit, as on any exception. It must have nothing of the operation left on it (no statement, no
    // transaction, no other file taken in), have been repaired in its own transaction, be in the mode it was
    // asked for, and the path must still name the file it has open.
    return m_committed && !m_failed && !m_attached && m_fitsKeeping && m_version >= 0 && sqlite3_get_autocommit(m_db) &&
           !sqlite3_next_stmt(m_db, nullptr) && FileStamp::of(m_path).sameFile(m_identity);
}

void SqlCipherBackend::close() {
    for (SqlCipherCursor* cursor : std::as_const(m_cursors))
        cursor->detach();
    m_cursors.clear();
    for (sqlite3_stmt* statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
    if (m_db) {
        if (m_inTransaction)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_inTransaction = false;
        // Its stamp is taken after its own last write; a commit of another connection since the end of its
        // transaction shows in SQLite's count.
        if (mayKeep()) {
            KeptConnections::instance().keep({m_path, m_readOnly, m_key, FileStamp::of(m_path), m_version, int(m_form),
                                              m_hasScanIndexes, m_hasSeekIndexes, m_db});
            m_db = nullptr;
        }
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_committed = false;
}

void SqlCipherBackend::closeKeptConnections() {
    KeptConnections::instance().closeAll();
}

void SqlCipherBackend::fail(int rc) const {
    failFor(rc, m_path);
}

void SqlCipherBackend::failFor(int rc, const QString& path) const {
    m_failed = true;
    // Every result of the library has a German text of its own that names the file; the library's
    // English text is never shown.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        CDaoException::Throw(ErrFileLocked, path);
    case SQLITE_READONLY:
        CDaoException::Throw(ErrReadOnly, path);
    case SQLITE_ERROR:
        // Outside the engine's own statements, which are checked, this is what the cipher reports
        // for a page that fails its check.
        if (m_encrypted)
            CDaoException::Throw(ErrDamaged, path);
        CDaoException::Throw(ErrGeneric, path);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
        CDaoException::Throw(ErrDamaged, path);
    case SQLITE_FULL:
        CDaoException::Throw(ErrDiskFull, path);
    case SQLITE_IOERR:
        if (rc == SQLITE_IOERR_NOMEM)
            CDaoException::Throw(ErrOutOfMemory, path);
        CDaoException::Throw(ErrIoError, path);
    case SQLITE_NOMEM:
    case SQLITE_TOOBIG:
        CDaoException::Throw(ErrOutOfMemory, path);
    case SQLITE_CONSTRAINT:
        CDaoException::Throw(ErrDuplicateValue);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        CDaoException::Throw(ErrCannotOpen, path);
    default:
        CDaoException::Throw(ErrGeneric, path);
    }
}

void SqlCipherBackend::exec(const char* sql) {
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqlCipherBackend::beforeWrite() {
    m_schemas.clear();
    if (!m_db)
        CDaoException::Throw(ErrObjectClosed);
    if (m_readOnly)
        CDaoException::Throw(ErrReadOnly, m_path);
    m_changed = true;
    for (SqlCipherCursor* cursor : std::as_const(m_cursors))
        cursor->invalidate();
}

void SqlCipherBackend::createFile(const QString& path, const QString& password) {
    // The file is the owner's alone from its first byte on (SQLite would make it as the umask allows);
    // SQLite gives its journals the permissions of the file.
    if (!sys::CreateOwnerOnlyFile(path))
        CDaoException::Throw(ErrCannotOpen, path);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK && !password.isEmpty())
        rc = applyKey(db, password);
    const char* schema = "BEGIN;"
                         "CREATE TABLE __dao_table (name TEXT NOT NULL);"
                         "CREATE TABLE __dao_field (tbl TEXT NOT NULL, ord INTEGER, name TEXT, type INTEGER,"
                         " size INTEGER, attributes INTEGER, required INTEGER, zerolen INTEGER, collating INTEGER,"
                         " defval TEXT, counter INTEGER);"
                         "CREATE TABLE __dao_index (tbl TEXT NOT NULL, name TEXT, field TEXT, descending INTEGER,"
                         " primary_ INTEGER, unique_ INTEGER, required_ INTEGER, clustered INTEGER,"
                         " ignorenulls INTEGER);"
                         "CREATE TABLE __dao_gap (tbl TEXT PRIMARY KEY);"
                         "PRAGMA user_version = 6;"
                         "COMMIT;";
    static_assert(FileForm::CurrentForm == 6, "the format number written above");
    const bool ok = rc == SQLITE_OK && sqlite3_exec(db, schema, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    if (!ok) {
        QFile::remove(path);
        CDaoException::Throw(ErrCannotOpen, path);
    }
}

bool SqlCipherBackend::keyOpensFirstPage(const QString& path, const QString& password) {
    sqlite3* db = nullptr;
    bool opens = false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK) {
        // The schema version is read from the header without loading the schema.
        opens = applyKey(db, password) == SQLITE_OK &&
                sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close_v2(db);
    return opens;
}

QStringList SqlCipherBackend::tableNames() {
    QStringList names;
    Statement s(*this, "SELECT name FROM __dao_table ORDER BY rowid");
    while (s.step())
        names << s.text(0);
    return names;
}

std::optional<TableSchema> SqlCipherBackend::table(const QString& name) {
    const auto cached = m_schemas.constFind(name);
    if (cached != m_schemas.constEnd())
        return *cached;
    std::optional<TableSchema> schema = loadTable(name);
    if (!schema) {
        // Names compare without regard to case, umlauts included.
        for (const QString& candidate : tableNames()) {
            if (candidate.compare(name, Qt::CaseInsensitive) == 0) {
                schema = loadTable(candidate);
                break;
            }
        }
    }
    if (schema)
        m_schemas.insert(name, *schema);
    return schema;
}

std::optional<TableSchema> SqlCipherBackend::loadTable(const QString& name) {
    TableSchema schema;
    schema.name = name;
    {
        Statement s(*this, "SELECT name, type, size, attributes, required, zerolen, collating, defval, counter"
                           " FROM __dao_field WHERE tbl = ?1 ORDER BY ord");
        s.bind(1, schema.name);
        while (s.step()) {
            CDaoFieldInfo f;
            f.m_strName = s.text(0);
            f.m_nType = short(s.integer(1));
            f.m_lSize = long(s.integer(2));
            f.m_lAttributes = long(s.integer(3));
            f.m_bRequired = s.integer(4) != 0;
            f.m_bAllowZeroLength = s.integer(5) != 0;
            f.m_lCollatingOrder = long(s.integer(6));
            f.m_strDefaultValue = s.text(7);
            f.m_nOrdinalPosition = short(schema.fields.size());
            schema.fields << f;
            schema.nextCounter << s.integer(8);
        }
    }
    if (schema.fields.isEmpty())
        return std::nullopt;
    if (m_hasScanIndexes) {
        Statement scans(*this, "SELECT fields FROM __dao_scan WHERE tbl = ?1 ORDER BY rowid");
        scans.bind(1, schema.name);
        while (scans.step()) {
            QVector<int> fields;
            for (const QString& field : scans.text(0).split(QLatin1Char('\t'))) {
                for (int i = 0; i < schema.fields.size(); ++i) {
                    if (schema.fields[i].m_strName == field)
                        fields << i;
                }
            }
            schema.scanIndexes << fields;
        }
    }
    if (m_hasSeekIndexes) {
        // Only a book opened for reading is of an earlier form here.
        const char* filledByFile = m_form >= FileForm::ShortTriggers  ? "1"
                                   : m_form == FileForm::LongTriggers ? "filled IS 2"
                                                                      : "0";
        Statement seeks(*this, QByteArray("SELECT field, kind, ") +
                                   (m_form >= FileForm::EngineKeys ? "hidden" : "NULL") + ", " + filledByFile +
                                   " FROM __dao_seek WHERE tbl = ?1 ORDER BY rowid");
        seeks.bind(1, schema.name);
        while (seeks.step()) {
            SeekIndex index;
            for (int i = 0; i < schema.fields.size(); ++i) {
                if (schema.fields[i].m_strName == seeks.text(0))
                    index.field = i;
            }
            index.kind = seeks.integer(1) == SeekIndex::Folded ? SeekIndex::Folded : SeekIndex::DateKey;
            if (!seeks.isNull(2))
                index.column = seeks.text(2);
            index.filledByFile = seeks.integer(3) != 0;
            // A key column that only this engine filled may have been left behind by another tool's write;
            // a book that could not be brought to the current form (opened for reading only) is not sought
            // through it.
            if (!index.column.isEmpty() && !index.filledByFile)
                index.field = -1;
            schema.seekIndexes << index; // kept even when unusable, so the numbering matches the names
        }
    }
    Statement s(*this, "SELECT name, field, descending, primary_, unique_, required_, clustered, ignorenulls"
                       " FROM __dao_index WHERE tbl = ?1 ORDER BY rowid");
    s.bind(1, schema.name);
    while (s.step()) {
        CDaoIndexInfo i;
        i.m_strName = s.text(0);
        i.m_strField = s.text(1);
        i.m_bDescending = s.integer(2) != 0;
        i.m_bPrimary = s.integer(3) != 0;
        i.m_bUnique = s.integer(4) != 0;
        i.m_bRequired = s.integer(5) != 0;
        i.m_bClustered = s.integer(6) != 0;
        i.m_bIgnoreNulls = s.integer(7) != 0;
        schema.indexes << i;
    }
    return schema;
}

void SqlCipherBackend::createTable(const TableSchema& table) {
    beforeWrite();
    Statement(*this, "CREATE TABLE " + quoted(table.name) + " (__seq INTEGER PRIMARY KEY)").run();
    exec(FileForm::changeMarkTriggers(table.name).constData());
    Statement s(*this, "INSERT INTO __dao_table (name) VALUES (?1)");
    s.bind(1, table.name);
    s.run();
    TableSchema grown;
    grown.name = table.name;
    for (const CDaoFieldInfo& field : table.fields) {
        addField(grown, field);
        grown.fields << field;
    }
    for (const CDaoIndexInfo& index : table.indexes)
        addIndex(grown, index);
}

void SqlCipherBackend::addField(const TableSchema& table, const CDaoFieldInfo& field) {
    beforeWrite();
    Statement(*this, "ALTER TABLE " + quoted(table.name) + " ADD COLUMN " + quoted(field.m_strName)).run();
    qint64 counter = 1;
    if (field.m_lAttributes & dbAutoIncrField) {
        // Rows that are already there are numbered in natural order.
        Statement(*this, "UPDATE " + quoted(table.name) + " SET " + quoted(field.m_strName) + " = __seq + 1").run();
        counter = rowCount(table) + 1;
    }
    Statement s(*this, "INSERT INTO __dao_field (tbl, ord, name, type, size, attributes, required, zerolen,"
                       " collating, defval, counter) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    s.bind(1, table.name);
    s.bind(2, qint64(table.fields.size()));
    s.bind(3, field.m_strName);
    s.bind(4, qint64(field.m_nType));
    s.bind(5, qint64(field.m_lSize));
    s.bind(6, qint64(field.m_lAttributes));
    s.bind(7, qint64(field.m_bRequired));
    s.bind(8, qint64(field.m_bAllowZeroLength));
    s.bind(9, qint64(field.m_lCollatingOrder));
    s.bind(10, field.m_strDefaultValue);
    s.bind(11, counter);
    s.run();
}

void SqlCipherBackend::addIndex(const TableSchema& table, const CDaoIndexInfo& index) {
    beforeWrite();
    const QByteArray column = quoted(index.m_strField);
    if (index.m_bPrimary || index.m_bRequired) {
        Statement nulls(*this, "SELECT 1 FROM " + quoted(table.name) + " WHERE " + column + " IS NULL LIMIT 1");
        if (nulls.step())
            CDaoException::Throw(ErrNullInIndex, index.m_strField);
    }
    if (index.m_bPrimary || index.m_bUnique) {
        Statement(*this, "CREATE UNIQUE INDEX " + indexName(table.name, index.m_strName) + " ON " + quoted(table.name) +
                             " (" + column + ")")
            .run();
    }
    Statement s(*this, "INSERT INTO __dao_index (tbl, name, field, descending, primary_, unique_, required_,"
                       " clustered, ignorenulls) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    s.bind(1, table.name);
    s.bind(2, index.m_strName);
    s.bind(3, index.m_strField);
    s.bind(4, qint64(index.m_bDescending));
    s.bind(5, qint64(index.m_bPrimary));
    s.bind(6, qint64(index.m_bUnique));
    s.bind(7, qint64(index.m_bRequired));
    s.bind(8, qint64(index.m_bClustered));
    s.bind(9, qint64(index.m_bIgnoreNulls));
    s.run();
}

void SqlCipherBackend::setNextCounter(const TableSchema& table, int field, qint64 next) {
    beforeWrite();
    Statement s(*this, "UPDATE __dao_field SET counter = ?1 WHERE tbl = ?2 AND name = ?3");
    s.bind(1, next);
    s.bind(2, table.name);
    s.bind(3, table.fields.at(field).m_strName);
    s.run();
}

void SqlCipherBackend::widenTextField(const TableSchema& table, int field, long size) {
    beforeWrite();
    // SQLite keeps any length in any column: the size is the engine's own limit, kept with the fields.
    Statement s(*this, "UPDATE __dao_field SET size = ?1 WHERE tbl = ?2 AND name = ?3");
    s.bind(1, qint64(size));
    s.bind(2, table.name);
    s.bind(3, table.fields.at(field).m_strName);
    s.run();
}

void SqlCipherBackend::addScanIndex(const TableSchema& table, const QVector<int>& fields) {
    beforeWrite();
    QByteArray columns = "__seq";
    QStringList names;
    for (int field : fields) {
        columns += ", " + quoted(table.fields.at(field).m_strName);
        names << table.fields.at(field).m_strName;
    }
    Statement(*this, "CREATE TABLE IF NOT EXISTS __dao_scan (tbl TEXT NOT NULL, fields TEXT NOT NULL)").run();
    Statement add(*this, "INSERT INTO __dao_scan (tbl, fields) VALUES (?1, ?2)");
    add.bind(1, table.name);
    add.bind(2, names.join(QLatin1Char('\t')));
    add.run();
    Statement(*this, "CREATE INDEX " + scanIndexName(table.name, table.scanIndexes.size()) + " ON " +
                         quoted(table.name) + " (" + columns + ")")
        .run();
    m_hasScanIndexes = true;
}

void SqlCipherBackend::addSeekIndex(const TableSchema& table, const SeekIndex& index) {
    beforeWrite();
    const QString& field = table.fields.at(index.field).m_strName;
    // The key lives in a hidden column of the table that the file's own triggers fill from SQLite's
    // functions, so the schema holds no function of the program and any SQLite tool can check, read and
    // change the file without leaving a key behind.
    Statement(*this, "CREATE TABLE IF NOT EXISTS __dao_seek (tbl TEXT NOT NULL, field TEXT NOT NULL,"
                     " kind INTEGER NOT NULL, hidden TEXT)")
        .run();
    const qsizetype number = table.seekIndexes.size();
    const QString column = QStringLiteral("__seek%1").arg(number);
    Statement add(*this, "INSERT INTO __dao_seek (tbl, field, kind, hidden) VALUES (?1, ?2, ?3, ?4)");
    add.bind(1, table.name);
    add.bind(2, field);
    add.bind(3, qint64(index.kind));
    add.bind(4, column);
    add.run();
    Statement(*this, "ALTER TABLE " + quoted(table.name) + " ADD COLUMN " + quoted(column)).run();
    QStringList carried;
    for (int covered : index.covering)
        carried << table.fields.at(covered).m_strName;
    FileForm form(*this, m_hasSeekIndexes);
    form.keySeekColumn(table.name, number, field, column, index.kind,
                       form.seekIndexColumns(table.name, number, column, carried, index.kind));
    m_hasSeekIndexes = true;
}

int SqlCipherBackend::rowCount(const TableSchema& table) {
    Statement s(*this, "SELECT max(__seq) FROM " + quoted(table.name), true);
    if (!s.step() || s.isNull(0))
        return 0;
    return int(s.integer(0)) + 1;
}

std::unique_ptr<RowCursor> SqlCipherBackend::openCursor(const TableSchema& table) {
    if (!m_db)
        CDaoException::Throw(ErrObjectClosed);
    auto cursor = std::make_unique<SqlCipherCursor>(this, table);
    m_cursors.insert(cursor.get());
    return cursor;
}

void SqlCipherBackend::insertRow(const TableSchema& table, int position,
                                 const QVector<std::optional<QVariant>>& values) {
    beforeWrite();
    checkWriteFault(m_path);
    QByteArray sql = "INSERT INTO " + quoted(table.name) + " (__seq";
    QByteArray params = "?1";
    for (int i = 0; i < table.fields.size(); ++i) {
        sql += ", " + quoted(table.fields[i].m_strName);
        params += ", ?" + QByteArray::number(i + 2);
    }
    QVariantList keys;
    for (const SeekIndex* index : writtenKeys(table, values, true)) {
        sql += ", " + quoted(index->column);
        const auto key = SqlCipherCriteria::builtinKeyOf(index->kind, values.value(index->field).value_or(QVariant()));
        if (key) {
            params += ", ?" + QByteArray::number(table.fields.size() + 2 + keys.size());
            keys << *key;
        } else {
            params += ", " + SqlCipherCriteria::builtinKey(index->kind, "?" + QByteArray::number(index->field + 2));
        }
    }
    Statement s(*this, sql + ") VALUES (" + params + ")", true);
    s.bind(1, qint64(position));
    for (int i = 0; i < table.fields.size(); ++i)
        s.bind(i + 2, values.value(i).value_or(QVariant()));
    for (qsizetype k = 0; k < keys.size(); ++k)
        s.bind(int(table.fields.size() + 2 + k), keys[k]);
    s.run();
}

void SqlCipherBackend::updateRow(const TableSchema& table, int position,
                                 const QVector<std::optional<QVariant>>& values) {
    beforeWrite();
    checkWriteFault(m_path);
    QByteArray sets;
    QVector<int> changed;
    for (int i = 0; i < table.fields.size() && i < values.size(); ++i) {
        if (!values[i])
            continue;
        changed << i;
        sets += (sets.isEmpty() ? "" : ", ") + quoted(table.fields[i].m_strName) + " = ?" +
                QByteArray::number(changed.size() + 1);
    }
    if (changed.isEmpty()) {
        Statement exists(*this, "SELECT 1 FROM " + quoted(table.name) + " WHERE __seq = ?1");
        exists.bind(1, qint64(position));
        if (!exists.step())
            CDaoException::Throw(ErrNoCurrentRecord);
        return;
    }
    QVariantList keys;
    for (const SeekIndex* index : writtenKeys(table, values)) {
        sets += ", " + quoted(index->column) + " = ";
        if (const auto key = SqlCipherCriteria::builtinKeyOf(index->kind, *values[index->field])) {
            sets += "?" + QByteArray::number(changed.size() + 2 + keys.size());
            keys << *key;
        } else {
            sets +=
                SqlCipherCriteria::builtinKey(index->kind, "?" + QByteArray::number(changed.indexOf(index->field) + 2));
        }
    }
    Statement s(*this, "UPDATE " + quoted(table.name) + " SET " + sets + " WHERE __seq = ?1");
    s.bind(1, qint64(position));
    for (int k = 0; k < changed.size(); ++k)
        s.bind(k + 2, *values[changed[k]]);
    for (qsizetype k = 0; k < keys.size(); ++k)
        s.bind(int(changed.size() + 2 + k), keys[k]);
    s.run();
    if (sqlite3_changes(m_db) == 0)
        CDaoException::Throw(ErrNoCurrentRecord);
}

void SqlCipherBackend::deleteRow(const TableSchema& table, int position) {
    beforeWrite();
    checkWriteFault(m_path);
    const QByteArray name = quoted(table.name);
    Statement del(*this, "DELETE FROM " + name + " WHERE __seq = ?1");
    del.bind(1, qint64(position));
    del.run();
    // Close the gap in two steps so that no number is ever taken twice on the way.
    Statement away(*this, "UPDATE " + name + " SET __seq = -__seq WHERE __seq > ?1");
    away.bind(1, qint64(position));
    away.run();
    Statement(*this, "UPDATE " + name + " SET __seq = -__seq - 1 WHERE __seq < 0").run();
}

int SqlCipherBackend::findRow(const TableSchema& table, const DaoCriteria& criteria, int from, int end, int skip) {
    if (from >= end)
        return -1;
    // The rows are wanted in order: a covering scan walks in that order and stops at the row. An equal
    // term's few candidates are sorted at once. A seek index that holds the row number after the key
    // gives one key's rows in order, and decides a second date term from its own keys, so its candidates
    // are read even for a date range: far fewer than the rows a scan reads with the function on each.
    const QList<QByteArray> fields = quotedFields(table);
    QByteArray index = coveringScanIndex(table, criteria.fields());
    const int seek = SqlCipherCriteria(criteria, table, fields, 4).seekIndex();
    const bool useSeek = seek >= 0 && (index.isEmpty() || table.seekIndexes[seek].kind == SeekIndex::Folded ||
                                       table.seekIndexes[seek].filledByFile);
    if (useSeek)
        index = coveringScanIndex(table, criteria.fields(), seek);
    // A condition that does not go through the seek index reads nothing outside the scan index.
    const SqlCipherCriteria condition(criteria, table, fields, 4, useSeek);
    const bool pick = useSeek && !condition.seekGivesNaturalOrder();
    Statement s(*this, "SELECT __seq FROM " + quoted(table.name) + index + " WHERE __seq >= ?1 AND __seq < ?2 AND " +
                           condition.where() + (pick ? QByteArray() : " ORDER BY __seq LIMIT 1 OFFSET ?3"));
    s.bind(1, qint64(from));
    s.bind(2, qint64(end));
    if (!pick)
        s.bind(3, qint64(skip));
    for (qsizetype i = 0; i < condition.parameters().size(); ++i)
        s.bind(int(i) + 4, condition.parameters()[i]);
    if (!pick)
        return s.step() ? int(s.integer(0)) : -1;
    // The candidates of a key range come in key order: the row wanted is picked from their row numbers,
    // which costs far less than SQLite's sort of them.
    std::vector<int> rows;
    while (s.step())
        rows.push_back(int(s.integer(0)));
    if (skip < 0 || std::size_t(skip) >= rows.size())
        return -1;
    std::nth_element(rows.begin(), rows.begin() + skip, rows.end());
    return rows[std::size_t(skip)];
}

int SqlCipherBackend::countRows(const TableSchema& table, const DaoCriteria& criteria, int end) {
    const SqlCipherCriteria condition(criteria, table, quotedFields(table), 2);
    Statement s(*this, "SELECT count(*) FROM " + quoted(table.name) +
                           coveringScanIndex(table, criteria.fields(), condition.seekIndex()) +
                           " WHERE __seq < ?1 AND " + condition.where());
    s.bind(1, qint64(end));
    for (qsizetype i = 0; i < condition.parameters().size(); ++i)
        s.bind(int(i) + 2, condition.parameters()[i]);
    return s.step() ? int(s.integer(0)) : 0;
}

void SqlCipherBackend::attach(const QString& path, const QByteArray& schema, const QString& password) {
    // The attach reads the file's first page at once (a new, empty file takes it for its own), so the page
    // size of our keyed files must be the library's default while it runs; the default is put back after.
    QByteArray defaultPageSize;
    if (!password.isEmpty()) {
        Statement current(*this, "PRAGMA cipher_default_page_size");
        if (current.step())
            defaultPageSize = current.text(0).toLatin1();
        exec("PRAGMA cipher_default_page_size = 4096");
    }
    const auto restorePageSize = qScopeGuard([&] {
        bool number = false;
        if (defaultPageSize.toInt(&number) > 0 && number)
            sqlite3_exec(m_db, "PRAGMA cipher_default_page_size = " + defaultPageSize, nullptr, nullptr, nullptr);
    });
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql = "ATTACH DATABASE ?1 AS " + schema + " KEY ?2";
    int rc = sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &statement, nullptr);
    const QByteArray file = QFile::encodeName(path);
    // An empty key attaches a plain file; without one SQLite would take the main file's key.
    const QByteArray key = password.isEmpty() ? QByteArray() : DaoKeyCache::rawKeyText(password);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(statement, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(statement, 2, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(m_db);
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK)
        failFor(rc, path);
}

void SqlCipherBackend::detach(const QByteArray& schema) {
    sqlite3_exec(m_db, ("DETACH DATABASE " + schema).constData(), nullptr, nullptr, nullptr);
}

void SqlCipherBackend::changePassword(const QString& newPassword) {
    beforeWrite();
    // The file is written anew under the new key beside the old one, then put in its place in one
    // step, so that a failure leaves the old file as it was.
    const QString fresh = m_path + QStringLiteral(".neu");
    QFile::remove(fresh);
    // The connection may not create files, so the (empty) file is made here, the owner's alone.
    if (!sys::CreateOwnerOnlyFile(fresh))
        CDaoException::Throw(ErrCannotOpen, fresh);
    try {
        attach(fresh, "neu", newPassword);
        Statement(*this, "SELECT sqlcipher_export('neu')").run();
        Statement(*this, "DETACH DATABASE neu").run();
    } catch (...) {
        detach("neu");
        QFile::remove(fresh);
        throw;
    }
    close();
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(m_path).constData()) != 0) {
        QFile::remove(fresh);
        CDaoException::Throw(ErrCannotOpen, m_path);
    }
    open(!newPassword.isEmpty(), newPassword);
}

void SqlCipherBackend::commit() {
    if (!m_db || !m_inTransaction)
        return;
    for (SqlCipherCursor* cursor : std::as_const(m_cursors))
        cursor->invalidate();
    if (m_changed)
        checkCommitFault(m_path);
    // While the transaction lasts no other connection commits: SQLite's count of their commits as it
    // stands now is the one a kept connection is checked against.
    m_version = KeptConnections::dataVersion(m_db);
    exec("COMMIT");
    m_inTransaction = false;
    m_changed = false;
    m_committed = true;
}

void SqlCipherBackend::rollback() {
    if (!m_db || !m_inTransaction)
        return;
    for (SqlCipherCursor* cursor : std::as_const(m_cursors))
        cursor->invalidate();
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_inTransaction = false;
    m_changed = false;
    m_committed = false;
}

} // namespace dao
