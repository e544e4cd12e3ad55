#pragma once

#include "platform/dao/CDaoFieldInfo.h"
#include "platform/dao/CDaoIndexInfo.h"
#include "platform/dao/DaoBackend.h"

#include <QString>

#include <memory>

class CDaoDatabase;

// The definition of one table: its fields and indexes. Open an existing one by name, or Create a
// new one, give it fields and Append it to the database. Fields and indexes created on an appended
// table exist at once.
class CDaoTableDef {
public:
    explicit CDaoTableDef(CDaoDatabase* database);

    // Raises 3265 when the database has no table of that name.
    void Open(const QString& name);
    void Create(const QString& name, long attributes = 0);
    // Makes a created table part of the database (3264 when it has no field yet).
    void Append();
    void Close();
    bool IsOpen() const { return m_open; }
    QString GetName() const { return m_table.name; }

    int GetFieldCount() const;
    void GetFieldInfo(int index, CDaoFieldInfo& info) const;
    // Raises 3265 for a missing field.
    void GetFieldInfo(const QString& name, CDaoFieldInfo& info) const;
    void CreateField(const QString& name, short type, long size, long attributes = 0);
    void CreateField(const CDaoFieldInfo& info);

    int GetIndexCount() const;
    void GetIndexInfo(int index, CDaoIndexInfo& info) const;
    void CreateIndex(const CDaoIndexInfo& info);

    // An engine extension beyond the table's own indexes: a hidden covering index of `fields` in
    // natural order, so that a walk that reads only (some of) these fields reads a fraction of the
    // file. It is not counted or listed among the indexes and changes no result. Appended tables only.
    void CreateScanIndex(const QStringList& fields);
    // Another hidden index: on the date key (dao::SeekIndex::DateKey) or the case-folded text
    // (dao::SeekIndex::Folded) of one field, so that a find whose criteria requires "DateKey(field)
    // Between" or "field = literal" (alone or as a term of an AND) seeks its candidates instead of
    // reading every row; the criteria still decides each candidate, so no result changes. Files
    // without it keep the walk. `covering` fields are carried in the index as well, so that a find
    // whose criteria reads only them never fetches a row of the table. Appended tables only.
    void CreateSeekIndex(const QString& field, dao::SeekIndex::Kind kind, const QStringList& covering = {});

    // An engine extension: gives text field `name` room for `size` characters when it has less; a
    // wider field stays as it is. Appended tables only.
    void WidenTextField(const QString& name, long size);

    // Checks a name the way the engine does (3125 for a bad one).
    static void checkName(const QString& name);

private:
    void requireOpen() const;

    CDaoDatabase* m_database;
    dao::TableSchema m_table;
    bool m_open = false;
    bool m_appended = false;
};
