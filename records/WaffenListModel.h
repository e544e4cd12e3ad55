#pragma once

#include "records/WaffenEintrag.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

// The rows of a weapon list: one WaffenEintrag per row, in list order, shown in a set of columns. The
// running number is drawn black on grey (unless switched off), every other cell black on white.
class WaffenListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // One column: the value it shows and the string number of its caption.
    struct Column {
        WaffenFeld feld;
        int captionId;
    };
    // The main list's ten columns, "Record" to "Bemerkung".
    static const std::vector<Column>& MainColumns();
    // The bulk removal's nine columns: the main list's without the entry date.
    static const std::vector<Column>& BulkColumns();

    explicit WaffenListModel(std::vector<Column> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Replaces every row.
    void setRows(std::vector<WaffenEintrag> rows);
    const WaffenEintrag& entry(int row) const { return m_rows[static_cast<size_t>(row)]; }
    const std::vector<WaffenEintrag>& rows() const { return m_rows; }
    // The text of `column` in `row`.
    QString text(int row, int column) const;
    // The value `column` shows.
    WaffenFeld feld(int column) const { return m_columns[size_t(column)].feld; }

    // Sorts the rows in place on `column` (stable), descending when `direction` is not 0; a column outside
    // the set sorts by the running number, ascending. Selections and other persistent indexes move with
    // their rows.
    void sortRows(int column, short direction);

    // Whether the running-number column is drawn on grey (the main list) or like the others.
    void setNumberShaded(bool shaded) { m_numberShaded = shaded; }

    // The order of two entries on `column` of this set with `direction`, as sortRows uses it.
    int compare(const WaffenEintrag& a, const WaffenEintrag& b, int column, short direction) const;

private:
    std::vector<Column> m_columns;
    std::vector<WaffenEintrag> m_rows;
    QStringList m_captions;
    bool m_numberShaded = true;
};
