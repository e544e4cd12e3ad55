#include "records/CSammelaustragung.h"

#include "controls/SheetToolbars.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/help/Help.h"
#include "platform/ui/Ui.h"
#include "records/CSammelaustragung_Eingabe.h"
#include "records/EntryForm.h"
#include "resources/StringTable.h"
#include "shell/CKorvalistoView.h"
#include "shell/ErrorReport.h"
#include "shell/Globals.h"
#include "shell/Settings.h"
#include "shell/SortArrowHeader.h"
#include "shell/TextCompare.h"
#include "store/CWaffenDaten.h"
#include "store/Passwords.h"

#include "ui_CSammelaustragung.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

std::array<short, 9> SammelSortDirection{};

namespace {

constexpr int kCaptions[CSammelaustragung::ColumnCount] = {505, 506, 1002, 502, 503, 501, 504, 508, 3015};
constexpr int kWidths[CSammelaustragung::ColumnCount] = {0, 51, 99, 144, 155, 122, 99, 88, 99};

void setUpList(QTableWidget* list) {
    list->setColumnCount(CSammelaustragung::ColumnCount);
    QStringList captions;
    for (int id : kCaptions)
        captions << resources::LoadString(id);
    list->setHorizontalHeaderLabels(captions);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->horizontalHeader()->setSectionsMovable(true);
    list->horizontalHeader()->setHighlightSections(false);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    for (int c = 0; c < CSammelaustragung::ColumnCount; ++c)
        list->setColumnWidth(c, kWidths[c]);
    list->setColumnHidden(0, true);
}

} // namespace

QString SammelEintrag::Text(int column) const {
    switch (column) {
    case 0:
        return QString::number(Position);
    case 1:
        return QString::number(Nummer);
    case 2:
        return Waffenart;
    case 3:
        return Waffenkaliber;
    case 4:
        return Waffenhersteller;
    case 5:
        return Modellbezeichnung;
    case 6:
        return Waffennummer;
    case 7:
        return Ausgangsdatum;
    case 8:
        return WaffeBemerkung;
    default:
        return {};
    }
}

CSammelaustragung::CSammelaustragung(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CSammelaustragung>()) {
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    controls::CreateSheetToolbar(this, controls::toolbars::Sammelaustragung);
    m_header = new SortArrowHeader(m_ui->id1099);
    m_ui->id1099->setHorizontalHeader(m_header);
    m_header->setSectionsClickable(true);
    setUpList(m_ui->id1099);
    setUpList(m_ui->id1100);
    m_ui->id1099->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_ui->id1100->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_header, &QHeaderView::sectionClicked, this, &CSammelaustragung::OnColumnClick);
    connect(m_ui->id3, &QPushButton::clicked, this, &CSammelaustragung::OnHinzufuegen);
    connect(m_ui->id4, &QPushButton::clicked, this, &CSammelaustragung::OnHerausnehmen);
    connect(m_ui->id6, &QPushButton::clicked, this, &CSammelaustragung::OnAustragen);
}

CSammelaustragung::~CSammelaustragung() = default;

QTableWidget* CSammelaustragung::candidateList() const {
    return m_ui->id1099;
}

QTableWidget* CSammelaustragung::chosenList() const {
    return m_ui->id1100;
}

std::vector<SammelEintrag> CSammelaustragung::entriesOf(const std::vector<int>& indexes) const {
    std::vector<SammelEintrag> entries;
    for (int index : indexes)
        entries.push_back(m_cache[size_t(index)]);
    return entries;
}

std::vector<SammelEintrag> CSammelaustragung::candidates() const {
    return entriesOf(m_candidates);
}

std::vector<SammelEintrag> CSammelaustragung::chosen() const {
    return entriesOf(m_chosen);
}

