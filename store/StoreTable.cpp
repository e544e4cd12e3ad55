/*
 * Holds one DAO database together with its table definition and a dynaset over the table, and
 * builds static one-shot operations on them. Each operation constructs a StoreTable, makes a row
 * current with placeForRead or placeForWrite, reads or writes fields, and ends with close(). When
 * a row cannot be placed, the early return leaves the members to their destructors. The deferring
 * constructor lets writeColumns change the table definition before the record set exists.
 * createDatabase and setPassword each work on a CDaoDatabase of their own.
 */
#include "store/StoreTable.h"

StoreTable::StoreTable(const QString& path, store::PasswordRole role, const QString& table, bool readOnly)
    : StoreTable(path, role, table, readOnly, false) {}

StoreTable::StoreTable(const QString& path, store::PasswordRole role, const QString& table, bool readOnly,
                       bool deferRecordset)
    : m_tableDef(&m_database), m_recordset(&m_database), m_table(table) {
    store::OpenKeyed(m_database, path, false, readOnly, role);
    m_tableDef.Open(table);
    if (!deferRecordset)
        openRecordset();
}

void StoreTable::openRecordset() {
    m_recordset.Open(dao::dbOpenDynaset, QStringLiteral("Select * from ") + m_table);
}

bool StoreTable::placeForRead(int position) {
    // An empty DAO record set reports BOF as well as EOF, so this single test covers the empty
    // table.
    if (position == -1 || m_recordset.IsBOF())
        return false;
    // A position at or past the count, say 7 in a table of 5 rows, moves past the last row and
    // stops at EOF.
    if (position >= m_recordset.GetRecordCount()) {
        m_recordset.MoveLast();
        m_recordset.MoveNext();
    } else {
        // Any negative position other than -1 is clamped: -5 places row 0.
        m_recordset.SetAbsolutePosition(qMax(position, 0));
    }
    return true;
}

bool StoreTable::placeForWrite(int position) {
    if (position == -1) {
        m_recordset.AddNew();
        return true;
    }
    if (!placeForRead(position))
        return false;
    m_recordset.Edit();
    return true;
}

void StoreTable::close() {
    m_recordset.Close();
    m_tableDef.Close();
    m_database.Close();
}

void StoreTable::ensureKey(CDaoTableDef& tableDef) {
    bool hasId = false;
    for (int i = 0; i < tableDef.GetFieldCount() && !hasId; ++i) {
        CDaoFieldInfo info;
        tableDef.GetFieldInfo(i, info);
        hasId = info.m_strName == QLatin1String("ID");
    }
    // The name comparison is exact and case-sensitive, so a field named id does not count.
    if (!hasId)
        tableDef.CreateField(QStringLiteral("ID"), dao::dbLong, 4, dao::dbAutoIncrField);
    if (tableDef.GetIndexCount() == 0) {
        CDaoIndexInfo index;
        index.m_strName = QStringLiteral("PrimaryIndex");
        index.m_strField = QStringLiteral("ID");
        index.m_bPrimary = true;
        index.m_bUnique = true;
        index.m_bRequired = true;
        tableDef.CreateIndex(index);
    }
}

CDaoFieldInfo StoreTable::textField(const QString& name, long size, short type) {
    CDaoFieldInfo info;
    info.m_strName = name;
    info.m_nType = type;
    // A memo field carries no size: textField("Notiz", 80, dao::dbMemo) gets size 0 and the
    // updatable attribute instead of the variable one.
    info.m_lSize = type == dao::dbMemo ? 0 : size;
    info.m_lAttributes = type == dao::dbMemo ? dao::dbUpdatableField : dao::dbVariableField;
    info.m_bRequired = false;
    info.m_bAllowZeroLength = true;
    info.m_lCollatingOrder = 1033;
    return info;
}

void StoreTable::createDatabase(const QString& path, const QString& table, const QVector<CDaoFieldInfo>& fields,
                                store::PasswordRole role, const QList<QStringList>& scanIndexes,
                                const QList<SeekFields>& seekIndexes) {
    createDatabase(path, {TableFields{table, fields, scanIndexes, seekIndexes}}, role);
}

void StoreTable::createDatabase(const QString& path, const QList<TableFields>& tables, store::PasswordRole role) {
    store::RequirePassword(role, path);
    // The file is keyed from its first page on and takes its name only when it is whole (at Close); a
    // failure or a kill before that leaves no file of that name.
    CDaoDatabase database;
    QString locale = QString::fromLatin1(dao::dbLangGeneral);
    // Without a password role the connect string is the language constant alone. Otherwise ";pwd="
    // and the role's password are appended to it.
    if (role != store::PasswordRole::None)
        locale += QStringLiteral(";pwd=") + store::Password(role);
    database.Create(path, locale, dao::dbVersion40);
    for (const TableFields& table : tables) {
        CDaoTableDef tableDef(&database);
        tableDef.Create(table.table);
        for (const CDaoFieldInfo& field : table.fields)
            tableDef.CreateField(field);
        tableDef.Append();
        for (const QStringList& scanIndex : table.scanIndexes)
            tableDef.CreateScanIndex(scanIndex);
        for (const SeekFields& seek : table.seekIndexes)
            tableDef.CreateSeekIndex(seek.field, seek.kind, seek.covering);
        CDaoRecordset recordset(&database);
        recordset.Open(&tableDef);
        recordset.Close();
        tableDef.Close();
    }
    database.Close();
}

void StoreTable::setPassword(const QString& path, const QString& oldPassword, const QString& newPassword) {
    CDaoDatabase database;
    // The old password serves twice: in the connect string for the open, and as the first argument
    // to SetPassword.
    database.Open(path, true, false, QStringLiteral(";pwd=") + oldPassword);
    database.SetPassword(oldPassword, newPassword);
    database.Close();
}

int StoreTable::readColumns(const QString& path, store::PasswordRole role, const QString& table, int position,
                            const QStringList& columns, QStringList& values) {
    StoreTable access(path, role, table);
    if (!access.placeForRead(position))
        return 0;
    // The texts are collected separately and moved into values only after close. A failure while
    // reading or closing therefore leaves values as it was.
    QStringList read;
    for (const QString& column : columns)
        read << access.recordset().GetFieldValueText(column);
    access.close();
    values = read;
    return 1;
}

int StoreTable::writeColumns(const QString& path, store::PasswordRole role, const QString& table, int position,
                             const QStringList& columns, const QStringList& values, bool keyStep) {
    StoreTable access(path, role, table, false, true);
    // The record set is opened only after the key step, so it is built on the table as that step
    // left it.
    if (keyStep)
        ensureKey(access.tableDef());
    access.openRecordset();
    if (!access.placeForWrite(position))
        return 0;
    for (qsizetype i = 0; i < columns.size(); ++i)
        access.recordset().SetFieldValue(columns[i], values.value(i));
    access.recordset().Update();
    access.close();
    return 1;
}

int StoreTable::count(const QString& path, store::PasswordRole role, const QString& table, bool readOnly) {
    StoreTable access(path, role, table, readOnly);
    const int rows = access.recordset().IsEOF() ? 0 : int(access.recordset().GetRecordCount());
    access.close();
    return rows;
}

int StoreTable::deleteRow(const QString& path, store::PasswordRole role, const QString& table, int position) {
    StoreTable access(path, role, table);
    if (!access.placeForRead(position))
        return 0;
    access.recordset().Delete();
    access.close();
    return 1;
}
