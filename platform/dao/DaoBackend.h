#pragma once

#include "platform/dao/CDaoFieldInfo.h"
#include "platform/dao/CDaoIndexInfo.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>

namespace dao {

class DaoCriteria;

// One stored value as a back end hands it out; `text` stays valid until the cursor moves.
struct Value {
    enum Kind { Null, Integer, Real, Text };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    const char* text = nullptr; // UTF-8, `length` bytes
    int length = 0;
};

// A hidden index that turns a criteria term into an index seek (see CDaoTableDef::CreateSeekIndex):
// on the date key of a field (DateKey(field) Between) or on its case-folded text (field = literal).
struct SeekIndex {
    enum Kind { DateKey, Folded };
    int field = -1;
    Kind kind = DateKey;
    // Fields the index carries besides the key, so that a query reading only these needs no row of the
    // table (used when the index is made; the file does not record them).
    QVector<int> covering = {};
    // The hidden column that holds the key. Books of the earliest form have none: their index is on the
    // expression itself, which needs the engine's functions to be read or written.
    QString column = {};
    // The column holds the key SQLite's own functions give (SqlCipherCriteria::builtinKey) for every row,
    // whatever program wrote it: the engine writes it with the field, the file's triggers for any other
    // program. In books of an earlier form only the engine wrote it, and another program's write may have
    // left it behind. Such an index also holds the row number right after the key, so the rows of one key come in
    // natural order, and a date key's index carries the key columns of the date seek indexes made before it, so that a
    // second date term is decided from the index without the engine's function.
    bool filledByFile = false;
};

// A table as the engine sees it: its fields in field order and its indexes; `nextCounter` of a field
// is the next number its auto-increment attribute hands out.
struct TableSchema {
    QString name;
    QVector<CDaoFieldInfo> fields;
    QVector<qint64> nextCounter;
    QVector<CDaoIndexInfo> indexes;
    // Hidden covering indexes for walks that read only some fields (see CDaoTableDef::CreateScanIndex),
    // each the list of its fields.
    QVector<QVector<int>> scanIndexes;
    QVector<SeekIndex> seekIndexes;
};

// Reads the rows of one table in natural order by position (0-based).
class RowCursor {
public:
    virtual ~RowCursor() = default;
    // Makes the row at `position` current; false when there is none.
    virtual bool seek(int position) = 0;
    // The value of field `field` (schema order) of the current row.
    virtual Value value(int field) = 0;
    // Forgets the current row (after a change of the table).
    virtual void invalidate() = 0;
};

// One open database file. Each kind of file (the system's own SQLCipher files, the read-only
// Access and Excel sources) has its back end, chosen by the file's first bytes or the connect text.
// Every change happens inside the one transaction of the open: commit() at close, rollback()
// otherwise.
class Backend {
public:
    virtual ~Backend() = default;

    virtual bool isReadOnly() const = 0;
    // Table names in the engine's order (creation order), without internal tables.
    virtual QStringList tableNames() = 0;
    // The table of that name (compared without regard to case), or none.
    virtual std::optional<TableSchema> table(const QString& name) = 0;
    virtual void createTable(const TableSchema& table) = 0;
    virtual void addField(const TableSchema& table, const CDaoFieldInfo& field) = 0;
    virtual void addIndex(const TableSchema& table, const CDaoIndexInfo& index) = 0;
    virtual void setNextCounter(const TableSchema& table, int field, qint64 next) = 0;
    // Gives text field `field` room for `size` characters; the stored values stay as they are.
    virtual void widenTextField(const TableSchema& table, int field, long size) = 0;
    virtual void addScanIndex(const TableSchema& table, const QVector<int>& fields) = 0;
    // A back end without such indexes ignores it (the criteria is then evaluated as before).
    virtual void addSeekIndex(const TableSchema&, const SeekIndex&) {}

    virtual int rowCount(const TableSchema& table) = 0;
    virtual std::unique_ptr<RowCursor> openCursor(const TableSchema& table) = 0;
    // Row changes; `values` holds one entry per field (std::nullopt = leave as it is / Null for an
    // insert), as QVariant: null = Null, qint64 or QString otherwise.
    virtual void insertRow(const TableSchema& table, int position, const QVector<std::optional<QVariant>>& values) = 0;
    virtual void updateRow(const TableSchema& table, int position, const QVector<std::optional<QVariant>>& values) = 0;
    virtual void deleteRow(const TableSchema& table, int position) = 0;

    // Searches rows `from` to `end` - 1 in natural order for those that match `criteria`: the position
    // of the match after `skip` earlier ones, or -1. The default walks the rows and evaluates the
    // criteria in the program; a back end that can evaluate it in its own engine does so.
    virtual int findRow(const TableSchema& table, const DaoCriteria& criteria, int from, int end, int skip);
    // The number of rows 0 to `end` - 1 that match `criteria`.
    virtual int countRows(const TableSchema& table, const DaoCriteria& criteria, int end);

    // Sets a new password (the file must be open exclusively, outside a transaction).
    virtual void changePassword(const QString& newPassword) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // Ends the open (after commit or rollback); later calls raise 3420.
    virtual void close() = 0;
};

// Opens `path` with the back end its first bytes ask for. `password` is empty for a file without one.
std::unique_ptr<Backend> openBackend(const QString& path, bool exclusive, bool readOnly, const QString& connect);
// The password of a connect text ";PWD=..." or a locale text with ";pwd=..." (any case); empty for none.
QString passwordOf(const QString& connect);
// Creates a new, empty database file of the system's own kind for `path`, under the temporary name
// temporaryPathOf(path) in the same folder, keyed from its first page on with the password of `locale`
// (none when it names none), and returns that temporary name. Raises 3204 when `path` exists.
QString createDatabaseFile(const QString& path, const QString& locale);
QString temporaryPathOf(const QString& path);
// Puts a finished new file under its name: synced, renamed into place without replacing a file of that
// name (3204 then), and the folder synced. The temporary file is gone afterwards, whatever happened.
void moveIntoPlace(const QString& temporary, const QString& path);

} // namespace dao