void CSammelaustragung::showEvent(QShowEvent* event) {
    if (m_initialising)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CSammelaustragung::keyPressEvent(QKeyEvent* event) {
    // Enter would end the dialog with OK without giving anything out.
    if (records::IsEnterKey(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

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

void CSammelaustragung::LoadListAndSort() {
    if (!CurrentBookName.isEmpty())
        FillListFromBook(CurrentBookPath);
    const int col = NumberValue(ReadSetting(keys::SortCol));
    const int up = NumberValue(ReadSetting(keys::SortUp));
    if (col < 0 || col >= ColumnCount) {
        // A column of the main list that this list lacks: the running order, no picture.
        sortCandidates(col);
        SetSortArrows(-1);
        return;
    }
    SammelSortDirection[size_t(col)] = short(up);
    sortCandidates(col);
    SammelSortDirection[size_t(col)] = up != 1 ? 1 : 0;
    SetSortArrows(col);
}

int CSammelaustragung::FillListFromBook(const QString& path) {
    m_cache.clear();
    m_candidates.clear();
    CDaoDatabase database;
    database.Open(path, false, false, store::ConnectText(store::PasswordRole::YearBook));
    CDaoRecordset recordset(&database);
    recordset.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Waffen"));
    int k = 0;
    if (!(recordset.IsBOF() && recordset.IsEOF())) {
        recordset.MoveFirst();
        for (; !recordset.IsEOF(); recordset.MoveNext())
            k += AddRowToList(recordset, k);
    }
    recordset.Close();
    database.Close();
    showRows(m_ui->id1099, m_candidates);
    return k;
}

int CSammelaustragung::AddRowToList(CDaoRecordset& recordset, int k) {
    if (!ReadFieldText(recordset, QStringLiteral("Ausgangsdatum")).isEmpty())
        return 0;
    SammelEintrag entry;
    entry.Position = int(recordset.GetAbsolutePosition());
    entry.Nummer = k + 1;
    entry.Waffenart = ReadFieldText(recordset, QStringLiteral("Waffenart"));
    entry.Waffenkaliber = ReadFieldText(recordset, QStringLiteral("Waffenkaliber"));
    entry.Waffenhersteller = ReadFieldText(recordset, QStringLiteral("Waffenhersteller"));
    entry.Modellbezeichnung = ReadFieldText(recordset, QStringLiteral("Modellbezeichnung"));
    entry.Waffennummer = ReadFieldText(recordset, QStringLiteral("Waffennummer"));
    entry.Ausgangsdatum = ReadFieldText(recordset, QStringLiteral("Ausgangsdatum"));
    entry.WaffeBemerkung = ReadFieldText(recordset, QStringLiteral("Waffe Bemerkung"));
    m_cache.push_back(entry);
    m_candidates.push_back(int(m_cache.size()) - 1);
    return 1;
}

QString CSammelaustragung::ReadFieldText(CDaoRecordset& recordset, const QString& column) {
    return CKorvalistoView::ReadFieldText(recordset, column);
}

int CSammelaustragung::CompareSortEntries(const SammelEintrag& a, const SammelEintrag& b, int column) {
    if (column < 0 || column >= ColumnCount)
        return a.Nummer - b.Nummer;
    int result = 0;
    switch (column) {
    case 0:
        result = a.Position - b.Position;
        break;
    case 1:
        result = a.Nummer - b.Nummer;
        break;
    case 7:
        result = CompareNoCase(CWaffenDaten::DateKey(a.Ausgangsdatum), CWaffenDaten::DateKey(b.Ausgangsdatum));
        break;
    default:
        result = CompareNoCase(a.Text(column), b.Text(column));
        break;
    }
    return SammelSortDirection[size_t(column)] == 0 ? result : -result;
}

void CSammelaustragung::sortCandidates(int column) {
    std::stable_sort(m_candidates.begin(), m_candidates.end(), [&](int a, int b) {
        return CompareSortEntries(m_cache[size_t(a)], m_cache[size_t(b)], column) < 0;
    });
    showRows(m_ui->id1099, m_candidates);
}

void CSammelaustragung::showRows(QTableWidget* list, const std::vector<int>& entries) {
    list->clearContents();
    list->setRowCount(int(entries.size()));
    for (int row = 0; row < int(entries.size()); ++row) {
        const SammelEintrag& entry = m_cache[size_t(entries[size_t(row)])];
        for (int c = 0; c < ColumnCount; ++c)
            list->setItem(row, c, new QTableWidgetItem(entry.Text(c)));
    }
}

void CSammelaustragung::OnColumnClick(int column) {
    if (column < 0 || column >= ColumnCount)
        return;
    const short direction = SammelSortDirection[size_t(column)];
    sortCandidates(column);
    WriteSetting(keys::SortCol, QString::number(column));
    WriteSetting(keys::SortUp, QString::number(direction));
    SammelSortDirection[size_t(column)] = direction == 0 ? 1 : 0;
    SetSortArrows(column);
}

void CSammelaustragung::SetSortArrows(int column) {
    for (int c = 0; c < ColumnCount; ++c) {
        m_ui->id1099->horizontalHeaderItem(c)->setText(resources::LoadString(kCaptions[c]));
        m_header->setImage(c, c == column ? (SammelSortDirection[size_t(c)] == 1 ? 1 : 2) : 0);
    }
}

void CSammelaustragung::OnHinzufuegen() {
    std::vector<int> rows;
    for (const QModelIndex& index : m_ui->id1099->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty()) {
        ui::MessageBoxId(this, 2000);
        return;
    }
    std::sort(rows.begin(), rows.end());
    for (int row : rows)
        m_chosen.push_back(m_candidates[size_t(row)]);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        m_candidates.erase(m_candidates.begin() + *it);
    m_ui->id1099->clearSelection();
    showRows(m_ui->id1099, m_candidates);
    showRows(m_ui->id1100, m_chosen);
}

void CSammelaustragung::OnHerausnehmen() {
    const QModelIndexList selected = m_ui->id1100->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        ui::MessageBoxId(this, 2000);
        return;
    }
    const int row = selected.first().row();
    m_candidates.push_back(m_chosen[size_t(row)]);
    m_chosen.erase(m_chosen.begin() + row);
    m_ui->id1100->clearSelection();
    showRows(m_ui->id1099, m_candidates);
    showRows(m_ui->id1100, m_chosen);
}

void CSammelaustragung::OnAustragen() {
    if (m_chosen.empty()) {
        ui::MessageBoxId(this, 170);
        return;
    }
    CSammelaustragung_Eingabe buyer(this);
    if (buyer.exec() != QDialog::Accepted)
        return;
    // Without a buyer's name nothing is given out.
    if (buyer.Name.isEmpty()) {
        accept();
        return;
    }
    CWaffenDaten data;
    buyer.CopyInto(data);
    const int total = int(m_chosen.size());
    int written = 0;
    QString failure;
    try {
        for (int index : m_chosen) {
            // Each write is one transaction: an entry is given out whole or not at all.
            if (data.Write(CurrentBookPath, m_cache[size_t(index)].Position, 0, 0, 1, 0, 0) != 1)
                break;
            ++written;
        }
    } catch (const CDaoException& error) {
        failure = error.GetDescription();
    }
    Written += written;
    if (written == total) {
        accept();
        return;
    }
    // The entries given out leave the chosen list; the rest stay to be given out again.
    m_chosen.erase(m_chosen.begin(), m_chosen.begin() + written);
    showRows(m_ui->id1100, m_chosen);
    ui::MessageBox(this, resources::LoadString(3700).arg(written).arg(total).arg(failure), resources::LoadString(1000),
                   ui::MB_OK | ui::MB_ICONINFORMATION);
}
