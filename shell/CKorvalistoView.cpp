/*
 * Shows the entries of the current year book in a table and runs the main window's commands that
 * act on them. OnUpdate builds the QTableView, its WaffenListModel and the sort header.
 * RefreshList then reads the book through LoadRows and AddRow and applies the stored sort.
 * OnUpdate has to run before any command handler fires, since m_list and m_model are created
 * there. connectCommands gives the frame one handler per command; most open a dialog on window()
 * and then call RefreshList, keeping the scroll position. The search filter m_filter, the next
 * direction of each column in m_sortState, and m_sortColumn are shared by the reload, the header
 * click and OnWaffeAustragen.
 */
#include "shell/CKorvalistoView.h"

#include "records/CSheetEingabe.h"
#include "records/CSheet_austrag.h"
#include "records/CSheet_behoerde_kauf.h"
#include "records/CSheet_behoerde_verkauf.h"

#include "base/Globals.h"
#include "base/Settings.h"
#include "controls/ErrorReport.h"
#include "controls/SortArrowHeader.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"
#include "platform/ui/Ui.h"
#include "printing/CSheet_Einstellung.h"
#include "printing/ListCommands.h"
#include "printing/PagePrinter.h"
#include "printing/PreviewKind.h"
#include "records/CAdr_Behoerde.h"
#include "records/CSammelaustragung.h"
#include "records/WaffenListModel.h"
#include "shell/CDaten_Verzeichnis.h"
#include "shell/CMainFrame.h"
#include "shell/CSuche.h"
#include "shell/CommandIds.h"
#include "store/Passwords.h"
#include "transfer/CExpotExcel.h"
#include "transfer/CSicherung.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kColumnCount = 10;
// Column 0 gets width 0 and is hidden in OnUpdate: it holds the record's Position, which
// SelectedPosition reads back as text; columns 1 to 9 start at these widths and may only grow.
constexpr int kColumnWidths[kColumnCount] = {0, 51, 99, 144, 155, 122, 90, 70, 74, 160};
// Name of the table that LoadRows opens as a table definition and reads with its select.
const QString kTable = QStringLiteral("Waffen");

} // namespace

// m_sortState is sized for all ten columns, one next direction each; m_frame may be null, and
// every use of it below checks for that.
CKorvalistoView::CKorvalistoView(CMainFrame* frame) : QWidget(frame), m_frame(frame), m_sortState(kColumnCount) {
    setObjectName(QStringLiteral("CKorvalistoView"));
    // The view draws nothing of its own: without the list it is an empty white area.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

CKorvalistoView::~CKorvalistoView() = default;

void CKorvalistoView::OnUpdate() {
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("id%1").arg(cmd::IDC_LIST));
    m_model = new WaffenListModel(WaffenListModel::MainColumns(), m_list);
    // The header replaces the list's own before the model is set; SetSortArrows later gives it
    // image 0, 1 or 2 for each section.
    m_header = new SortArrowHeader(m_list);
    m_list->setHorizontalHeader(m_header);
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    m_list->setCornerButtonEnabled(false);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->verticalHeader()->hide();
    // Rows have a fixed height of the font height plus 6 pixels, e.g. 19 pixels for a 13-pixel
    // font.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_header->setSectionsMovable(true);
    m_header->setSectionsClickable(true);
    m_header->setHighlightSections(false);
    m_header->setStretchLastSection(false);
    // A minimum of 0 lets column 0 keep width 0, and no classic width is raised by the style's
    // minimum.
    m_header->setMinimumSectionSize(0);
    // The widths are those of the list's classic small font; a column is widened where this font needs more
    // room for its caption with the sort arrow, or for a whole date.
    const QFontMetrics header = m_header->fontMetrics();
    // Both header margins plus 4 pixels; with a header margin of 4 this gives 12.
    const int margins = 2 * m_header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_header) + 4;
    for (int c = 0; c < kColumnCount; ++c) {
        int width = kColumnWidths[c];
        if (c > 0) {
            // The caption plus the margins plus 16 pixels for the arrow wins when it is wider: a
            // caption of 80 pixels with margins of 12 gives 108, which replaces a classic 99.
            width = qMax(width,
                         header.horizontalAdvance(m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) +
                             margins + 16);
            // Columns 7 and 8 hold dates, so they take at least the width of "00.00.0000" in the
            // list's font plus the margins; column 8 is the removal date that
            // SelectedRemovedPosition tests.
            if (c == 7 || c == 8)
                width = qMax(width, m_list->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + margins);
        }
        m_header->resizeSection(c, width);
    }
    // Column 0 still answers ItemText(item, 0) while hidden, so commands find the Position without
    // showing it.
    m_header->hideSection(0);
    // The selection stays visible while the list has no focus.
    QPalette palette = m_list->palette();
    // Copies the active colours of both roles into the inactive group.
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    m_list->setPalette(palette);
    connect(m_header, &QHeaderView::sectionClicked, this, controls::Guarded(this, &CKorvalistoView::OnColumnClick));
    // A double click goes through the frame's command, so it runs the same handler as the menu
    // item "Waffe austragen", with the same error handling in SendCommand.
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_frame)
            m_frame->SendCommand(cmd::ID_WAFFE_AUSTRAGEN);
    });
    // Zero margins let the list fill the whole view.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);

    // At start-up a database error is reported here and start-up goes on, with the list keeping
    // the rows read before the error.
    try {
        RefreshList();
    } catch (const CDaoException& error) {
        ReportDaoException(error);
    }
    // The list starts hidden; this also sets the show and hide buttons and menu checks to match.
    OnTabelleAusblenden();
    m_notCreated = false;
}

