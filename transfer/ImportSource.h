#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class CDaoDatabase;
class CDaoRecordset;
class DbfFile;

namespace transfer {

// The records of an import source, one after the other, for the save: the temporary database of a
// text import (table "Temp"), an Access table, an Excel sheet or a dBase file, as the readers left
// source kind, source path and source table. Records without any value and deleted dBase records are
// skipped; every value is a text (Null reads as empty).
class ImportSource {
public:
    // The source kinds: the open dialog's filter index.
    enum Kind { Text = 1, Access = 2, Dbase = 3, Excel = 4 };

    ImportSource();
    ~ImportSource();
    ImportSource(const ImportSource&) = delete;
    ImportSource& operator=(const ImportSource&) = delete;

    // False with error() set when the source cannot be opened.
    bool open(int kind, const QString& sourcePath, const QString& sourceTable);
    void close();
    QString error() const { return m_error; }
    // Whether the last open failed because the user stopped the read of the file.
    bool cancelled() const { return m_cancelled; }

    const QStringList& fieldNames() const { return m_fieldNames; }
    // The number of records in the source (for a progress bar), skipped ones included.
    int recordCount() const;
    // Records of a dBase file that its header counts but that are not in the file; 0 for other sources.
    int missingRecords() const;
    // Moves to the next record that holds a value; false at the end (or when a record cannot be read:
    // error() then says why).
    bool next();
    // The value of field `name` (compared without regard to case) of the current record; empty for a
    // name the source does not have.
    QString value(const QString& name) const;
    // The index of field `name` (compared without regard to case), -1 for a name the source does not have.
    int fieldIndex(const QString& name) const;
    // The position of the current record in the source (from 0), -1 before the first.
    int position() const { return m_position; }

private:
    int m_kind = 0;
    QString m_error;
    bool m_cancelled = false;
    QStringList m_fieldNames;
    QStringList m_values;
    int m_position = -1;
    std::unique_ptr<CDaoDatabase> m_database;
    std::unique_ptr<CDaoRecordset> m_records;
    std::unique_ptr<DbfFile> m_dbf;
};

} // namespace transfer
