/*
 * Presents one table of the back end as a DAO-style record set. Open accepts only "select * from
 * <table>", copies the table's schema, opens a cursor and counts the rows. The position runs from
 * -1 (before the first row) to m_count (after the last), and m_deleted marks a current row that
 * was just deleted. AddNew and Edit collect values in m_buffer, one entry per field, with an unset
 * entry meaning "not given". SetFieldValue converts and checks each value, and Update validates
 * the row, hands out counters and writes it. Reads come from the buffer during an edit and
 * otherwise from the cursor, sought to the position.
 */
#include "platform/dao/CDaoRecordset.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoTableDef.h"
#include "platform/dao/DaoCriteria.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// Integer types; booleans are stored as integers too.
bool isWholeNumberType(short type) {
    return type == dao::dbLong || type == dao::dbInteger || type == dao::dbByte || type == dao::dbBoolean;
}

// Types handled as double, currency included.
bool isRealType(short type) {
    return type == dao::dbSingle || type == dao::dbDouble || type == dao::dbCurrency;
}

} // namespace

CDaoRecordset::CDaoRecordset(CDaoDatabase* database) : m_database(database) {}

CDaoRecordset::~CDaoRecordset() {
    Close();
}

// Accepts only a whole-table query and returns the table name. "SELECT * FROM [a]]b];" gives
// "a]b", and "select * from Orders" gives "Orders". A field list, a where clause or a name with
// spaces that is not in brackets raises ErrUnsupportedQuery.
QString CDaoRecordset::tableOfQuery(const QString& sql) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+(?:\\[((?:[^\\]]|\\]\\])+)\\]|([^\\s\\[\\];]+))\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(sql);
    if (!match.hasMatch())
        CDaoException::Throw(dao::ErrUnsupportedQuery, sql);
    // A bracketed name holds at least one character, so a non-empty group 1 tells the bracketed
    // form from the plain one.
    if (match.capturedLength(1) > 0)
        return match.captured(1).replace(QLatin1String("]]"), QLatin1String("]"));
    return match.captured(2);
}

// Closes first so the old cursor and criteria cache go. A missing table raises while the record
// set is still closed.
void CDaoRecordset::Open(int /*openType*/, const QString& sql, int /*options*/) {
    Close();
    const QString name = tableOfQuery(sql);
    std::shared_ptr<dao::Backend> backend = m_database->backend();
    std::optional<dao::TableSchema> table = backend->table(name);
    if (!table)
        CDaoException::Throw(dao::ErrTableNotFound, name);
    m_backend = std::move(backend);
    m_table = std::move(*table);
    m_fieldByName.clear();
    m_fieldByFolded.clear();
    // Two lookups per field: fieldIndex tries the exact name first, then the case-folded one.
    for (int i = 0; i < m_table.fields.size(); ++i) {
        m_fieldByName.insert(m_table.fields[i].m_strName, i);
        m_fieldByFolded.insert(m_table.fields[i].m_strName.toCaseFolded(), i);
    }
    m_cursor = m_backend->openCursor(m_table);
    m_count = m_backend->rowCount(m_table);
    // An empty table starts with position -1; with m_count 0, IsBOF and IsEOF are both true.
    m_position = m_count > 0 ? 0 : -1;
    m_deleted = false;
    m_editMode = dao::dbEditNone;
    m_open = true;
}

void CDaoRecordset::Open(CDaoTableDef* tableDef, int openType, int options) {
    QString name = tableDef->GetName();
    // Doubling "]" lets tableOfQuery recover the exact name; `name` is a copy, so the table
    // definition keeps its own.
    Open(openType,
         QStringLiteral("select * from [") + name.replace(QLatin1String("]"), QLatin1String("]]")) + QLatin1Char(']'),
         options);
}

// The schema copy and buffer stay, but with m_open false every checked method raises
// ErrObjectClosed, and a pending edit is dropped.
void CDaoRecordset::Close() {
    m_cursor.reset();
    m_backend.reset();
    m_criteria.clear();
    m_open = false;
    m_editMode = dao::dbEditNone;
}

void CDaoRecordset::requireOpen() const {
    if (!m_open)
        CDaoException::Throw(dao::ErrObjectClosed);
}

