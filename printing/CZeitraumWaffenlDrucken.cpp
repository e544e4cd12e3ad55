/*
 * Previews and prints the weapons of one period of the current year book, one weapon per page.
 * OnInitDialog copies the current book into PeriodBookPath and PeriodBookName, fills the dates and
 * selects mode 1. The three check boxes keep PeriodMode through choose. The preview counts with
 * CountInPeriod. The print takes the book positions from PositionsInPeriod and draws page i from
 * position i through DrawPrintPage, which hands a PageForm to m_page. Both paths run checkVon
 * first.
 */
#include "printing/CZeitraumWaffenlDrucken.h"

#include "base/Clock.h"
#include "base/Globals.h"
#include "controls/CDateBehavior.h"
#include "controls/CDateEdit.h"
#include "controls/CKalender.h"
#include "controls/ErrorReport.h"
#include "controls/SheetToolbars.h"
#include "platform/help/Help.h"
#include "platform/ui/Ui.h"
#include "printing/FormatText.h"
#include "printing/ListBooks.h"
#include "printing/ListPrint.h"
#include "printing/PreviewKind.h"
#include "resources/StringTable.h"
#include "store/CWaffenDaten.h"

#include "ui_CZeitraumWaffenlDrucken.h"

#include <algorithm>

namespace {

// The year's width 2 never pads a four-digit year: day 5 and month 3 give "05.03." followed by the
// whole year.
QString dateText(int day, int month, int year) {
    return printing::FormatText(QStringLiteral("%02d.%02d.%2d"), {(long long)day, (long long)month, (long long)year});
}

} // namespace

// Each check box routes to one mode. Button 1103 opens the calendar for "Von" (1104) and button
// 1032 for "Bis" (1004).
CZeitraumWaffenlDrucken::CZeitraumWaffenlDrucken(QWidget* parent)
    : ListPrintDialog(parent), m_ui(std::make_unique<Ui::CZeitraumWaffenlDrucken>()) {
    m_ui->setupUi(this);
    controls::CreateSheetToolbar(this, controls::toolbars::ZeitraumWaffenlDrucken);
    connect(m_ui->id1106, &QCheckBox::clicked, this,
            controls::Guarded(this, &CZeitraumWaffenlDrucken::OnAlleEingaenge));
    connect(m_ui->id1107, &QCheckBox::clicked, this,
            controls::Guarded(this, &CZeitraumWaffenlDrucken::OnAlleAusgaenge));
    connect(m_ui->id1108, &QCheckBox::clicked, this,
            controls::Guarded(this, &CZeitraumWaffenlDrucken::OnAlleEinUndAusgaenge));
    connect(m_ui->id1103, &QPushButton::clicked, this,
            controls::Guarded(this, &CZeitraumWaffenlDrucken::OnVonKalender));
    connect(m_ui->id1032, &QPushButton::clicked, this,
            controls::Guarded(this, &CZeitraumWaffenlDrucken::OnBisKalender));
}

CZeitraumWaffenlDrucken::~CZeitraumWaffenlDrucken() = default;

// runningNumber is one more than the position, so position 0 prints as number 1. Modes 1 to 3 take
// strings 565 to 567 with the dates and the book name; any other mode leaves the title unset. The
// form always reads PeriodBookPath, so OnInitDialog must have set it.
printing::ListPageForm CZeitraumWaffenlDrucken::PageForm(int row, int page, int entryCount, const QString& from,
                                                         const QString& to, int periodMode) {
    printing::ListPageForm form;
    form.bookPath = PeriodBookPath;
    form.row = row;
    form.runningNumber = row + 1;
    form.page = page;
    form.entryCount = entryCount;
    if (periodMode >= 1 && periodMode <= 3)
        form.title = printing::FormatText(resources::LoadString(564 + periodMode), {from, to, PeriodBookName});
    return form;
}

// The entry count on the page is always the member EntryCount, so a caller must count before
// drawing.
bool CZeitraumWaffenlDrucken::DrawPrintPage(gdi::CDC& dc, int originX, int originY, double scale, int textFlags,
                                            int row, int page, const QString& from, const QString& to, int periodMode,
                                            int sheet) {
    return m_page.DrawPrintPage(dc, PageForm(row, page, EntryCount, from, to, periodMode), originX, originY, scale,
                                textFlags, sheet);
}

