#pragma once

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoFieldInfo.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"
#include "store/Passwords.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The access pattern every record type shares: one operation opens its file with the role's
// password, opens the table definition and the record set "Select * from " plus the table, places the
// row, works, and closes. The whole operation is one transaction: close() commits it; when an engine
// error ends the operation first, the destructor rolls it back and the file stays as it was.
class StoreTable {
public:
    StoreTable(const QString& path, store::PasswordRole role, const QString& table, bool readOnly = false);
    // Opens database and table definition only; the record set follows with openRecordset().
    StoreTable(const QString& path, store::PasswordRole role, const QString& table, bool readOnly, bool deferRecordset);

    void openRecordset();
    CDaoDatabase& database() { return m_database; }
    CDaoTableDef& tableDef() { return m_tableDef; }
    CDaoRecordset& recordset() { return m_recordset; }

    // Makes row `position` current for a read: false for -1 and for an empty table. A position past the
    // last row leaves the set at EOF, so reading there raises the engine's "no current record".
    bool placeForRead(int position);
    // Makes row `position` current for a write and puts it into edit mode; at -1 a new row is being
    // added instead. False (nothing to do) for an empty table and a position other than -1.
    bool placeForWrite(int position);

    // Commits and closes.
    void close();

    // The key step: field "ID" (long, auto-increment) when no field has exactly that name; index
    // "PrimaryIndex" on it when the table has no index at all.
    static void ensureKey(CDaoTableDef& tableDef);
    // A field of the store's defaults: text 255 (or the size given), variable length, zero length
    // allowed, not required, general collating order, no default; type dbMemo gives a memo field.
    static CDaoFieldInfo textField(const QString& name, long size = 255, short type = dao::dbText);
    struct SeekFields {
        QString field;
        dao::SeekIndex::Kind kind;
        QStringList covering = {};
    };
    struct TableFields {
        QString table;
        QVector<CDaoFieldInfo> fields;
        // Hidden covering indexes for the walks of the store (CDaoTableDef::CreateScanIndex).
        QList<QStringList> scanIndexes = {};
        // Hidden seek indexes for the finds of the store (CDaoTableDef::CreateSeekIndex).
        QList<SeekFields> seekIndexes = {};
    };
    // Creates a new file with one table of these fields, keyed with the role's password. The file is
    // whole or not there: a failure or a kill leaves no file of that name.
    static void createDatabase(const QString& path, const QString& table, const QVector<CDaoFieldInfo>& fields,
                               store::PasswordRole role, const QList<QStringList>& scanIndexes = {},
                               const QList<SeekFields>& seekIndexes = {});
    // The same with several tables.
    static void createDatabase(const QString& path, const QList<TableFields>& tables, store::PasswordRole role);
    // Reads `columns` of row `position` as texts into `values` (untouched on 0); 1 done, 0 for an
    // empty table or position -1.
    static int readColumns(const QString& path, store::PasswordRole role, const QString& table, int position,
                           const QStringList& columns, QStringList& values);
    // Writes `values` into `columns` of row `position` (-1 appends a row), after the key step when
    // `keyStep` is set; 1 done, 0 for an empty table and a position other than -1.
    static int writeColumns(const QString& path, store::PasswordRole role, const QString& table, int position,
                            const QStringList& columns, const QStringList& values, bool keyStep);
    // Count of rows; 0 for an empty table.
    static int count(const QString& path, store::PasswordRole role, const QString& table, bool readOnly = false);
    // Deletes row `position`; 1 done, 0 for an empty table.
    static int deleteRow(const QString& path, store::PasswordRole role, const QString& table, int position);
    // Changes the file's password (exclusive open with the old one).
    static void setPassword(const QString& path, const QString& oldPassword, const QString& newPassword);

private:
    CDaoDatabase m_database;
    CDaoTableDef m_tableDef;
    CDaoRecordset m_recordset;
    QString m_table;
};