bool CDaoRecordset::IsBOF() const {
    requireOpen();
    return m_count == 0 || m_position < 0;
}

bool CDaoRecordset::IsEOF() const {
    requireOpen();
    return m_count == 0 || m_position >= m_count;
}

void CDaoRecordset::MoveFirst() {
    requireOpen();
    if (m_count == 0)
        CDaoException::Throw(dao::ErrNoCurrentRecord);
    m_editMode = dao::dbEditNone;
    m_position = 0;
    m_deleted = false;
}

void CDaoRecordset::MoveLast() {
    requireOpen();
    if (m_count == 0)
        CDaoException::Throw(dao::ErrNoCurrentRecord);
    m_editMode = dao::dbEditNone;
    m_position = m_count - 1;
    m_deleted = false;
}

// IsEOF also checks that the set is open. Example: deleting row 3 of 5 leaves m_count 4 and the
// position at 3, which now holds the former row 4, so no increment happens.
void CDaoRecordset::MoveNext() {
    if (IsEOF())
        CDaoException::Throw(dao::ErrNoCurrentRecord);
    m_editMode = dao::dbEditNone;
    // After a delete the next row has moved up into the deleted one's position.
    if (!m_deleted)
        ++m_position;
    m_deleted = false;
}

// From the end position (m_count) this reaches the last row; from row 0 it reaches -1, before the
// first.
void CDaoRecordset::MovePrev() {
    if (IsBOF())
        CDaoException::Throw(dao::ErrNoCurrentRecord);
    m_editMode = dao::dbEditNone;
    --m_position;
    m_deleted = false;
}

long CDaoRecordset::GetRecordCount() const {
    requireOpen();
    return m_count;
}

// Gives -1 whenever there is no current row, including just after a delete.
long CDaoRecordset::GetAbsolutePosition() const {
    if (IsBOF() || IsEOF() || m_deleted)
        return -1;
    return m_position;
}

void CDaoRecordset::SetAbsolutePosition(long position) {
    requireOpen();
    if (position < 0 || position >= m_count)
        CDaoException::Throw(dao::ErrInvalidArgument);
    m_editMode = dao::dbEditNone;
    m_position = int(position);
    m_deleted = false;
}

// Checks only the position; requireCurrent also seeks the cursor, which fails when the row is no
// longer there.
void CDaoRecordset::requirePlaced() const {
    if (IsBOF() || IsEOF())
        CDaoException::Throw(dao::ErrNoCurrentRecord);
    if (m_deleted)
        CDaoException::Throw(dao::ErrRecordDeleted);
}

void CDaoRecordset::requireCurrent() {
    requirePlaced();
    if (!m_cursor->seek(m_position))
        CDaoException::Throw(dao::ErrNoCurrentRecord);
}

// Works at any position, even in an empty set, and does not move; every field starts unset.
void CDaoRecordset::AddNew() {
    requireOpen();
    m_buffer = QVector<std::optional<QVariant>>(m_table.fields.size());
    m_editMode = dao::dbEditAdd;
}

void CDaoRecordset::Edit() {
    // The row is not read: positions 0 to count - 1 all exist, and the update raises 3021 should the
    // row have gone meanwhile.
    requirePlaced();
    m_buffer = QVector<std::optional<QVariant>>(m_table.fields.size());
    m_editMode = dao::dbEditInProgress;
}

int CDaoRecordset::GetEditMode() const {
    requireOpen();
    return m_editMode;
}

// The buffer is kept, but with no edit mode buffered() ignores it.
void CDaoRecordset::CancelUpdate() {
    requireOpen();
    if (m_editMode == dao::dbEditNone)
        CDaoException::Throw(dao::ErrUpdateWithoutEdit);
    m_editMode = dao::dbEditNone;
}

// Trims the default, strips one pair of surrounding double quotes and converts it by the field's
// type. "\"abc\"" gives abc, and "5" in a Long field gives 5. An empty default gives a null value,
// not an unset one.
QVariant CDaoRecordset::defaultValue(int field) const {
    QString text = m_table.fields[field].m_strDefaultValue.trimmed();
    if (text.isEmpty())
        return {};
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    const short type = m_table.fields[field].m_nType;
    if (isWholeNumberType(type))
        return QVariant(text.toLongLong());
    if (isRealType(type))
        return QVariant(text.toDouble());
    return QVariant(text);
}

