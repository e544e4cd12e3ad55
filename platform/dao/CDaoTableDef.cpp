/*
 * Keeps one table's schema in m_table and either mirrors an existing table (Open) or builds a new
 * one in memory (Create), which Append then hands to the backend in one createTable call.
 * m_appended decides where later changes go. Before Append, CreateField and CreateIndex only grow
 * m_table. After it, each change is first applied to the backend and only then recorded, so a
 * backend call that raises leaves m_table as it was. The scan, seek and widen extensions need an
 * appended table, and the getters and creators first require an open definition.
 */
#include "platform/dao/CDaoTableDef.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"

#include <memory>
#include <optional>

CDaoTableDef::CDaoTableDef(CDaoDatabase* database) : m_database(database) {}

void CDaoTableDef::checkName(const QString& name) {
    // Rejects an empty name, one over 64 characters, and one starting with a space or with two
    // underscores. The loop then refuses any control character below 32 and any of . ! [ ] ` and
    // ".
    bool ok = !name.isEmpty() && name.size() <= 64 && !name.startsWith(QLatin1Char(' ')) &&
              !name.startsWith(QLatin1String("__"));
    for (QChar c : name)
        ok = ok && c.unicode() >= 32 && !QStringLiteral(".![]`\"").contains(c);
    if (!ok)
        CDaoException::Throw(dao::ErrInvalidName, name);
}

void CDaoTableDef::requireOpen() const {
    if (!m_open)
        CDaoException::Throw(dao::ErrObjectClosed);
}

void CDaoTableDef::Open(const QString& name) {
    std::optional<dao::TableSchema> table = m_database->backend()->table(name);
    // A name the backend does not know raises ErrItemNotFound and leaves the definition as it was.
    if (!table)
        CDaoException::Throw(dao::ErrItemNotFound, name);
    m_table = *table;
    m_open = true;
    // An opened table already exists in the database, so it counts as appended: Append refuses it,
    // and new fields and indexes go straight to the backend.
    m_appended = true;
}

void CDaoTableDef::Create(const QString& name, long /*attributes*/) {
    checkName(name);
    // Only an existing table of that name is refused here; nothing reaches the backend until
    // Append.
    if (m_database->backend()->table(name))
        CDaoException::Throw(dao::ErrTableExists, name);
    m_table = dao::TableSchema();
    m_table.name = name;
    m_open = true;
    m_appended = false;
}

void CDaoTableDef::Append() {
    requireOpen();
    // A second Append, or one on an opened table, raises ErrTableExists.
    if (m_appended)
        CDaoException::Throw(dao::ErrTableExists, m_table.name);
    if (m_table.fields.isEmpty())
        CDaoException::Throw(dao::ErrNoFields, m_table.name);
    m_database->backend()->createTable(m_table);
    // Set only after createTable returns, so a failing creation leaves the definition appendable
    // again.
    m_appended = true;
}

void CDaoTableDef::Close() {
    // Only the flag is cleared; the schema stays, so GetName still answers after Close.
    m_open = false;
}

int CDaoTableDef::GetFieldCount() const {
    requireOpen();
    return int(m_table.fields.size());
}

void CDaoTableDef::GetFieldInfo(int index, CDaoFieldInfo& info) const {
    requireOpen();
    if (index < 0 || index >= m_table.fields.size())
        CDaoException::Throw(dao::ErrItemNotFound, QString::number(index));
    info = m_table.fields[index];
}

void CDaoTableDef::GetFieldInfo(const QString& name, CDaoFieldInfo& info) const {
    requireOpen();
    for (const CDaoFieldInfo& field : m_table.fields) {
        // Case is ignored, so "Name" finds a field stored as "NAME".
        if (field.m_strName.compare(name, Qt::CaseInsensitive) == 0) {
            info = field;
            return;
        }
    }
    CDaoException::Throw(dao::ErrItemNotFound, name);
}

void CDaoTableDef::CreateField(const QString& name, short type, long size, long attributes) {
    CDaoFieldInfo info;
    info.m_strName = name;
    info.m_nType = type;
    info.m_lSize = size;
    info.m_lAttributes = attributes;
    CreateField(info);
}

