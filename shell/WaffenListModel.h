#pragma once

#include "shell/WaffenEintrag.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

// The rows of the main list: one WaffenEintrag per row, in list order. Column 1 ("ID") is drawn black on
// grey, every other cell black on white.
class WaffenListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 10;

    explicit WaffenListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Replaces every row.
    void setRows(std::vector<WaffenEintrag> rows);
    const WaffenEintrag& entry(int row) const { return m_rows[static_cast<size_t>(row)]; }
    const std::vector<WaffenEintrag>& rows() const { return m_rows; }

    // Sorts the rows in place by `less` (stable); selections and other persistent indexes move with their rows.
    void sortRows(const std::function<bool(const WaffenEintrag&, const WaffenEintrag&)>& less);

private:
    std::vector<WaffenEintrag> m_rows;
    QStringList m_captions;
};