// Works on copies of the buffer and the counters, so an error raised during validation writes
// nothing and leaves m_table.nextCounter as it was.
void CDaoRecordset::Update() {
    requireOpen();
    if (m_editMode == dao::dbEditNone)
        CDaoException::Throw(dao::ErrUpdateWithoutEdit);
    const bool adding = m_editMode == dao::dbEditAdd;
    QVector<std::optional<QVariant>> values = m_buffer;
    QVector<qint64> counters = m_table.nextCounter;
    for (int i = 0; i < m_table.fields.size(); ++i) {
        const CDaoFieldInfo& field = m_table.fields[i];
        // Counter example: with next counter 7, an added row without a value gets 7 and the
        // counter becomes 8. An explicit 20 raises it to 21, and an explicit 3 leaves it at 7.
        // This also holds for an explicit value written by Edit.
        if (field.m_lAttributes & dao::dbAutoIncrField) {
            // The counter stays above every value of the field, also one written here explicitly. A number
            // beyond what the field holds (another program gave a row the highest one) is never handed out.
            if (adding && (!values[i] || values[i]->isNull())) {
                if (counters[i] > std::numeric_limits<qint32>::max())
                    CDaoException::Throw(dao::ErrIdLimit, m_database->GetName());
                values[i] = QVariant(counters[i]);
            }
            if (values[i] && !values[i]->isNull())
                counters[i] = std::max(counters[i], values[i]->toLongLong() + 1);
        }
        // On an add, unset fields take their default, so a required field with no default fails
        // below as null. On an edit, unset fields are skipped and keep their stored value.
        if (adding && !values[i])
            values[i] = defaultValue(i);
        if (!values[i])
            continue;
        const QVariant& v = *values[i];
        bool requiredByIndex = false;
        // A null is refused in any field that a primary or required index covers; index fields are
        // matched case-insensitively.
        for (const CDaoIndexInfo& index : std::as_const(m_table.indexes))
            requiredByIndex = requiredByIndex || ((index.m_bPrimary || index.m_bRequired) &&
                                                  index.m_strField.compare(field.m_strName, Qt::CaseInsensitive) == 0);
        if (v.isNull() && requiredByIndex)
            CDaoException::Throw(dao::ErrNullInIndex, field.m_strName);
        if (v.isNull() && field.m_bRequired)
            CDaoException::Throw(dao::ErrRequired, field.m_strName);
        if (!field.m_bAllowZeroLength && v.typeId() == QMetaType::QString && v.toString().isEmpty())
            CDaoException::Throw(dao::ErrZeroLength, field.m_strName);
    }
    // Writes only the counters that changed, and only after the row itself was written.
    const auto counted = [&] {
        for (int i = 0; i < counters.size(); ++i) {
            if (counters[i] != m_table.nextCounter[i])
                m_backend->setNextCounter(m_table, i, counters[i]);
        }
        m_table.nextCounter = counters;
    };
    if (adding) {
        // A set standing at its end stays at its end after the add; otherwise the position does
        // not move.
        const bool atEnd = m_count > 0 && m_position >= m_count;
        // Another record set of the same open may have added rows since this one counted.
        const int position = m_backend->rowCount(m_table);
        m_backend->insertRow(m_table, position, values);
        counted();
        // Counting from the back end's fresh row count also takes in rows added by other record
        // sets.
        m_count = position + 1;
        if (atEnd)
            m_position = m_count;
    } else {
        m_backend->updateRow(m_table, m_position, values);
        counted();
    }
    m_editMode = dao::dbEditNone;
}

// The deleted flag makes data access raise ErrRecordDeleted until the next move; the row count is
// read again from the back end.
void CDaoRecordset::Delete() {
    requireCurrent();
    m_editMode = dao::dbEditNone;
    m_backend->deleteRow(m_table, m_position);
    m_count = m_backend->rowCount(m_table);
    m_deleted = true;
}

