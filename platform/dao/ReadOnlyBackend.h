#pragma once

#include "platform/dao/DaoBackend.h"

#include <QByteArray>

#include <memory>
#include <optional>

namespace dao {

// One table of an outside file as it was read: its fields and its rows. A row holds a value per field,
// std::nullopt for Null, each value a UTF-8 text.
struct SourceTable {
    using Row = QVector<std::optional<QByteArray>>;
    QString name;
    QVector<CDaoFieldInfo> fields;
    QVector<Row> rows;
};

// The common part of the back ends for outside files that are only read (Access databases, Excel
// workbooks): the file is read whole at the open, into tables that stay unchanged, and every change
// raises 3027. Each value is a text, so a cursor's text pointers stay valid as long as the open.
class ReadOnlyBackend : public Backend {
public:
    explicit ReadOnlyBackend(QString path);

    bool isReadOnly() const override { return true; }
    QStringList tableNames() override;
    std::optional<TableSchema> table(const QString& name) override;
    void createTable(const TableSchema& table) override;
    void addField(const TableSchema& table, const CDaoFieldInfo& field) override;
    void addIndex(const TableSchema& table, const CDaoIndexInfo& index) override;
    void setNextCounter(const TableSchema& table, int field, qint64 next) override;
    void widenTextField(const TableSchema& table, int field, long size) override;
    void addScanIndex(const TableSchema& table, const QVector<int>& fields) override;
    int rowCount(const TableSchema& table) override;
    std::unique_ptr<RowCursor> openCursor(const TableSchema& table) override;
    void insertRow(const TableSchema& table, int position, const QVector<std::optional<QVariant>>& values) override;
    void updateRow(const TableSchema& table, int position, const QVector<std::optional<QVariant>>& values) override;
    void deleteRow(const TableSchema& table, int position) override;
    void changePassword(const QString& newPassword) override;
    void commit() override {}
    void rollback() override {}
    void close() override;

protected:
    // Called by the derived class's constructor with the tables of the file, in the file's order.
    void setTables(QVector<SourceTable> tables);
    const QString& path() const { return m_path; }

private:
    struct Table {
        TableSchema schema;
        std::shared_ptr<const QVector<SourceTable::Row>> rows;
    };
    const Table& find(const QString& name) const;
    [[noreturn]] void refuseChange() const;

    QString m_path;
    QVector<Table> m_tables;
    bool m_closed = false;
};

// Formats a number the way a German user sees it in a cell: no exponent for everyday sizes, no trailing
// zeros, a decimal comma.
QByteArray germanNumberText(double value);

} // namespace dao
