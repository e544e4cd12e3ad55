#pragma once

#include "platform/dao/DaoConstants.h"

#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace transfer {

// The addresses of one import, gathered in full before anything is written, so that a source that
// cannot be read to its end leaves the book untouched.
class AddressBatch {
public:
    virtual ~AddressBatch() = default;
    // Adds one address: each field of the book takes the value under its name in `values` (empty when
    // none). A value longer than its field allows is cut to the field; returns the fields whose values
    // were cut.
    virtual QStringList add(const QHash<QString, QString>& values) = 0;
    virtual int size() const = 0;
    // Appends every address to the book at `path` (created when missing) in one transaction: afterwards
    // either all are there or, when an engine error ends the work, none; the error is passed on.
    virtual void appendTo(const QString& path, const std::function<void(int written)>& progress) = 0;
};

// The batch for the address record `Record` (CBehoerdeDaten, CKundeDaten).
template <class Record> class AddressBatchOf : public AddressBatch {
public:
    QStringList add(const QHash<QString, QString>& values) override {
        Record record;
        QStringList cut;
        for (const auto& field : Record::fields()) {
            QString value = values.value(field.column);
            if (field.type == dao::dbText && field.size > 0 && value.size() > field.size) {
                value.truncate(field.size);
                cut << field.column;
            }
            record.*field.member = value;
        }
        m_records.push_back(std::move(record));
        return cut;
    }

    int size() const override { return int(m_records.size()); }

    void appendTo(const QString& path, const std::function<void(int written)>& progress) override {
        if (!QFileInfo::exists(path))
            Record::CreateDatabase(path);
        Record::AppendAll(path, m_records, progress);
    }

private:
    std::vector<Record> m_records;
};

} // namespace transfer