int CDaoRecordset::fieldIndex(const QString& name) const {
    requireOpen();
    auto it = m_fieldByName.constFind(name);
    if (it != m_fieldByName.constEnd())
        return *it;
    it = m_fieldByFolded.constFind(name.toCaseFolded());
    if (it == m_fieldByFolded.constEnd())
        CDaoException::Throw(dao::ErrItemNotFound, name);
    return *it;
}

// Needs an edit in progress. A null value sets the entry to null explicitly, unlike an unset
// entry.
void CDaoRecordset::setValue(int index, const QVariant& value) {
    requireOpen();
    if (m_editMode == dao::dbEditNone)
        CDaoException::Throw(dao::ErrUpdateWithoutEdit);
    if (index < 0 || index >= m_table.fields.size())
        CDaoException::Throw(dao::ErrItemNotFound, QString::number(index));
    const CDaoFieldInfo& field = m_table.fields[index];
    if (value.isNull()) {
        m_buffer[index] = QVariant();
        return;
    }
    // Texts are trimmed and parsed: "  42 " gives 42, while "abc" or 3000000000 (outside 32 bits)
    // raises ErrConversion. Booleans are stored as -1 or 0, so "5" becomes -1.
    if (isWholeNumberType(field.m_nType)) {
        bool ok = true;
        qint64 number =
            value.typeId() == QMetaType::QString ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong();
        if (!ok || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
            CDaoException::Throw(dao::ErrConversion, field.m_strName);
        if (field.m_nType == dao::dbBoolean)
            number = number != 0 ? -1 : 0;
        m_buffer[index] = QVariant(number);
    } else if (isRealType(field.m_nType)) {
        bool ok = true;
        const double number =
            value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble();
        if (!ok)
            CDaoException::Throw(dao::ErrConversion, field.m_strName);
        m_buffer[index] = QVariant(number);
    } else {
        const QString text = value.toString();
        // Only Text fields with a positive size are limited, counted in QString characters. With
        // size 10, an 11-character text raises ErrFieldTooSmall, naming the field and the size.
        if (field.m_nType == dao::dbText && field.m_lSize > 0 && text.size() > field.m_lSize)
            CDaoException::Throw(dao::ErrFieldTooSmall, field.m_strName, QString::number(field.m_lSize));
        m_buffer[index] = QVariant(text);
    }
}

void CDaoRecordset::SetFieldValue(const QString& name, const QString& value) {
    // A null string is written as an empty text, never as null; SetFieldValueNull writes null.
    setValue(fieldIndex(name), QVariant(value.isNull() ? QStringLiteral("") : value));
}

void CDaoRecordset::SetFieldValue(int index, const QString& value) {
    setValue(index, QVariant(value.isNull() ? QStringLiteral("") : value));
}

void CDaoRecordset::SetFieldValue(const QString& name, long value) {
    setValue(fieldIndex(name), QVariant(qint64(value)));
}

void CDaoRecordset::SetFieldValue(int index, long value) {
    setValue(index, QVariant(qint64(value)));
}

void CDaoRecordset::SetFieldValueNull(const QString& name) {
    setValue(fieldIndex(name), QVariant());
}

void CDaoRecordset::SetFieldValueNull(int index) {
    setValue(index, QVariant());
}

// An integer in a Boolean field becomes bool, one in another integer field becomes int, and one in
// any other field stays 64-bit. Texts are decoded from UTF-8.
QVariant CDaoRecordset::toVariant(const dao::Value& value, int field) const {
    const short type = m_table.fields[field].m_nType;
    switch (value.kind) {
    case dao::Value::Null:
        return {};
    case dao::Value::Integer:
        if (type == dao::dbBoolean)
            return QVariant(value.integer != 0);
        if (isWholeNumberType(type))
            return QVariant(int(value.integer));
        return QVariant(qint64(value.integer));
    case dao::Value::Real:
        return QVariant(value.real);
    case dao::Value::Text:
        return QVariant(QString::fromUtf8(value.text, value.length));
    }
    return {};
}

// Gives the buffered value during an edit when the field was set. A field not set during an add
// reads as null, neither its default nor the cursor's row. No value means the caller must read
// from the cursor.
std::optional<QVariant> CDaoRecordset::buffered(int index) const {
    requireOpen();
    if (index < 0 || index >= m_table.fields.size())
        CDaoException::Throw(dao::ErrItemNotFound, QString::number(index));
    if (m_editMode != dao::dbEditNone && m_buffer[index])
        return *m_buffer[index];
    if (m_editMode == dao::dbEditAdd)
        return QVariant();
    return std::nullopt;
}

QVariant CDaoRecordset::GetFieldValue(int index) {
    if (std::optional<QVariant> value = buffered(index))
        return *value;
    requireCurrent();
    return toVariant(m_cursor->value(index), index);
}

QVariant CDaoRecordset::GetFieldValue(const QString& name) {
    return GetFieldValue(fieldIndex(name));
}

// A stored text is decoded directly without a QVariant. Null gives an empty text, and a boolean
// gives "-1" or "0".
QString CDaoRecordset::GetFieldValueText(int index) {
    std::optional<QVariant> value = buffered(index);
    if (!value) {
        requireCurrent();
        const dao::Value v = m_cursor->value(index);
        if (v.kind == dao::Value::Text)
            return QString::fromUtf8(v.text, v.length);
        value = toVariant(v, index);
    }
    if (value->isNull())
        return QStringLiteral("");
    if (value->typeId() == QMetaType::Bool)
        return value->toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    return value->toString();
}

QString CDaoRecordset::GetFieldValueText(const QString& name) {
    return GetFieldValueText(fieldIndex(name));
}

int CDaoRecordset::GetFieldCount() const {
    requireOpen();
    return int(m_table.fields.size());
}

void CDaoRecordset::GetFieldInfo(int index, CDaoFieldInfo& info) const {
    requireOpen();
    if (index < 0 || index >= m_table.fields.size())
        CDaoException::Throw(dao::ErrItemNotFound, QString::number(index));
    info = m_table.fields[index];
}

void CDaoRecordset::GetFieldInfo(const QString& name, CDaoFieldInfo& info) const {
    info = m_table.fields[fieldIndex(name)];
}

// Each criteria text is parsed once and cached until Close. The reference stays valid while its
// cache entry holds it.
const dao::DaoCriteria& CDaoRecordset::parsed(const QString& criteria) {
    requireOpen();
    auto it = m_criteria.constFind(criteria);
    if (it == m_criteria.constEnd())
        it = m_criteria.insert(criteria, std::make_shared<dao::DaoCriteria>(criteria, m_table.fields));
    return **it;
}

// Searches rows from `start` (at least 0) up to m_count. On a miss the position and the edit stay
// as they were; a hit moves to the row and ends any edit.
bool CDaoRecordset::findFrom(int start, const QString& criteria, int skip) {
    const dao::DaoCriteria& condition = parsed(criteria);
    const int row = m_backend->findRow(m_table, condition, std::max(start, 0), m_count, skip);
    if (row < 0)
        return false;
    m_editMode = dao::dbEditNone;
    m_position = row;
    m_deleted = false;
    return true;
}

bool CDaoRecordset::FindFirst(const QString& criteria) {
    return findFrom(0, criteria);
}

bool CDaoRecordset::FindNext(const QString& criteria) {
    requireOpen();
    // Starts at row 0 from before the first row. After a delete it starts at the deleted row's
    // position, which now holds the next row; otherwise it starts one past the current row.
    const int start = m_position < 0 ? 0 : (m_deleted ? m_position : m_position + 1);
    return findFrom(start, criteria);
}

bool CDaoRecordset::FindNth(const QString& criteria, long n) {
    if (n < 0)
        CDaoException::Throw(dao::ErrInvalidArgument);
    // Negative n raises; larger n is capped at the int maximum.
    return findFrom(0, criteria, int(std::min<long>(n, std::numeric_limits<int>::max())));
}

long CDaoRecordset::GetNextCounter(const QString& name) const {
    // Reads the schema copy taken at Open, updated only by this record set's own Update; a field
    // without a counter entry gives 1.
    return long(m_table.nextCounter.value(fieldIndex(name), 1));
}

long CDaoRecordset::CountMatching(const QString& criteria) {
    const dao::DaoCriteria& condition = parsed(criteria);
    // An empty set gives 0 without asking the back end; otherwise only the first m_count rows are
    // counted.
    return m_count > 0 ? m_backend->countRows(m_table, condition, m_count) : 0;
}