void CKorvalistoView::connectCommands() {
    if (!m_frame)
        return;
    // Each registration also enables the menu items, toolbar action and buttons of that id; the
    // journal and printing commands below call the printing functions directly, with the window as
    // parent.
    m_frame->setCommandHandler(cmd::ID_TABELLE_ANZEIGEN, [this] { OnTabelleAnzeigen(); });
    m_frame->setCommandHandler(cmd::ID_TABELLE_AUSBLENDEN, [this] { OnTabelleAusblenden(); });
    m_frame->setCommandHandler(cmd::ID_ALLE_ANZEIGEN, [this] { OnAlleAnzeigen(); });
    m_frame->setCommandHandler(cmd::ID_DATEN_VERZEICHNIS, [this] { OnDatenVerzeichnis(); });
    m_frame->setCommandHandler(cmd::ID_WAFFE_EINTRAGEN, [this] { OnWaffeEintragen(); });
    m_frame->setCommandHandler(cmd::ID_WAFFE_AUSTRAGEN, [this] { OnWaffeAustragen(); });
    m_frame->setCommandHandler(cmd::ID_MITTEILUNG_KAUF, [this] { OnMitteilungKauf(); });
    m_frame->setCommandHandler(cmd::ID_MITTEILUNG_VERKAUF, [this] { OnMitteilungVerkauf(); });
    m_frame->setCommandHandler(cmd::ID_AUSDRUCK_VERKAEUFER, [this] { OnAusdruckVerkaeufer(); });
    m_frame->setCommandHandler(cmd::ID_AUSDRUCK_KAEUFER, [this] { OnAusdruckKaeufer(); });
    m_frame->setCommandHandler(cmd::ID_SUCHEN, [this] { OnSuchen(); });
    m_frame->setCommandHandler(cmd::ID_SAMMELAUSTRAGUNG, [this] { OnSammelaustragung(); });
    m_frame->setCommandHandler(cmd::ID_JOURNAL_OHNE_ABSCHLUSS, [this] { printing::OnJournalOhneAbschluss(window()); });
    m_frame->setCommandHandler(cmd::ID_JAHRESABSCHLUSS, [this] { OnJahresabschluss(); });
    m_frame->setCommandHandler(cmd::ID_AKTUELLE_WAFFEN_DRUCKEN,
                               [this] { printing::OnAktuelleWaffenDrucken(window()); });
    m_frame->setCommandHandler(cmd::ID_ZEITRAUM_DRUCKEN, [this] { printing::OnZeitraumDrucken(window()); });
    m_frame->setCommandHandler(cmd::ID_EINSTELLUNG_EIGENTUEMER, [this] { OnEinstellungEigentuemer(); });
    m_frame->setCommandHandler(cmd::ID_DATENSICHERUNG, [this] { OnDatensicherung(); });
    m_frame->setCommandHandler(cmd::ID_DATENEXPORT, [this] { OnDatenexport(); });
}