void CDaoTableDef::CreateField(const CDaoFieldInfo& info) {
    requireOpen();
    checkName(info.m_strName);
    // Duplicates are found regardless of case, matching the lookup in GetFieldInfo.
    for (const CDaoFieldInfo& field : std::as_const(m_table.fields)) {
        if (field.m_strName.compare(info.m_strName, Qt::CaseInsensitive) == 0)
            CDaoException::Throw(dao::ErrFieldExists, info.m_strName);
    }
    CDaoFieldInfo field = info;
    // Text sizes outside 1..255 become 255, so both 0 and 300 give 255; memo fields carry no size
    // and long fields always 4.
    if (field.m_nType == dao::dbText && (field.m_lSize <= 0 || field.m_lSize > 255))
        field.m_lSize = 255;
    if (field.m_nType == dao::dbMemo)
        field.m_lSize = 0;
    if (field.m_nType == dao::dbLong)
        field.m_lSize = 4;
    // The ordinal is the field's position in m_table.fields: the third field created gets 2.
    field.m_nOrdinalPosition = short(m_table.fields.size());
    // The backend gets the field before m_table does, so a failing addField leaves the schema
    // unchanged.
    if (m_appended)
        m_database->backend()->addField(m_table, field);
    m_table.fields << field;
    // nextCounter runs parallel to fields, one entry each. An auto-increment field added to a
    // stored table with 10 rows hands out 11 next; every other case starts at 1.
    qint64 counter = 1;
    if (m_appended && (field.m_lAttributes & dao::dbAutoIncrField))
        counter = m_database->backend()->rowCount(m_table) + 1;
    m_table.nextCounter << counter;
}

int CDaoTableDef::GetIndexCount() const {
    requireOpen();
    return int(m_table.indexes.size());
}

void CDaoTableDef::GetIndexInfo(int index, CDaoIndexInfo& info) const {
    requireOpen();
    if (index < 0 || index >= m_table.indexes.size())
        CDaoException::Throw(dao::ErrItemNotFound, QString::number(index));
    info = m_table.indexes[index];
}

void CDaoTableDef::CreateIndex(const CDaoIndexInfo& info) {
    requireOpen();
    checkName(info.m_strName);
    CDaoFieldInfo field;
    // Raises ErrItemNotFound for a missing field; the stored index then takes the field's name as
    // the table spells it.
    GetFieldInfo(info.m_strField, field);
    for (const CDaoIndexInfo& index : std::as_const(m_table.indexes)) {
        if (index.m_strName.compare(info.m_strName, Qt::CaseInsensitive) == 0)
            CDaoException::Throw(dao::ErrIndexExists, info.m_strName);
        // A table gets one primary index: a second primary raises ErrPrimaryExists whatever its
        // name.
        if (index.m_bPrimary && info.m_bPrimary)
            CDaoException::Throw(dao::ErrPrimaryExists, info.m_strName);
    }
    CDaoIndexInfo index = info;
    index.m_strField = field.m_strName;
    if (m_appended)
        m_database->backend()->addIndex(m_table, index);
    m_table.indexes << index;
}

void CDaoTableDef::CreateScanIndex(const QStringList& fields) {
    requireOpen();
    // Scan, seek and widen act on the stored table, so a table that exists only in memory raises
    // ErrObjectClosed.
    if (!m_appended)
        CDaoException::Throw(dao::ErrObjectClosed);
    QVector<int> indexes;
    for (const QString& name : fields) {
        CDaoFieldInfo field;
        GetFieldInfo(name, field);
        // Each named field must exist (ErrItemNotFound otherwise); the index keeps their ordinals
        // in the order given.
        indexes << field.m_nOrdinalPosition;
    }
    m_database->backend()->addScanIndex(m_table, indexes);
    m_table.scanIndexes << indexes;
}

void CDaoTableDef::WidenTextField(const QString& name, long size) {
    requireOpen();
    if (!m_appended)
        CDaoException::Throw(dao::ErrObjectClosed);
    CDaoFieldInfo field;
    GetFieldInfo(name, field);
    // Returns quietly for a non-text field, a text field with no size, or one already wide enough:
    // asking to widen a 50-character field to 40 does nothing.
    if (field.m_nType != dao::dbText || field.m_lSize <= 0 || field.m_lSize >= size)
        return;
    m_database->backend()->widenTextField(m_table, field.m_nOrdinalPosition, size);
    // Relies on a field's ordinal being its position in m_table.fields.
    m_table.fields[field.m_nOrdinalPosition].m_lSize = size;
}

void CDaoTableDef::CreateSeekIndex(const QString& name, dao::SeekIndex::Kind kind, const QStringList& covering) {
    requireOpen();
    if (!m_appended)
        CDaoException::Throw(dao::ErrObjectClosed);
    CDaoFieldInfo field;
    GetFieldInfo(name, field);
    // The seek field's ordinal comes first; each covering field, looked up by name, adds its
    // ordinal after.
    dao::SeekIndex index{field.m_nOrdinalPosition, kind};
    for (const QString& other : covering) {
        CDaoFieldInfo carried;
        GetFieldInfo(other, carried);
        index.covering << carried.m_nOrdinalPosition;
    }
    m_database->backend()->addSeekIndex(m_table, index);
    m_table.seekIndexes << index;
}
