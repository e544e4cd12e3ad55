#pragma once

#include "store/StoreTable.h"

#include <QString>

#include <functional>

#include <vector>

// The pattern the two address books share: one row of the single table of the book's file, its
// fields stored in the columns of the same name. `Record` names its table, password role and
// fields (column, member, size, type) in `Record::table()`, `Record::kRole` and `Record::fields()`.
template <class Record> class CAdressDaten {
public:
    struct Field {
        QString column;
        QString Record::*member;
        long size = 255;
        short type = dao::dbText;
    };

    static int Count(const QString& path) { return StoreTable::count(path, Record::kRole, Record::table()); }

    // All fields of the row; 1 done, 0 for an empty table or position -1.
    int Read(const QString& path, int position) {
        QStringList values;
        if (!StoreTable::readColumns(path, Record::kRole, Record::table(), position, columns(), values))
            return 0;
        int i = 0;
        for (const Field& field : Record::fields())
            self().*field.member = values[i++];
        return 1;
    }

    // The key step, then all fields into the row (position -1 appends one first).
    int Write(const QString& path, int position) {
        QStringList values;
        for (const Field& field : Record::fields())
            values << self().*field.member;
        return StoreTable::writeColumns(path, Record::kRole, Record::table(), position, columns(), values, true);
    }

    // Every row in natural order, with one open and one walk (for filling a whole list).
    static std::vector<Record> ReadAll(const QString& path) {
        std::vector<Record> records;
        StoreTable table(path, Record::kRole, Record::table(), true);
        CDaoRecordset& set = table.recordset();
        if (!set.IsEOF()) {
            for (set.MoveFirst(); !set.IsEOF(); set.MoveNext()) {
                Record record;
                for (const Field& field : Record::fields())
                    record.*field.member = set.GetFieldValueText(field.column);
                records.push_back(std::move(record));
            }
        }
        table.close();
        return records;
    }

    // Appends `records` after the last row, after the key step, in one open and one transaction: either
    // all of them are there afterwards or, when an engine error ends the work, none. `progress`, when
    // given, is called with the number of records written so far.
    static void AppendAll(const QString& path, const std::vector<Record>& records,
                          const std::function<void(int written)>& progress = {}) {
        StoreTable table(path, Record::kRole, Record::table(), false, true);
        StoreTable::ensureKey(table.tableDef());
        table.openRecordset();
        CDaoRecordset& set = table.recordset();
        int written = 0;
        for (const Record& record : records) {
            set.AddNew();
            for (const Field& field : Record::fields())
                set.SetFieldValue(field.column, record.*field.member);
            set.Update();
            if (progress)
                progress(++written);
        }
        table.close();
    }

    static int Delete(const QString& path, int position) {
        return StoreTable::deleteRow(path, Record::kRole, Record::table(), position);
    }

    static void SetPassword(const QString& path, const QString& oldPassword, const QString& newPassword) {
        StoreTable::setPassword(path, oldPassword, newPassword);
    }

    // A new file with the table (no ID field, no index yet) and the role's password.
    static void CreateDatabase(const QString& path) {
        QVector<CDaoFieldInfo> schema;
        for (const Field& field : Record::fields())
            schema << StoreTable::textField(field.column, field.size, field.type);
        StoreTable::createDatabase(path, Record::table(), schema, Record::kRole);
    }

private:
    Record& self() { return static_cast<Record&>(*this); }
    static QStringList columns() {
        QStringList names;
        for (const Field& field : Record::fields())
            names << field.column;
        return names;
    }
};