void CKorvalistoView::OnJahresabschluss() {
    // The carry-over marks the carried entries of the source book, which may be the one listed.
    if (!printing::OnJahresabschluss(window()))
        return;
    // Only a completed carry-over reloads; the scroll position is taken after the dialog, as the
    // list has not changed while it ran.
    const ScrollPosition scroll = scrollPosition();
    RefreshList();
    restoreScroll(scroll);
}

void CKorvalistoView::OnWaffeEintragen() {
    // The scroll position is taken before the sheet runs; the sheet is destroyed at the end of the
    // block, before the book is read again.
    const ScrollPosition scroll = scrollPosition();
    {
        CSheetEingabe sheet(window());
        sheet.exec();
    }
    RefreshList();
    restoreScroll(scroll);
}

void CKorvalistoView::OnWaffeAustragen() {
    // Without a selection, SelectedPosition has already shown its message and the list.
    const std::optional<int> position = SelectedPosition();
    if (!position)
        return;
    const ScrollPosition scroll = scrollPosition();
    // The row index is kept, not the Position: after the reload the same index is the same entry
    // only while the removal leaves the sort order as it was.
    const int item = SelectedItem();
    {
        CSheet_austrag sheet(window());
        sheet.Position = *position;
        sheet.exec();
    }
    RefreshList();
    // A removal changes the columns from 7 on; sorted by one of them the row has moved.
    if (m_sortColumn < 7 && m_model->rowCount() >= 2) {
        // The scroll is set before SelectItem, so that its scrollTo starts from the old view, and
        // set again after it, so that the view ends exactly where it was with the entry selected.
        restoreScroll(scroll);
        SelectItem(item);
        restoreScroll(scroll);
        m_list->setFocus();
    }
}

void CKorvalistoView::OnMitteilungKauf() {
    const std::optional<int> position = SelectedPosition();
    if (!position)
        return;
    // Unlike the removal, the letter sheet is not followed by a reload.
    CSheet_behoerde_kauf sheet(window());
    sheet.Position = *position;
    sheet.exec();
}

std::optional<int> CKorvalistoView::SelectedRemovedPosition() {
    const std::optional<int> position = SelectedPosition();
    // SelectedPosition runs first, so a missing selection gives only message 2000; an empty column
    // 8 on the selected row means the entry has not been given out, and message 545 is shown
    // instead.
    if (position && ItemText(SelectedItem(), 8).isEmpty()) {
        ui::MessageBoxId(window(), 545);
        return std::nullopt;
    }
    return position;
}

void CKorvalistoView::OnMitteilungVerkauf() {
    const std::optional<int> position = SelectedRemovedPosition();
    if (!position)
        return;
    CSheet_behoerde_verkauf sheet(window());
    sheet.Position = *position;
    sheet.exec();
}

void CKorvalistoView::OnAusdruckVerkaeufer() {
    const std::optional<int> position = SelectedPosition();
    if (!position)
        return;
    // EntryReceipt here and RemovalReceipt in OnAusdruckKaeufer; both preview the entry by its
    // Position.
    printing::PreviewEntryForm(window(), printing::EntryReceipt, *position);
}

