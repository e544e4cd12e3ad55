/*
 * Opens one import source and walks its records as lists of texts. A dBase file is read through
 * DbfFile; every other kind goes through an engine database with a dynaset over all rows of one
 * table. open() always starts with close(), so nothing from an earlier source stays. next() then
 * advances m_position and fills m_values, and value() finds a name through fieldIndex() in the
 * order of m_fieldNames. Engine exceptions are caught and kept as text in m_error.
 */
#include "transfer/ImportSource.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dbload/DbfFile.h"
#include "transfer/DatabaseSourceReader.h"

namespace transfer {

ImportSource::ImportSource() = default;

ImportSource::~ImportSource() {
    close();
}

void ImportSource::close() {
    // The record set was made on the database, so it goes first and never outlives it.
    m_records.reset();
    // Nothing was changed: dropping the database ends the open without writing.
    m_database.reset();
    m_dbf.reset();
    m_fieldNames.clear();
    m_values.clear();
    // -1 is before the first record, so the first next() reads position 0.
    m_position = -1;
    m_kind = 0;
}

bool ImportSource::open(int kind, const QString& sourcePath, const QString& sourceTable) {
    close();
    m_error.clear();
    m_cancelled = false;
    // A dBase file needs no engine: its field names come from the file's field list. A failed open
    // leaves m_dbf empty, so recordCount() and next() see no source.
    if (kind == Dbase) {
        m_dbf = std::make_unique<DbfFile>();
        if (!m_dbf->open(sourcePath)) {
            m_error = m_dbf->error();
            m_dbf.reset();
            return false;
        }
        for (const DbfFile::Field& field : m_dbf->fields())
            m_fieldNames << field.name;
        m_kind = kind;
        return true;
    }
    // Any kind other than the four is refused with the engine's invalid-argument text, so both
    // failures reach the caller the same way.
    if (kind != Text && kind != Access && kind != Excel) {
        m_error = CDaoException(dao::ErrInvalidArgument, QString()).GetDescription();
        return false;
    }
    try {
        m_database = std::make_unique<CDaoDatabase>();
        // An Excel workbook is reached through its connect text with an empty database path;
        // Access files and the text import's temporary database are opened by path.
        if (kind == Excel)
            m_database->Open(QString(), false, true, ExcelConnect(sourcePath));
        else
            m_database->Open(sourcePath, false, true, QString());
        m_records = std::make_unique<CDaoRecordset>(m_database.get());
        // A text import always reads table "Temp" and ignores `sourceTable`.
        m_records->Open(dao::dbOpenDynaset, SelectAllFrom(kind == Text ? QStringLiteral("Temp") : sourceTable));
        m_fieldNames = FieldNamesOf(*m_records);
    } catch (const CDaoException& e) {
        m_error = e.GetDescription();
        // A cancel is told apart by its error code for cancelled(); close() then drops whatever
        // part was already opened.
        m_cancelled = e.GetErrorCode() == dao::ErrCancelled;
        close();
        return false;
    }
    m_kind = kind;
    return true;
}

// With neither source open the count is 0, so next() returns false at once.
int ImportSource::recordCount() const {
    if (m_dbf)
        return m_dbf->recordCount();
    return m_records ? int(m_records->GetRecordCount()) : 0;
}

int ImportSource::missingRecords() const {
    return m_dbf ? m_dbf->missingRecords() : 0;
}

bool ImportSource::next() {
    const int count = recordCount();
    // m_position advances before each read, so skipped records still move it. For example, with
    // records 0 and 1 empty, the first true return leaves position() at 2.
    while (++m_position < count) {
        m_values.clear();
        bool skip = false;
        if (m_dbf) {
            // `skip` marks a record the file says to leave out. A read failure ends the walk with
            // m_error set.
            if (!m_dbf->readRecord(m_position, m_values, &skip)) {
                m_error = m_dbf->error();
                return false;
            }
        } else {
            try {
                // Each record is reached by its absolute position, so the walk follows m_position
                // rather than the set's own cursor.
                m_records->SetAbsolutePosition(m_position);
                for (int i = 0; i < m_fieldNames.size(); ++i)
                    m_values << m_records->GetFieldValueText(i);
            } catch (const CDaoException& e) {
                m_error = e.GetDescription();
                return false;
            }
        }
        // A record whose values are all empty or whitespace counts as empty and is passed over.
        bool any = false;
        for (const QString& value : std::as_const(m_values))
            any = any || !value.trimmed().isEmpty();
        if (any && !skip)
            return true;
    }
    // At the end the values are cleared, so value() gives empty texts.
    m_values.clear();
    return false;
}

QString ImportSource::value(const QString& name) const {
    const int i = fieldIndex(name);
    // An index beyond the values read, as before the first next(), gives an empty text.
    return i >= 0 && i < m_values.size() ? m_values[i] : QString();
}

int ImportSource::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        if (m_fieldNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace transfer
