/*
 * Serves a vector of WaffenEintrag rows to Qt views through a fixed column set chosen at
 * construction. The constructor loads the captions once. data and headerData read from the rows
 * and those captions. setRows replaces everything with a model reset. sortRows reorders the rows
 * in place through compare, which hands off to CompareEntries and flips the sign for descending,
 * and it remaps persistent indexes so views keep selections on the same entries.
 */
#include "records/WaffenListModel.h"

#include "resources/StringTable.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <numeric>

const std::vector<WaffenListModel::Column>& WaffenListModel::MainColumns() {
    // Built on the first call. Each pair holds the field shown and the string number of its
    // caption.
    static const std::vector<Column> columns = {
        {WaffenFeld::Position, 505},      {WaffenFeld::Nummer, 506},           {WaffenFeld::Waffenart, 1002},
        {WaffenFeld::Waffenkaliber, 502}, {WaffenFeld::Waffenhersteller, 503}, {WaffenFeld::Modellbezeichnung, 501},
        {WaffenFeld::Waffennummer, 504},  {WaffenFeld::Eingangsdatum, 563},    {WaffenFeld::Ausgangsdatum, 508},
        {WaffenFeld::Bemerkung, 3015}};
    return columns;
}

const std::vector<WaffenListModel::Column>& WaffenListModel::BulkColumns() {
    static const std::vector<Column> columns = [] {
        std::vector<Column> bulk = MainColumns();
        // Index 7 is the Eingangsdatum column, so the bulk set keeps the other nine in the main
        // order. Reordering MainColumns changes which column is dropped here.
        bulk.erase(bulk.begin() + 7);
        return bulk;
    }();
    return columns;
}

WaffenListModel::WaffenListModel(std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)) {
    // Captions are loaded in column order so that m_captions[i] belongs to m_columns[i], and
    // headerData depends on that.
    for (const Column& column : m_columns)
        m_captions << resources::LoadString(column.captionId);
}

int WaffenListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int WaffenListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant WaffenListModel::data(const QModelIndex& index, int role) const {
    // The row is checked here, and text checks the column.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    case Qt::BackgroundRole:
        // Only the Nummer column turns grey, and only while shading is on. A column set without
        // Nummer is never grey.
        return QBrush(m_numberShaded && feld(index.column()) == WaffenFeld::Nummer ? QColor(198, 198, 198)
                                                                                   : QColor(Qt::white));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant WaffenListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_captions[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void WaffenListModel::setRows(std::vector<WaffenEintrag> rows) {
    // The reset around the swap makes views drop every index instead of pointing into the replaced
    // rows.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QString WaffenListModel::text(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return entry(row).Text(feld(column));
}

int WaffenListModel::compare(const WaffenEintrag& a, const WaffenEintrag& b, int column, short direction) const {
    if (column < 0 || column >= columnCount())
        return a.Nummer - b.Nummer;
    const int result = CompareEntries(a, b, feld(column));
    // Descending only negates the result, so equal rows still keep their earlier order under the
    // stable sort.
    return direction == 0 ? result : -result;
}

void WaffenListModel::sortRows(int column, short direction) {
    const auto less = [&](const WaffenEintrag& a, const WaffenEintrag& b) {
        return compare(a, b, column, direction) < 0;
    };
    // Sent before anything moves, so that views can record their persistent indexes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts a permutation of old row numbers, so each new position knows its old row. For example,
    // Nummer values 3, 1, 2 sorted ascending give the order {1, 2, 0}.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(m_rows[a], m_rows[b]); });
    std::vector<WaffenEintrag> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newRowOf(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        // newRowOf is the inverse of order. For the example it is {2, 0, 1}, so old row 0 ends up
        // at row 2.
        newRowOf[static_cast<size_t>(order[i])] = static_cast<int>(i);
        sorted.push_back(std::move(m_rows[static_cast<size_t>(order[i])]));
    }
    m_rows = std::move(sorted);
    // The persistent indexes still carry old row numbers here, and the row count is unchanged, so
    // index() builds valid new ones.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after << this->index(newRowOf[static_cast<size_t>(index.row())], index.column());
    // Must come before layoutChanged so that views restore their selections onto the moved rows.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