void CKorvalistoView::OnAusdruckKaeufer() {
    const std::optional<int> position = SelectedRemovedPosition();
    if (!position)
        return;
    printing::PreviewEntryForm(window(), printing::RemovalReceipt, *position);
}

void CKorvalistoView::RefreshList() {
    // A catalogue without books leaves no book to list.
    if (CurrentBookName.isEmpty())
        m_model->setRows({});
    else
        LoadRows(CurrentBookPath);
    // Settings come back as text; any nonzero SortUp counts as 1.
    const int col = NumberValue(ReadSetting(keys::SortCol));
    const int up = NumberValue(ReadSetting(keys::SortUp)) != 0 ? 1 : 0;
    if (col < 0 || col >= kColumnCount) {
        // Only a hand-edited settings file holds such a column: the list stays in its running order.
        SetSortArrows(-1);
        // Column 1 is then taken as the sort column, so OnWaffeAustragen still restores the
        // selection after a removal.
        m_sortColumn = 1;
        return;
    }
    // The stored direction is set, the rows are sorted with it, and then the column's next
    // direction is flipped, as in OnColumnClick. For example, a stored SortUp of 1 on column 3
    // sorts with 1, leaves 0 as the next direction, and SetSortArrows gives column 3 image 2.
    m_sortState.setDirection(col, short(up));
    sortOn(col);
    m_sortState.setDirection(col, up != 1 ? 1 : 0);
    SetSortArrows(col);
    m_sortColumn = col;
}

int CKorvalistoView::LoadRows(const QString& bookPath) {
    // The list is empty while the book is read.
    m_model->setRows({});
    std::vector<WaffenEintrag> rows;
    // Whatever ends the walk, the rows read so far are listed.
    const auto publish = qScopeGuard([&] { m_model->setRows(std::move(rows)); });
    CDaoDatabase database;
    // The book is opened with the year-book password role; an error here or later throws, and the
    // guard still publishes the rows collected so far.
    store::OpenKeyed(database, bookPath, false, true, store::PasswordRole::YearBook);
    CDaoTableDef table(&database);
    table.Open(kTable);
    CDaoRecordset recordset(&database);
    recordset.Open(dao::dbOpenDynaset, QStringLiteral("Select * from ") + kTable);
    // A record set that is at both BOF and EOF is empty; MoveFirst is skipped there, as it would
    // fail on an empty record set.
    if (!(recordset.IsBOF() && recordset.IsEOF())) {
        recordset.MoveFirst();
        // With search pairs, FindFirst and FindNext jump from match to match; without them every
        // record is visited in order.
        if (m_filter.PairCount() > 0) {
            const QString criteria = m_filter.Criteria();
            for (bool found = recordset.FindFirst(criteria); found; found = recordset.FindNext(criteria))
                AddRow(recordset, rows);
        } else {
            for (; !recordset.IsEOF(); recordset.MoveNext())
                AddRow(recordset, rows);
        }
    }
    recordset.Close();
    table.Close();
    database.Close();
    // The count is taken before the guard moves the rows into the model at scope exit.
    return static_cast<int>(rows.size());
}

int CKorvalistoView::AddRow(CDaoRecordset& recordset, std::vector<WaffenEintrag>& rows) {
    // The engine's search ignores case; a case-sensitive search drops the rows that match only in another
    // case. A field that does not hold the text at all (found through another pair of an OR search) stays.
    if (m_filter.GrossKlein == 1) {
        for (int pair = 0; pair < m_filter.PairCount(); ++pair) {
            const QString value = recordset.GetFieldValueText(m_filter.Field(pair));
            const QString& text = m_filter.Text(pair);
            // For example, the text "Colt" in the value "COLT 45" matches only when case is
            // ignored, so the row is dropped; "Colt 45" passes, and "Walther" passes this pair
            // untouched.
            if (value.toUpper().contains(text.toUpper()) && !value.contains(text))
                return 0;
        }
    }
    // The second argument is this row's 1-based place among the rows kept, 1 for the first;
    // dropped rows take no number.
    WaffenEintrag entry = WaffenEintrag::FromRecordset(recordset, int(rows.size()) + 1);
    rows.push_back(std::move(entry));
    return 1;
}

