#pragma once

#include "platform/dao/CDaoFieldInfo.h"
#include "platform/dao/DaoBackend.h"
#include "platform/dao/DaoConstants.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class CDaoDatabase;
class CDaoTableDef;

namespace dao {
class DaoCriteria;
}

// A dynaset over all rows of one table, in natural (insertion) order. The query texts the system
// uses are accepted: "Select * from T", "select * from [T]" (a "]" in the name doubled), with any
// case of the keywords; anything else raises 3131. Positions are 0-based; an empty set is at BOF and
// EOF. Field values are QVariant: null for Null, int for the whole-number types, double, bool or
// QString otherwise.
class CDaoRecordset {
public:
    explicit CDaoRecordset(CDaoDatabase* database);
    ~CDaoRecordset();
    CDaoRecordset(const CDaoRecordset&) = delete;
    CDaoRecordset& operator=(const CDaoRecordset&) = delete;

    void Open(int openType, const QString& sql, int options = 0);
    void Open(CDaoTableDef* tableDef, int openType = dao::dbOpenDynaset, int options = 0);
    void Close();
    bool IsOpen() const { return m_open; }
    QString GetName() const { return m_table.name; }

    bool IsBOF() const;
    bool IsEOF() const;
    void MoveFirst();
    void MoveNext();
    void MovePrev();
    void MoveLast();
    long GetRecordCount() const;
    // -1 when there is no current row.
    long GetAbsolutePosition() const;
    void SetAbsolutePosition(long position);

    void AddNew();
    void Edit();
    int GetEditMode() const;
    void Update();
    void CancelUpdate();
    void Delete();

    void SetFieldValue(const QString& name, const QString& value);
    void SetFieldValue(int index, const QString& value);
    void SetFieldValue(const QString& name, long value);
    void SetFieldValue(int index, long value);
    void SetFieldValueNull(const QString& name);
    void SetFieldValueNull(int index);

    QVariant GetFieldValue(const QString& name);
    QVariant GetFieldValue(int index);
    // The value as text: Null gives the empty text.
    QString GetFieldValueText(const QString& name);
    QString GetFieldValueText(int index);

    int GetFieldCount() const;
    void GetFieldInfo(int index, CDaoFieldInfo& info) const;
    void GetFieldInfo(const QString& name, CDaoFieldInfo& info) const;

    // Finds the first (next) row that matches `criteria` and makes it current; false when none
    // does, the current row staying as it was.
    bool FindFirst(const QString& criteria);
    bool FindNext(const QString& criteria);
    // Engine extensions for walks that only count or pick matches: FindNth makes the match after `n`
    // earlier ones current (FindFirst is FindNth with 0); CountMatching gives the number of rows that
    // match. Back ends that can evaluate the criteria in their own engine do so, without handing each
    // row to the program.
    bool FindNth(const QString& criteria, long n);
    long CountMatching(const QString& criteria);
    // The number the auto-increment field `name` hands out next: above every value the table holds in it,
    // whoever wrote them (the open puts it above the values another program wrote). May lie beyond what the
    // field can hold; an AddNew then raises 3920.
    long GetNextCounter(const QString& name) const;

    // The table name of a query text the engine accepts; raises 3131 for any other text.
    static QString tableOfQuery(const QString& sql);

private:
    void requireOpen() const;
    // A current row by position (not read).
    void requirePlaced() const;
    // A current row, read.
    void requireCurrent();
    int fieldIndex(const QString& name) const;
    void setValue(int index, const QVariant& value);
    QVariant toVariant(const dao::Value& value, int field) const;
    // The current value of field `index`: the edit buffer's when set, else the row's.
    std::optional<QVariant> buffered(int index) const;
    QVariant defaultValue(int field) const;
    const dao::DaoCriteria& parsed(const QString& criteria);
    bool findFrom(int start, const QString& criteria, int skip = 0);

    CDaoDatabase* m_database;
    std::shared_ptr<dao::Backend> m_backend;
    std::unique_ptr<dao::RowCursor> m_cursor;
    dao::TableSchema m_table;
    QHash<QString, int> m_fieldByName;   // exact names
    QHash<QString, int> m_fieldByFolded; // case-folded names
    QHash<QString, std::shared_ptr<dao::DaoCriteria>> m_criteria;
    QVector<std::optional<QVariant>> m_buffer;
    bool m_open = false;
    int m_count = 0;
    int m_position = -1;
    bool m_deleted = false;
    int m_editMode = dao::dbEditNone;
};
