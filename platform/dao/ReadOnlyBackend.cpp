/*
 * Gives an outside file, read whole once, the back end's interface: the derived constructor passes
 * its tables to setTables(), and lookups then find tables by name without regard to case, first
 * match first. Each table's rows sit in a shared, unchanging vector that every cursor of the table
 * also holds, so a cursor keeps its rows even after close() empties the table list. Every method
 * that would change the file raises ErrReadOnly through refuseChange(). germanNumberText() turns
 * numbers into the texts the cells show.
 */
#include "platform/dao/ReadOnlyBackend.h"

#include "platform/dao/CDaoException.h"

#include <cmath>

namespace dao {

namespace {

class MemoryCursor : public RowCursor {
public:
    explicit MemoryCursor(std::shared_ptr<const QVector<SourceTable::Row>> rows) : m_rows(std::move(rows)) {}

    bool seek(int position) override {
        // A position outside the rows leaves the cursor on none, so value() gives the default
        // Value until a seek succeeds.
        m_current = position >= 0 && position < m_rows->size() ? position : -1;
        return m_current >= 0;
    }

    Value value(int field) override {
        Value result;
        if (m_current < 0)
            return result;
        const SourceTable::Row& row = (*m_rows)[m_current];
        // A field past the row's end or a nullopt value both read as the default Value.
        if (field < 0 || field >= row.size() || !row[field])
            return result;
        result.kind = Value::Text;
        // Points into the shared row, which lives as long as this cursor holds m_rows.
        result.text = row[field]->constData();
        result.length = int(row[field]->size());
        return result;
    }

    // The rows never change, so there is nothing to drop.
    void invalidate() override {}

private:
    std::shared_ptr<const QVector<SourceTable::Row>> m_rows;
    int m_current = -1;
};

} // namespace

ReadOnlyBackend::ReadOnlyBackend(QString path) : m_path(std::move(path)) {}

void ReadOnlyBackend::setTables(QVector<SourceTable> tables) {
    m_tables.clear();
    for (SourceTable& source : tables) {
        Table table;
        table.schema.name = source.name;
        table.schema.fields = source.fields;
        for (int f = 0; f < table.schema.fields.size(); ++f)
            table.schema.fields[f].m_nOrdinalPosition = short(f);
        // Every field's counter starts at 1.
        table.schema.nextCounter = QVector<qint64>(table.schema.fields.size(), 1);
        // A row never holds more values than the table has fields.
        for (SourceTable::Row& row : source.rows)
            row.resize(table.schema.fields.size());
        table.rows = std::make_shared<const QVector<SourceTable::Row>>(std::move(source.rows));
        m_tables << table;
    }
}

QStringList ReadOnlyBackend::tableNames() {
    if (m_closed)
        CDaoException::Throw(ErrObjectClosed);
    QStringList names;
    for (const Table& table : std::as_const(m_tables))
        names << table.schema.name;
    return names;
}

const ReadOnlyBackend::Table& ReadOnlyBackend::find(const QString& name) const {
    if (m_closed)
        CDaoException::Throw(ErrObjectClosed);
    for (const Table& table : m_tables) {
        // Without regard to case, the first of two matching names wins.
        if (table.schema.name.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    }
    CDaoException::Throw(ErrTableNotFound, name);
}

std::optional<TableSchema> ReadOnlyBackend::table(const QString& name) {
    if (m_closed)
        CDaoException::Throw(ErrObjectClosed);
    for (const Table& table : std::as_const(m_tables)) {
        if (table.schema.name.compare(name, Qt::CaseInsensitive) == 0)
            return table.schema;
    }
    // Unlike find(), an unknown name is no error here.
    return std::nullopt;
}

int ReadOnlyBackend::rowCount(const TableSchema& table) {
    // Raises ErrTableNotFound for an unknown name and ErrObjectClosed after close().
    return int(find(table.name).rows->size());
}

std::unique_ptr<RowCursor> ReadOnlyBackend::openCursor(const TableSchema& table) {
    return std::make_unique<MemoryCursor>(find(table.name).rows);
}

void ReadOnlyBackend::refuseChange() const {
    CDaoException::Throw(ErrReadOnly, m_path);
}

void ReadOnlyBackend::createTable(const TableSchema&) {
    refuseChange();
}

void ReadOnlyBackend::addField(const TableSchema&, const CDaoFieldInfo&) {
    refuseChange();
}

void ReadOnlyBackend::addIndex(const TableSchema&, const CDaoIndexInfo&) {
    refuseChange();
}

void ReadOnlyBackend::setNextCounter(const TableSchema&, int, qint64) {
    refuseChange();
}

void ReadOnlyBackend::widenTextField(const TableSchema&, int, long) {
    refuseChange();
}

void ReadOnlyBackend::addScanIndex(const TableSchema&, const QVector<int>&) {
    refuseChange();
}

void ReadOnlyBackend::insertRow(const TableSchema&, int, const QVector<std::optional<QVariant>>&) {
    refuseChange();
}

void ReadOnlyBackend::updateRow(const TableSchema&, int, const QVector<std::optional<QVariant>>&) {
    refuseChange();
}

void ReadOnlyBackend::deleteRow(const TableSchema&, int) {
    refuseChange();
}

void ReadOnlyBackend::changePassword(const QString&) {
    refuseChange();
}

void ReadOnlyBackend::close() {
    if (m_closed)
        return;
    // Cursors already opened keep their rows; every later lookup raises ErrObjectClosed.
    m_closed = true;
    m_tables.clear();
}

QByteArray germanNumberText(double value) {
    // NaN and infinities give an empty text.
    if (!std::isfinite(value))
        return {};
    // Whole numbers below 1e15 print as integers: 3.0 gives "3".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QByteArray::number(qint64(value));
    QByteArray text = QByteArray::number(value, 'g', 15);
    if (text.contains('e')) // very large or very small: the fixed form a cell shows
        text = QByteArray::number(value, 'f', 10);
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    // 2.5 becomes "2.5" and then "2,5".
    return text.replace('.', ',');
}

} // namespace dao
