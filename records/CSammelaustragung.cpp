/*
 * Lists the weapons of a book that have no Ausgangsdatum as candidates, lets the dealer move them
 * into a chosen list, and gives the chosen ones out to one buyer. The list is loaded on the first
 * show, through the m_initialising flag, and sorted by the column and direction kept in the
 * settings. The per-column directions live in one static SortState, so a sort order carries over
 * to the next opening. OnAustragen takes the buyer from CSammelaustragung_Eingabe and writes each
 * chosen entry with its own CWaffenDaten::Write, stopping at the first one that fails.
 */
#include "records/CSammelaustragung.h"

#include "base/Globals.h"
#include "base/Settings.h"
#include "controls/AddressFields.h"
#include "controls/ErrorReport.h"
#include "controls/SheetToolbars.h"
#include "controls/SortArrowHeader.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/help/Help.h"
#include "platform/ui/Ui.h"
#include "records/CSammelaustragung_Eingabe.h"
#include "records/EntryForm.h"
#include "records/WaffenListModel.h"
#include "resources/StringTable.h"
#include "store/CWaffenDaten.h"
#include "store/Passwords.h"

#include "ui_CSammelaustragung.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace {

// Pixel widths per column, in model column order; column 0 gets 0 and is also hidden by setUpList.
constexpr int kWidths[CSammelaustragung::ColumnCount] = {0, 51, 99, 144, 155, 122, 99, 88, 99};

// Gives both lists the same look: left-aligned movable headers, no row numbers, rows one font
// height plus 4 pixels high, and the widths of kWidths.
void setUpList(QTableView* list, WaffenListModel* model) {
    model->setNumberShaded(false);
    list->setModel(model);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->horizontalHeader()->setSectionsMovable(true);
    list->horizontalHeader()->setHighlightSections(false);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->setWordWrap(false);
    for (int c = 0; c < CSammelaustragung::ColumnCount; ++c)
        list->setColumnWidth(c, kWidths[c]);
    list->setColumnHidden(0, true);
}

// Moves the entries at `rows` (ascending) of `from` to the end of `to`, in their order.
void moveRows(WaffenListModel* from, WaffenListModel* to, const std::vector<int>& rows) {
    // `moved` starts with the rows `to` already holds, so the moved entries land after them.
    std::vector<WaffenEintrag> kept;
    std::vector<WaffenEintrag> moved = to->rows();
    size_t next = 0;
    // A single pass that relies on `rows` being ascending. For example, rows {1, 3} out of five
    // entries append entries 1 and 3 to `to` and leave 0, 2 and 4 in `from`.
    for (int row = 0; row < from->rowCount(); ++row) {
        if (next < rows.size() && rows[next] == row) {
            moved.push_back(from->entry(row));
            ++next;
        } else {
            kept.push_back(from->entry(row));
        }
    }
    from->setRows(std::move(kept));
    to->setRows(std::move(moved));
}

} // namespace

// Built once, on the first call, with one slot per column, and shared by every later dialog.
SortState& CSammelaustragung::SortDirections() {
    static SortState state(ColumnCount);
    return state;
}

// BookPath is copied from CurrentBookPath here, so a caller can still replace it before the dialog
// is shown. The candidate list allows several selected rows for "Hinzufügen"; the chosen list
// allows one for "Herausnehmen".
CSammelaustragung::CSammelaustragung(QWidget* parent)
    : QDialog(parent), BookPath(CurrentBookPath), m_ui(std::make_unique<Ui::CSammelaustragung>()) {
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    controls::CreateSheetToolbar(this, controls::toolbars::Sammelaustragung);
    m_header = new SortArrowHeader(m_ui->id1099);
    m_ui->id1099->setHorizontalHeader(m_header);
    m_header->setSectionsClickable(true);
    m_candidates = new WaffenListModel(WaffenListModel::BulkColumns(), this);
    m_chosen = new WaffenListModel(WaffenListModel::BulkColumns(), this);
    setUpList(m_ui->id1099, m_candidates);
    setUpList(m_ui->id1100, m_chosen);
    m_ui->id1099->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_ui->id1100->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_header, &QHeaderView::sectionClicked, this, controls::Guarded([this](int c) { OnColumnClick(c); }));
    connect(m_ui->id3, &QPushButton::clicked, this, controls::Guarded([this] { OnHinzufuegen(); }));
    connect(m_ui->id4, &QPushButton::clicked, this, controls::Guarded([this] { OnHerausnehmen(); }));
    connect(m_ui->id6, &QPushButton::clicked, this, controls::Guarded([this] { OnAustragen(); }));
}

