/*
 * Implements the shared address-book picker. attach builds the header, the column widths and the
 * toolbar. The first show creates a missing file and fills the list through readAll. The commands,
 * Enter and double clicks lead to handlers that act on the selected row and call the derived
 * book's virtual record operations. Each row carries its table position in hidden column 0, so
 * sorting never loses which stored row a list row stands for. Every change (new, edit, delete,
 * import) ends with FillList, which rebuilds the whole list and drops any sort.
 */
#include "records/CAdressBuch.h"

#include "controls/AddressFields.h"
#include "controls/ErrorReport.h"
#include "controls/SheetToolbars.h"
#include "platform/help/Help.h"
#include "platform/ui/Ui.h"
#include "records/EntryForm.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QTableWidget>
#include <QToolBar>

#include <algorithm>

namespace {

// The platform's case-insensitive, locale-aware comparison. A process without a locale of its own (the
// C locale) would compare code points and put the umlauts after "Z", so it compares as German does.
const QCollator& listCollator() {
    // Built once, on first use, and shared by every list for the rest of the process.
    static const QCollator collator = [] {
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::German, QLocale::Germany);
        QCollator c(locale);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// A cell of the list. The hidden column 0 compares the row positions as numbers, every other column
// compares its text (dates included, so DD.MM.YYYY sorts by the day first).
class ListItem : public QTableWidgetItem {
public:
    explicit ListItem(const QString& text) : QTableWidgetItem(text) {}
    explicit ListItem(int position) : QTableWidgetItem(QString::number(position)), m_position(position) {}

    bool operator<(const QTableWidgetItem& other) const override {
        if (column() == 0)
            return m_position < static_cast<const ListItem&>(other).m_position;
        return listCollator().compare(text(), other.text()) < 0;
    }

private:
    int m_position = 0;
};

// The wait cursor, and no repaints of the list, while the list is read; both are restored also when a
// database error ends the fill.
class FillGuard {
public:
    explicit FillGuard(QWidget* list) : m_list(list) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_list->setUpdatesEnabled(false);
    }
    ~FillGuard() {
        m_list->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    FillGuard(const FillGuard&) = delete;
    FillGuard& operator=(const FillGuard&) = delete;

private:
    QWidget* m_list;
};

} // namespace

CAdressBuch::CAdressBuch(QWidget* parent) : QDialog(parent) {}

CAdressBuch::~CAdressBuch() = default;

void CAdressBuch::attach(QTableWidget* list, const BookSetup& book) {
    m_list = list;
    m_deleteCommand = book.deleteCommand;
    m_helpPage = book.helpPage;
    // Plus one for the hidden position column 0. m_descending gets one entry per column, so every
    // column sorts ascending first.
    m_columnCount = int(book.columns.size()) + 1;
    m_descending.assign(m_columnCount, false);

    // String 505 heads the hidden column.
    QStringList headings{resources::LoadString(505)};
    for (const AddressColumn& column : book.columns)
        headings << resources::LoadString(column.headingId);
    m_list->setColumnCount(m_columnCount);
    m_list->setHorizontalHeaderLabels(headings);
    QHeaderView* header = m_list->horizontalHeader();
    header->setSectionsMovable(true);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionsClickable(true);
    const QFontMetrics metrics = header->fontMetrics();
    for (int c = 0; c < int(book.columns.size()); ++c) {
        const AddressColumn& column = book.columns[c];
        // Section c + 1 is used because list column c comes after the hidden column. Example:
        // width 44 and a sample "00000" of 30 pixels give max(44, hint, 46).
        int width = std::max(column.width, header->sectionSizeHint(c + 1));
        if (column.sample)
            width = std::max(width, metrics.horizontalAdvance(QString::fromUtf8(column.sample)) + 16);
        header->resizeSection(c + 1, width);
    }
    m_list->setColumnHidden(0, true);
    // The row height is the font height plus 6 pixels.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    connect(header, &QHeaderView::sectionClicked, this, controls::Guarded(this, &CAdressBuch::OnColumnClick));
    connect(m_list, &QTableWidget::cellDoubleClicked, this, controls::Guarded(this, &CAdressBuch::OnDblclkList));

    controls::CreateSheetToolbar(this, book.toolbar);
}

QString CAdressBuch::path() const {
    return records::AddressBookPath(DatabaseName);
}

bool CAdressBuch::sortDescending(int column) const {
    return column >= 0 && column < m_columnCount && m_descending[column];
}

void CAdressBuch::showEvent(QShowEvent* event) {
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CAdressBuch::OnInitDialog() {
    const QString file = path();
    // A missing file is created before FillList reads it.
    if (!QFileInfo::exists(file))
        createDatabase(file);
    FillList();
    // The first address is chosen and the list has the focus, so that Enter takes it at once and the arrow
    // keys move from it.
    if (m_list->rowCount() > 0) {
        // The current cell is set in column 1 because column 0 is hidden.
        m_list->setCurrentCell(0, 1);
        m_list->selectRow(0);
    }
    m_list->setFocus();
}

void CAdressBuch::FillList() {
    FillGuard guard(m_list);
    // The whole list is rebuilt, so any sort is lost and the rows return to table order.
    m_list->clearSelection();
    m_list->setRowCount(0);
    const QList<QStringList> rows = readAll(path());
    const int n = int(rows.size());
    m_list->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        const QStringList& texts = rows[i];
        // Row i gets position i, its index in readAll's table order; Bearbeiten and Löschen send
        // this position to the record operations.
        m_list->setItem(i, 0, new ListItem(i));
        for (int c = 1; c < m_columnCount; ++c)
            m_list->setItem(i, c, new ListItem(texts.value(c - 1)));
    }
}

void CAdressBuch::OnColumnClick(int column) {
    if (column < 0 || column >= m_columnCount)
        return;
    // The stored direction is used and then flipped: the first click sorts ascending, the second
    // descending. A click on another column leaves this column's flag as it is.
    m_list->sortItems(column, m_descending[column] ? Qt::DescendingOrder : Qt::AscendingOrder);
    m_descending[column] = !m_descending[column];
}

int CAdressBuch::selectedRow() {
    // The selection model's own indexes: the view's would leave out the hidden column and with it nothing.
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        ui::MessageBoxId(this, 2002);
        return -1;
    }
    // With whole rows selected, the first index's row is the selected row.
    return selected.first().row();
}

