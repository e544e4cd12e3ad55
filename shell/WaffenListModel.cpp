/*
 * Serves a vector of WaffenEintrag to Qt views as a flat ten-column table, with the captions
 * loaded once in the constructor. setRows replaces all rows under a model reset. sortRows reorders
 * rows in place under a layout change and carries persistent indexes to the rows' new places, so
 * selections survive a sort. Cell text comes from WaffenEintrag::Text.
 */
#include "shell/WaffenListModel.h"

#include "resources/StringTable.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <numeric>

namespace {
// String-table IDs of the column captions, in column order; the array size ties their count to
// ColumnCount.
constexpr int kCaptionIds[WaffenListModel::ColumnCount] = {505, 506, 1002, 502, 503, 501, 504, 563, 508, 3015};
}

WaffenListModel::WaffenListModel(QObject* parent) : QAbstractTableModel(parent) {
    for (int id : kCaptionIds)
        m_captions << resources::LoadString(id);
}

int WaffenListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int WaffenListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WaffenListModel::data(const QModelIndex& index, int role) const {
    // Rejects stale rows before entry() indexes the vector without a bounds check.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return entry(index.row()).Text(index.column());
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    case Qt::BackgroundRole:
        return QBrush(index.column() == 1 ? QColor(198, 198, 198) : QColor(Qt::white));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant WaffenListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_captions[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void WaffenListModel::setRows(std::vector<WaffenEintrag> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void WaffenListModel::sortRows(const std::function<bool(const WaffenEintrag&, const WaffenEintrag&)>& less) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts row numbers rather than rows, so the old-to-new mapping is known afterwards;
    // stable_sort keeps equal rows in their previous order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(m_rows[a], m_rows[b]); });
    std::vector<WaffenEintrag> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newRowOf(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        // Inverts order: e.g. order [1,2,0] gives newRowOf [2,0,1], so old row 0 is now row 2.
        newRowOf[static_cast<size_t>(order[i])] = static_cast<int>(i);
        sorted.push_back(std::move(m_rows[static_cast<size_t>(order[i])]));
    }
    m_rows = std::move(sorted);
    // Persistent indexes are moved after the rows and before layoutChanged, each keeping its
    // column.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after << this->index(newRowOf[static_cast<size_t>(index.row())], index.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
