#include "printing/CJournalDruck.h"

#include "base/Clock.h"
#include "base/Globals.h"
#include "controls/ErrorReport.h"
#include "controls/SheetToolbars.h"
#include "platform/help/Help.h"
#include "platform/ui/Ui.h"
#include "printing/FormatText.h"
#include "printing/ListBooks.h"
#include "printing/ListPrint.h"
#include "printing/PreviewKind.h"
#include "resources/StringTable.h"
#include "store/CJahrDaten.h"
#include "store/CWaffenDaten.h"

#include "ui_CJournalDruck.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>

namespace {

// Inserts `name` into the list in its sorted place, as a sorted drop-down list keeps its entries.
void addSorted(QComboBox* list, const QString& name) {
    int at = 0;
    while (at < list->count() && QString::compare(list->itemText(at), name, Qt::CaseInsensitive) <= 0)
        ++at;
    list->insertItem(at, name);
}

// The first entry that begins with `prefix` (without regard to case), searching from the second entry round
// to the first; -1 when none does.
int findPrefix(const QComboBox* list, const QString& prefix) {
    const int n = list->count();
    for (int k = 1; k <= n; ++k) {
        const int i = k % n;
        if (list->itemText(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

QString bookPath(const QString& name) {
    return DataFolder + name + QStringLiteral(".MDB");
}

} // namespace

CJournalDruck::CJournalDruck(QWidget* parent) : ListPrintDialog(parent), m_ui(std::make_unique<Ui::CJournalDruck>()) {
    m_ui->setupUi(this);
    controls::CreateSheetToolbar(this, controls::toolbars::JournalDruck);
    connect(m_ui->id1071, &QComboBox::activated, this, controls::Guarded(this, &CJournalDruck::OnSelchangeVon));
    connect(m_ui->id1087, &QPushButton::clicked, this, controls::Guarded(this, &CJournalDruck::OnUebernehmen));
}

CJournalDruck::~CJournalDruck() = default;

printing::ListPageForm CJournalDruck::PageForm(int page, int entryCount) {
    printing::ListPageForm form;
    form.bookPath = JournalBookPath;
    form.row = page;
    form.runningNumber = page + 1;
    form.page = page;
    form.entryCount = entryCount;
    form.title = JournalBookName;
    return form;
}

bool CJournalDruck::DrawPrintPage(gdi::CDC& dc, int originX, int originY, double scale, int textFlags, int page,
                                  int sheet) {
    return m_page.DrawPrintPage(dc, PageForm(page, EntryCount), originX, originY, scale, textFlags, sheet);
}

void CJournalDruck::OnInitDialog() {
    const QString catalogue = ProgramFolder + QStringLiteral("Korvalisto.mdb");
    const int books = CJahrDaten::Count(catalogue);
    for (int i = 0; i < books; ++i) {
        CJahrDaten book;
        if (book.Read(catalogue, i) != 1)
            continue;
        addSorted(m_ui->id1071, book.m_bezeichnung);
        addSorted(m_ui->id1086, book.m_bezeichnung);
    }
    JournalBookPath = CurrentBookPath;
    JournalBookName = CurrentBookName;
    m_ui->id1071->setCurrentIndex(findPrefix(m_ui->id1071, JournalBookName));
    m_ui->id1086->setCurrentIndex(-1);
    EntryCount = CWaffenDaten::Count(JournalBookPath);
    showCount();
}

void CJournalDruck::showCount() {
    m_ui->id1083->setText(printing::FormatText(resources::LoadString(527), {(long long)EntryCount, JournalBookName}));
}

void CJournalDruck::OnSelchangeVon() {
    if (m_ui->id1071->currentIndex() < 0 || m_ui->id1071->count() < 2)
        return;
    const QString name = m_ui->id1071->currentText();
    const QString path = bookPath(name);
    int count = 0;
    try {
        count = CWaffenDaten::Count(path);
    } catch (...) {
        // A book that cannot be read (its file is missing) does not become the journal book: the list goes back
        // to the book the dialog counts and prints, and the error is reported.
        int shown = m_ui->id1071->findText(JournalBookName, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (shown < 0)
            shown = findPrefix(m_ui->id1071, JournalBookName);
        m_ui->id1071->setCurrentIndex(shown);
        throw;
    }
    JournalBookName = name;
    JournalBookPath = path;
    EntryCount = count;
    showCount();
}

void CJournalDruck::OnUebernehmen() {
    const QString von = m_ui->id1071->currentText();
    const QString nach = m_ui->id1086->currentText();
    if (nach.size() < 2 || von == nach) {
        ui::MessageBoxId(this, nach.size() < 2 ? 2000 : 2006);
        m_ui->id1086->setFocus();
        return;
    }
    QProgressBar* bar = m_ui->id1088;
    bar->setRange(0, std::max(EntryCount, 1));
    bar->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int copied = 0;
    int alreadyThere = 0;
    try {
        // One step over both books: an error leaves both as they were, so running it again does the whole job.
        copied = CWaffenDaten::CarryOver(
            bookPath(von), bookPath(nach), nach, Clock::TodayUtcText(),
            [bar](int done, int total) {
                bar->setMaximum(std::max(total, 1));
                bar->setValue(done);
            },
            &alreadyThere);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        bar->setValue(0);
        throw;
    }
    QApplication::restoreOverrideCursor();
    CarriedOver = true;
    // Weapons that the target held already were marked as carried over as well; they are counted apart.
    QString report = printing::FormatText(resources::LoadString(530), {(long long)copied});
    if (alreadyThere > 0)
        report +=
            u'\n' + (alreadyThere == 1 ? resources::LoadString(535)
                                       : printing::FormatText(resources::LoadString(533), {(long long)alreadyThere}));
    ui::MessageBox(this, report, resources::LoadString(1000), ui::MB_OK | ui::MB_ICONINFORMATION);
}

void CJournalDruck::OnDruckVorschau() {
    if (EntryCount <= 0) {
        ui::MessageBoxId(this, 554);
        return;
    }
    printing::PageInputs inputs;
    inputs.PageCount = EntryCount;
    if (printing::PreviewList(this, printing::JournalPage, inputs))
        OnDrucken();
}

void CJournalDruck::OnDrucken() {
    // The book printed without the year end never shows this dialog: the print dialog then stands over the
    // window that asked for the print, not over a window that is nowhere.
    QWidget* owner = isVisible() || !parentWidget() ? this : parentWidget();
    // A book without entries (chosen under "von") has no page: say so instead of doing nothing.
    if (EntryCount <= 0) {
        ui::MessageBoxId(owner, 554);
        return;
    }
    printing::PrintListPages(
        owner, EntryCount,
        [this](gdi::CDC& dc, int originX, int originY, double scale, int page, int sheet) {
            return DrawPrintPage(dc, originX, originY, scale, 0, page, sheet);
        },
        m_ui->id1088, JournalBookName);
}

void CJournalDruck::OnHilfe() {
    help::ShowChmHelp(QStringLiteral("Journal.htm"));
}