void CKorvalistoView::sortOn(int column) {
    // Sorts with the column's current next direction and leaves that direction unchanged; callers
    // flip it afterwards.
    m_model->sortRows(column, m_sortState.direction(column));
}

void CKorvalistoView::OnColumnClick(int column) {
    // Indexes outside 0 to 9 are ignored.
    if (column < 0 || column >= kColumnCount)
        return;
    sortOn(column);
    // The direction written is the one just used, so RefreshList can sort the same way at the next
    // reload before it turns the column.
    WriteSetting(keys::SortCol, QString::number(column));
    WriteSetting(keys::SortUp, QString::number(m_sortState.direction(column)));
    m_sortState.turn(column);
    SetSortArrows(column);
    m_sortColumn = column;
}

void CKorvalistoView::SetSortArrows(int column) {
    for (int c = 0; c < kColumnCount; ++c)
        m_header->setImage(c, c != column ? 0 : m_sortState.direction(c) == 1 ? 1 : 2);
}

void CKorvalistoView::OnTabelleAnzeigen() {
    // This command and OnTabelleAusblenden act as a pair: each shows or hides the list, presses
    // its own button and menu check, and releases the other's.
    m_list->show();
    if (m_frame) {
        m_frame->PressButton(cmd::ID_TABELLE_ANZEIGEN, true);
        m_frame->PressButton(cmd::ID_TABELLE_AUSBLENDEN, false);
        m_frame->CheckMenuItem(cmd::ID_TABELLE_ANZEIGEN, true);
        m_frame->CheckMenuItem(cmd::ID_TABELLE_AUSBLENDEN, false);
    }
}

void CKorvalistoView::OnTabelleAusblenden() {
    m_list->hide();
    if (m_frame) {
        m_frame->PressButton(cmd::ID_TABELLE_AUSBLENDEN, true);
        m_frame->PressButton(cmd::ID_TABELLE_ANZEIGEN, false);
        m_frame->CheckMenuItem(cmd::ID_TABELLE_AUSBLENDEN, true);
        m_frame->CheckMenuItem(cmd::ID_TABELLE_ANZEIGEN, false);
    }
}

void CKorvalistoView::OnAlleAnzeigen() {
    // The search button is released and this one pressed, the list is shown, and the search texts
    // are emptied before the reload, so that the reload lists the book without the search.
    if (m_frame) {
        m_frame->PressButton(cmd::ID_SUCHEN, false);
        m_frame->PressButton(cmd::ID_ALLE_ANZEIGEN, true);
    }
    OnTabelleAnzeigen();
    m_filter.ClearTexts();
    RefreshList();
    m_list->viewport()->update();
}

void CKorvalistoView::OnDatenVerzeichnis() {
    CDaten_Verzeichnis dialog(window());
    // A cancelled dialog changes neither the path nor the list.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The path is rebuilt from the globals the dialog may have changed: folder "X/" and book "B"
    // give "X/B.MDB", so DataFolder has to end with a separator.
    CurrentBookPath = DataFolder + CurrentBookName + QStringLiteral(".MDB");
    RefreshList();
}

void CKorvalistoView::OnSuchen() {
    CSuche dialog(window());
    if (dialog.exec() == QDialog::Accepted) {
        // On acceptance every pair and flag is copied from the dialog into the filter, which then
        // stays until the next search or OnAlleAnzeigen.
        m_filter.feldstr1 = dialog.feldstr1;
        m_filter.feldstr2 = dialog.feldstr2;
        m_filter.feldstr3 = dialog.feldstr3;
        m_filter.suchstr1 = dialog.suchstr1;
        m_filter.suchstr2 = dialog.suchstr2;
        m_filter.suchstr3 = dialog.suchstr3;
        m_filter.GrossKlein = dialog.GrossKlein;
        m_filter.Oder = dialog.Oder;
        m_filter.GanzesFeld = dialog.GanzesFeld;
        m_filter.VomAnfang = dialog.VomAnfang;
        if (m_frame) {
            m_frame->PressButton(cmd::ID_SUCHEN, true);
            m_frame->PressButton(cmd::ID_ALLE_ANZEIGEN, false);
        }
        RefreshList();
        OnTabelleAnzeigen();
    } else {
        // No button states change on cancel, so the search button may stay pressed while the
        // filter's texts are empty.
        m_filter.ClearTexts();
    }
    m_list->viewport()->update();
}