CSammelaustragung::~CSammelaustragung() = default;

QTableView* CSammelaustragung::candidateList() const {
    return m_ui->id1099;
}

QTableView* CSammelaustragung::chosenList() const {
    return m_ui->id1100;
}

const std::vector<WaffenEintrag>& CSammelaustragung::candidates() const {
    return m_candidates->rows();
}

const std::vector<WaffenEintrag>& CSammelaustragung::chosen() const {
    return m_chosen->rows();
}

// Loads on the first show only: OnInitDialog clears the flag before it loads.
void CSammelaustragung::showEvent(QShowEvent* event) {
    if (m_initialising)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CSammelaustragung::keyPressEvent(QKeyEvent* event) {
    // Enter would end the dialog with OK without giving anything out.
    if (controls::SwallowEnter(event))
        return;
    QDialog::keyPressEvent(event);
}

// Only Hilfe and Schließen are handled, and any other id is ignored. Schließen goes through
// reject, so it ends the dialog the same way as Escape.
void CSammelaustragung::onCommand(int id) {
    using C = controls::BulkRemovalCommand;
    if (id == C::Hilfe)
        OnHilfe();
    else if (id == C::Schliessen)
        reject();
}

void CSammelaustragung::OnInitDialog() {
    // Cleared first: a database error while loading ends the opening, and the dialog must not load twice.
    m_initialising = false;
    try {
        LoadListAndSort();
    } catch (const CDaoException& error) {
        // An empty or half-filled list would tell the dealer that nothing (or less) is in stock: the
        // engine's text is shown and the dialog closes as soon as its loop runs.
        ReportDaoException(error);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

void CSammelaustragung::OnHilfe() {
    help::ShowChmHelp(QStringLiteral("Sammelaustragung.htm"));
}

// The list is filled only while CurrentBookName is set; otherwise it stays empty but is still
// sorted and given its pictures.
void CSammelaustragung::LoadListAndSort() {
    if (!CurrentBookName.isEmpty())
        FillListFromBook(BookPath);
    const int col = NumberValue(ReadSetting(keys::SortCol));
    const int up = NumberValue(ReadSetting(keys::SortUp));
    if (col < 0 || col >= ColumnCount) {
        // A column of the main list that this list lacks: the running order, no picture.
        sortCandidates(col);
        SetSortArrows(-1);
        return;
    }
    // Sorts in the saved direction, then stores the opposite one for the next click. Saved SortUp
    // 1 sorts with direction 1 and stores 0, so SetSortArrows then shows picture 2.
    SortDirections().setDirection(col, short(up));
    sortCandidates(col);
    SortDirections().setDirection(col, up != 1 ? 1 : 0);
    SetSortArrows(col);
}

// Clears the candidates first, so a database exception leaves an empty list and no rows from an
// earlier load.
int CSammelaustragung::FillListFromBook(const QString& path) {
    m_candidates->setRows({});
    std::vector<WaffenEintrag> rows;
    CDaoDatabase database;
    store::OpenKeyed(database, path, false, false, store::PasswordRole::YearBook);
    CDaoRecordset recordset(&database);
    recordset.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Waffen"));
    int k = 0;
    // BOF together with EOF means the table has no rows; only then is MoveFirst skipped.
    if (!(recordset.IsBOF() && recordset.IsEOF())) {
        recordset.MoveFirst();
        for (; !recordset.IsEOF(); recordset.MoveNext())
            k += AddRowToList(recordset, k, rows);
    }
    recordset.Close();
    database.Close();
    m_candidates->setRows(std::move(rows));
    return k;
}

// A row with any Ausgangsdatum text has been given out already and is left out. `k` counts the
// candidates so far, so the third weapon in stock is numbered 3.
int CSammelaustragung::AddRowToList(CDaoRecordset& recordset, int k, std::vector<WaffenEintrag>& rows) {
    if (!recordset.GetFieldValueText(QStringLiteral("Ausgangsdatum")).isEmpty())
        return 0;
    rows.push_back(WaffenEintrag::FromRecordset(recordset, k + 1));
    return 1;
}

// Sorts in the direction stored for `column` without changing it.
void CSammelaustragung::sortCandidates(int column) {
    m_candidates->sortRows(column, SortDirections().direction(column));
}

// Clicks outside the nine columns are ignored.
void CSammelaustragung::OnColumnClick(int column) {
    if (column < 0 || column >= ColumnCount)
        return;
    // The direction is read before the sort and saved with the column, so the next opening's
    // LoadListAndSort sorts the same way. turn then reverses it for the next click.
    const short direction = SortDirections().direction(column);
    sortCandidates(column);
    WriteSetting(keys::SortCol, QString::number(column));
    WriteSetting(keys::SortUp, QString::number(direction));
    SortDirections().turn(column);
    SetSortArrows(column);
}

// Column -1 clears every picture. The picture follows the direction stored for the next click, not
// the one just used.
void CSammelaustragung::SetSortArrows(int column) {
    for (int c = 0; c < ColumnCount; ++c)
        m_header->setImage(c, c == column ? (SortDirections().direction(c) == 1 ? 1 : 2) : 0);
}

// An empty selection shows message 2000 and moves nothing.
void CSammelaustragung::OnHinzufuegen() {
    std::vector<int> rows;
    for (const QModelIndex& index : m_ui->id1099->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty()) {
        ui::MessageBoxId(this, 2000);
        return;
    }
    // The selection comes in the order it was made, but moveRows needs ascending rows.
    std::sort(rows.begin(), rows.end());
    m_ui->id1099->clearSelection();
    moveRows(m_candidates, m_chosen, rows);
}

// With single selection only the first selected row counts. The entry goes back to the end of the
// candidates, outside the sort order, until the next column click.
void CSammelaustragung::OnHerausnehmen() {
    const QModelIndexList selected = m_ui->id1100->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        ui::MessageBoxId(this, 2000);
        return;
    }
    const int row = selected.first().row();
    m_ui->id1100->clearSelection();
    moveRows(m_chosen, m_candidates, {row});
}

// An empty chosen list shows message 170 and opens no buyer dialog.
void CSammelaustragung::OnAustragen() {
    if (m_chosen->rowCount() == 0) {
        ui::MessageBoxId(this, 170);
        return;
    }
    // The intake dates are handed over so that the buyer dialog can check the removal date against
    // each of them.
    CSammelaustragung_Eingabe buyer(this);
    for (const WaffenEintrag& entry : m_chosen->rows())
        buyer.Eingangsdaten << entry.Eingangsdatum;
    if (buyer.exec() != QDialog::Accepted)
        return;
    // Without a buyer's name nothing is given out.
    if (buyer.Werte.Name.isEmpty()) {
        accept();
        return;
    }
    // The removal block is filled once and then written to every chosen entry.
    CWaffenDaten data;
    buyer.CopyInto(data);
    const int total = m_chosen->rowCount();
    int written = 0;
    QString failure;
    try {
        // The loop stops at the first Write that does not return 1, or at an exception. `written`
        // counts the entries before that point.
        for (const WaffenEintrag& entry : m_chosen->rows()) {
            // Each write is one transaction: an entry is given out whole or not at all.
            if (data.Write(BookPath, entry.Position, 0, 0, 1, 0, 0) != 1)
                break;
            ++written;
        }
    } catch (const CDaoException& error) {
        failure = error.GetDescription();
    }
    // Added rather than assigned, so a repeated "Austragen" after a partial failure adds to the
    // earlier count.
    Written += written;
    if (written == total) {
        accept();
        return;
    }
    // The entries given out leave the chosen list; the rest stay to be given out again.
    std::vector<WaffenEintrag> rest(m_chosen->rows().begin() + written, m_chosen->rows().end());
    m_chosen->setRows(std::move(rest));
    ui::MessageBox(this, resources::LoadString(3700).arg(written).arg(total).arg(failure), resources::LoadString(1000),
                   ui::MB_OK | ui::MB_ICONINFORMATION);
}
