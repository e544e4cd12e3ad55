#pragma once

#include "platform/dao/DaoBackend.h"
#include "platform/dao/FileForm.h"
#include "platform/dao/KeptConnections.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace dao {

class SqlCipherCursor;

// The system's own database files: SQLite files, keyed with SQLCipher when they have a password.
// Each table carries a hidden column __seq that numbers its rows 0, 1, 2, ... in insertion order (a
// delete closes the gap), so a position is reached in one index step. The engine's field and index
// descriptions live in the tables __dao_table, __dao_field and __dao_index. Nothing the callers pass
// is ever pasted into SQL: names are checked and quoted, values are bound. The file's form and its repair
// after another program's change are FileForm's; a file of an earlier form is brought to the current one
// at its first open for writing, and repairs commit before the operation's own transaction begins.
class SqlCipherBackend : public Backend {
public:
    // Opens the file (it exists and its header has been looked at: `encrypted` = not a plain SQLite
    // header). Raises the engine's errors.
    SqlCipherBackend(const QString& path, bool encrypted, bool exclusive, bool readOnly, const QString& password);
    ~SqlCipherBackend() override;

    // Creates the file with the engine's tables, keyed with `password` from its first page on (plain
    // when it is empty).
    static void createFile(const QString& path, const QString& password);
    // Whether `password` opens the keyed file's first page. Reading the schema fails alike for a wrong key
    // and for a damaged page, and the schema may reach beyond the first page; the header alone tells the
    // two apart.
    static bool keyOpensFirstPage(const QString& path, const QString& password);
    // Closes the connections this process keeps of files it closed (see close()), before their folder is
    // put aside or replaced.
    static void closeKeptConnections();

    bool isReadOnly() const override { return m_readOnly; }
    QStringList tableNames() override;
    std::optional<TableSchema> table(const QString& name) override;
    void createTable(const TableSchema& table) override;
    void addField(const TableSchema& table, const CDaoFieldInfo& field) override;
    void addIndex(const TableSchema& table, const CDaoIndexInfo& index) override;
    void setNextCounter(const TableSchema& table, int field, qint64 next) override;
    void widenTextField(const TableSchema& table, int field, long size) override;
    void addScanIndex(const TableSchema& table, const QVector<int>& fields) override;
    void addSeekIndex(const TableSchema& table, const SeekIndex& index) override;
    int rowCount(const TableSchema& table) override;
    std::unique_ptr<RowCursor> openCursor(const TableSchema& table) override;
    void insertRow(const TableSchema& table, int position, const QVector<std::optional<QVariant>>& values) override;
    void updateRow(const TableSchema& table, int position, const QVector<std::optional<QVariant>>& values) override;
    void deleteRow(const TableSchema& table, int position) override;
    int findRow(const TableSchema& table, const DaoCriteria& criteria, int from, int end, int skip) override;
    int countRows(const TableSchema& table, const DaoCriteria& criteria, int end) override;
    void changePassword(const QString& newPassword) override;
    void commit() override;
    void rollback() override;
    void close() override;

    // Raises the engine error that SQLite's result `rc` stands for, naming this back end's file.
    [[noreturn]] void fail(int rc) const;
    // The same for a result that concerns another file on this connection (an attached one): the error
    // names `path`, so the user is told which file is at fault.
    [[noreturn]] void failFor(int rc, const QString& path) const;
    sqlite3* handle() const { return m_db; }
    const QString& path() const { return m_path; }
    // Attaches the file at `path` to the connection as `schema`, keyed with `password` (a plain file when it is
    // empty) in the page size of our keyed files. SQLite attaches only outside a transaction. Raises the
    // engine's errors, naming `path`. detach() takes it away again and raises nothing.
    void attach(const QString& path, const QByteArray& schema, const QString& password);
    void detach(const QByteArray& schema);
    // Begins the write transaction of an open for writing again after the connection left it to take another
    // file in (SQLite attaches only outside a transaction): what another program committed in between is
    // numbered as at the open.
    void beginAgain();
    void forget(SqlCipherCursor* cursor) { m_cursors.remove(cursor); }

    // Prepared statements of the writes done once per row (a record set's appends), kept for the open's
    // life: preparing costs more than the write itself. A statement taken is reset and has no bindings;
    // one given back is kept unless one of the same text is kept already.
    sqlite3_stmt* takeStatement(const QByteArray& sql) const;
    void keepStatement(const QByteArray& sql, sqlite3_stmt* statement) const;

private:
    void open(bool encrypted, const QString& password);
    // Opens the connection with `flags` and sets the key.
    void connect(int flags, bool encrypted, const QString& password);
    void recoverHotJournal(bool encrypted, const QString& password);
    // Takes up a connection kept since an earlier open of the file; false (and nothing taken) when another
    // program committed since.
    bool resume(const KeptConnections::Kept& kept);
    // Begins the operation's transaction after the repairs the file needs (numbering anew what another
    // program changed, the step to the current form), each committed in a transaction of its own first;
    // false when a repair could not be made so (the connection is then not kept).
    bool beginOperation(bool writable, bool encrypted, const QString& password);
    // The same for a connection that may only read: a writing connection of its own repairs the file.
    bool numberByWriter(bool encrypted, const QString& password);
    // Whether the connection may be kept at the close for the next open of the file.
    bool mayKeep() const;
    void exec(const char* sql);
    void beforeWrite();
    std::optional<TableSchema> loadTable(const QString& exactName);

    QString m_path;
    bool m_exclusive;
    bool m_readOnly;
    bool m_encrypted = false;
    bool m_inTransaction = false;
    bool m_changed = false;        // the open transaction has written
    bool m_hasScanIndexes = false; // the file has the table __dao_scan
    bool m_hasSeekIndexes = false; // the file has the table __dao_seek
    FileForm::Form m_form = FileForm::CurrentForm;
    // What decides whether the connection may be kept (see mayKeep()):
    bool m_fitsKeeping = false;    // opened (or resumed) repaired, in the mode asked for, on a known file
    bool m_committed = false;      // the operation's transaction ended in a successful commit
    mutable bool m_failed = false; // a call on the connection failed
    bool m_attached = false;       // another file was taken into the operation
    QByteArray m_key;              // the key text of a keyed file
    qint64 m_version = -1;         // SQLite's count of other connections' commits inside the last transaction
    FileStamp m_identity;          // the file the connection has open
    sqlite3* m_db = nullptr;
    QSet<SqlCipherCursor*> m_cursors;
    QHash<QString, TableSchema> m_schemas; // loaded tables, until the next change
    mutable QHash<QByteArray, sqlite3_stmt*> m_statements;
};

} // namespace dao