void CZeitraumWaffenlDrucken::OnInitDialog() {
    const QDate today = Clock::TodayUtc();
    m_ui->id1104->setText(dateText(1, 1, today.year()));
    m_ui->id1004->setText(dateText(today.day(), today.month(), today.year()));
    m_ui->id1104->setMaxLength(20);
    m_ui->id1004->setMaxLength(20);
    // The book must be set before the count below reads it.
    PeriodBookPath = CurrentBookPath;
    PeriodBookName = CurrentBookName;
    // PeriodMode must be 1 before the first count.
    OnAlleEingaenge();
    EntryCount = CWaffenDaten::CountInPeriod(PeriodBookPath, m_ui->id1104->text(), m_ui->id1004->text(), PeriodMode);
}

// Exactly one box ends up checked. A click that unchecks the chosen box checks it again.
void CZeitraumWaffenlDrucken::choose(int mode) {
    m_ui->id1106->setChecked(mode == 1);
    m_ui->id1107->setChecked(mode == 2);
    m_ui->id1108->setChecked(mode == 3);
    PeriodMode = mode;
}

void CZeitraumWaffenlDrucken::OnAlleEingaenge() {
    choose(1);
}

void CZeitraumWaffenlDrucken::OnAlleAusgaenge() {
    choose(2);
}

void CZeitraumWaffenlDrucken::OnAlleEinUndAusgaenge() {
    choose(3);
}

void CZeitraumWaffenlDrucken::pickDate(CDateEdit* edit) {
    // Only a text of exactly ten characters is split at the fixed day, month and year places. Any
    // other length opens the calendar at today, and a cancelled calendar leaves the field as it
    // was.
    const QString text = edit->text().left(19);
    const QDate today = Clock::TodayUtc();
    int day = today.day();
    int month = today.month();
    int year = today.year();
    if (text.size() == 10) {
        day = CDateBehavior::Atoi(text.mid(0, 2));
        month = CDateBehavior::Atoi(text.mid(3, 2));
        year = CDateBehavior::Atoi(text.mid(6, 4));
    }
    QString chosen;
    if (ShowKalender(day, month, year, chosen) == ui::IDOK)
        edit->setText(chosen);
}

void CZeitraumWaffenlDrucken::OnVonKalender() {
    pickDate(m_ui->id1104);
}

void CZeitraumWaffenlDrucken::OnBisKalender() {
    pickDate(m_ui->id1004);
}

bool CZeitraumWaffenlDrucken::checkVon() {
    // An empty first day would let every entry without a date pass the period test (an empty date key lies
    // between an empty bound and any other): the dealer is asked for it instead.
    const QString von = m_ui->id1104->text();
    // Any digit counts as a date here, so a text of separators alone is refused.
    if (std::any_of(von.begin(), von.end(), [](QChar c) { return c.isDigit(); }))
        return true;
    ui::MessageBoxId(this, 1020);
    m_ui->id1104->setFocus();
    return false;
}

void CZeitraumWaffenlDrucken::OnDruckVorschau() {
    if (!checkVon())
        return;
    const QString von = m_ui->id1104->text();
    const QString bis = m_ui->id1004->text();
    // The preview is refused when the period holds no entry. If the preview asks to print,
    // OnDrucken checks and counts again.
    EntryCount = CWaffenDaten::CountInPeriod(PeriodBookPath, von, bis, PeriodMode);
    if (EntryCount <= 0) {
        ui::MessageBoxId(this, 1019);
        return;
    }
    printing::PageInputs inputs;
    inputs.PageCount = EntryCount;
    inputs.PeriodFrom = von;
    inputs.PeriodTo = bis;
    inputs.PeriodMode = PeriodMode;
    if (printing::PreviewList(this, printing::PeriodPage, inputs))
        OnDrucken();
}

void CZeitraumWaffenlDrucken::OnDrucken() {
    if (!checkVon())
        return;
    // The period as the dialog shows it now; the positions of all pages come from one walk of the book.
    const QString von = m_ui->id1104->text();
    const QString bis = m_ui->id1004->text();
    const int mode = PeriodMode;
    // rows[i] is the book position of page i.
    const QVector<int> rows = CWaffenDaten::PositionsInPeriod(PeriodBookPath, von, bis, mode);
    // The print's page count is the number of positions found, not the preview's count.
    EntryCount = int(rows.size());
    if (EntryCount == 0) {
        ui::MessageBoxId(this, 1019);
        return;
    }
    printing::PrintListPages(
        this, EntryCount,
        [&](gdi::CDC& dc, int originX, int originY, double scale, int page, int sheet) {
            // A page past the list gets position -1, which PageForm passes on as "no entry".
            return DrawPrintPage(dc, originX, originY, scale, 0, rows.value(page, -1), page, von, bis, mode, sheet);
        },
        m_ui->id1088, PageForm(-1, 0, 0, von, bis, mode).title);
}

void CZeitraumWaffenlDrucken::OnHilfe() {
    help::ShowChmHelp(QStringLiteral("Zeitraum_Waffen_drucken.htm"));
}