void CKorvalistoView::OnSammelaustragung() {
    CSammelaustragung dialog(window());
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Written counts the entries the dialog stored; a cancelled run that stored some still
    // reloads, as the book has changed.
    if (ok || dialog.Written > 0)
        RefreshList();
}

void CKorvalistoView::OnEinstellungEigentuemer() {
    CSheet_Einstellung sheet(window());
    // The picker opens the authority address book on its own table; a cancel returns false and
    // leaves `picked` as it was, otherwise five address fields are copied in.
    sheet.setAuthorityPicker([](QWidget* parent, printing::PickedAuthority& picked) {
        CAdr_Behoerde book(parent);
        book.DatabaseName = QStringLiteral("Adresse_Behörde");
        if (book.exec() != QDialog::Accepted)
            return false;
        const CBehoerdeDaten& address = book.Picked;
        picked = {address.m_name, address.m_abteilung, address.m_strasse, address.m_plz, address.m_ort};
        return true;
    });
    sheet.exec();
}

int CKorvalistoView::SelectedItem() const {
    // Before OnUpdate there is no list, so the answer is -1.
    if (!m_list || !m_list->selectionModel())
        return -1;
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    // Single selection allows at most one selected row.
    return rows.isEmpty() ? -1 : rows.first().row();
}

std::optional<int> CKorvalistoView::SelectedPosition() {
    const int item = SelectedItem();
    if (item < 0) {
        ui::MessageBoxId(window(), 2000);
        OnTabelleAnzeigen();
        return std::nullopt;
    }
    // Column 0 holds the Position as text, turned back into a number here.
    return NumberValue(ItemText(item, 0));
}

QString CKorvalistoView::ItemText(int item, int column) const {
    if (item < 0 || item >= m_model->rowCount())
        return {};
    return m_model->text(item, column);
}

void CKorvalistoView::SelectItem(int item) {
    if (item < 0 || item >= m_model->rowCount())
        return;
    // Column 1 is used because column 0 is hidden; ClearAndSelect with Rows replaces the selection
    // with the whole row and makes it current.
    const QModelIndex index = m_model->index(item, 1);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollTo(index);
}

CKorvalistoView::ScrollPosition CKorvalistoView::scrollPosition() const {
    // Both values are scroll bar positions, taken before a reload and set back by restoreScroll.
    return {m_list->horizontalScrollBar()->value(), m_list->verticalScrollBar()->value()};
}

void CKorvalistoView::restoreScroll(const ScrollPosition& position) {
    // Only a list of two rows or more can scroll back.
    if (m_model->rowCount() < 2)
        return;
    m_list->horizontalScrollBar()->setValue(position.horizontal);
    m_list->verticalScrollBar()->setValue(position.vertical);
}

// A restore may have replaced the current book under the list: the list is read again, so that no
// command acts on the position of an entry that the book no longer has there.
void CKorvalistoView::OnDatensicherung() {
    const ScrollPosition scroll = scrollPosition();
    {
        // As with the other sheets, the dialog is destroyed before the reload.
        CSicherung dialog(window());
        dialog.exec();
    }
    RefreshList();
    restoreScroll(scroll);
}

// The export changes nothing in the book.
void CKorvalistoView::OnDatenexport() {
    CExpotExcel dialog(window());
    dialog.exec();
}