int CAdressBuch::positionOf(int row) const {
    // The hidden column holds the table position; the list row changes with sorting.
    return m_list->item(row, 0)->text().toInt();
}

QStringList CAdressBuch::textsOf(int row) const {
    QStringList texts;
    for (int c = 1; c < m_columnCount; ++c)
        texts << m_list->item(row, c)->text();
    return texts;
}

void CAdressBuch::OnUebernehmen() {
    const int row = selectedRow();
    if (row < 0)
        return;
    setResults(textsOf(row));
    accept();
}

void CAdressBuch::OnNeu() {
    // The results are emptied before the form runs, so Picked stays empty unless Übernehmen ends
    // the dialog.
    setResults({});
    if (runEntryForm(-1, {}))
        FillList();
}

void CAdressBuch::OnBearbeiten() {
    // The results are emptied even when no row is selected and the method returns early.
    setResults({});
    const int row = selectedRow();
    if (row < 0)
        return;
    if (runEntryForm(positionOf(row), textsOf(row)))
        FillList();
}

void CAdressBuch::OnLoeschen() {
    const int row = selectedRow();
    if (row < 0)
        return;
    // The row is deleted at once, without a question, and the list is then rebuilt from the file.
    deleteRow(path(), positionOf(row));
    FillList();
}

void CAdressBuch::OnDblclkList() {
    OnBearbeiten();
}

void CAdressBuch::OnImport() {
    runImport(path());
    FillList();
}

void CAdressBuch::OnHilfe() {
    help::ShowChmHelp(m_helpPage);
}

void CAdressBuch::onCommand(int id) {
    using C = controls::AddressBookCommand;
    // The delete command is checked first because each book has its own id for it (Loeschen,
    // LoeschenKunde).
    if (id == m_deleteCommand) {
        OnLoeschen();
        return;
    }
    switch (id) {
    case C::Uebernehmen:
        OnUebernehmen();
        break;
    case C::Neu:
        OnNeu();
        break;
    case C::Bearbeiten:
        OnBearbeiten();
        break;
    case C::Hilfe:
        OnHilfe();
        break;
    case C::Export:
        runExport();
        break;
    case C::Schliessen:
        reject();
        break;
    case C::Import:
        OnImport();
        break;
    default:
        break;
    }
}

void CAdressBuch::keyPressEvent(QKeyEvent* event) {
    if (controls::IsEnterKey(event)) {
        // Enter takes the selected address, as Übernehmen does.
        onCommand(controls::AddressBookCommand::Uebernehmen);
        return;
    }
    QDialog::keyPressEvent(event);
}
