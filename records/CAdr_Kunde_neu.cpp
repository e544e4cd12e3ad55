/*
 * Runs the entry form of one customer. The first show copies Werte into the nine edits through
 * kFields. Übernehmen, from the toolbar command or from Enter, saves the edits back through the
 * same table and ends with OK when SaveFields returns true. The two date buttons open the calendar
 * picker on their edit. CalendarStart turns a date text into a start date within kFirstDay to
 * kLastDay.
 */
#include "records/CAdr_Kunde_neu.h"

#include "base/Clock.h"
#include "base/Settings.h"
#include "controls/AddressFields.h"
#include "controls/ErrorReport.h"
#include "controls/SheetToolbars.h"
#include "platform/help/Help.h"
#include "records/CRecordPage.h"
#include "records/EntryForm.h"
#include "store/CKundeDaten.h"

#include "ui_CAdr_Kunde_neu.h"

#include <QDate>
#include <QDateTime>
#include <QKeyEvent>

#include <span>
#include <vector>

namespace {

using Field = records::FormField<CAdr_Kunde_neu, Ui::CAdr_Kunde_neu, CKundeDaten>;
using F = CAdr_Kunde_neu;
using U = Ui::CAdr_Kunde_neu;
using R = CKundeDaten;
// Date edits hold at most 19 characters, and CalendarStart reads no more than that.
constexpr int kDateLimit = 19;
// The edits in the order "Übernehmen" reads them; the dates, WBK/JS and Behörde may stay empty.
const Field kFields[] = {
    {&U::id1002, &R::m_name, 254, true},
    {&U::id1003, &R::m_vorname, 254, true},
    {&U::id1009, &R::m_geburtstag, kDateLimit, false},
    {&U::id1004, &R::m_strasse, 254, true},
    {&U::id1005, &R::m_plz, 254, true},
    {&U::id1006, &R::m_ort, 254, true},
    {&U::id1007, &R::m_wbk, 254, false},
    {&U::id1010, &R::m_gueltigkeitEwb, kDateLimit, false},
    {&U::id1008, &R::m_behoerde, 254, false},
};
// The range of the calendar picker.
const QDate kFirstDay(1850, 4, 15);
// CalendarStart falls back to today for a date outside this range.
const QDate kLastDay(2030, 6, 5);

} // namespace

CAdr_Kunde_neu::CAdr_Kunde_neu(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CAdr_Kunde_neu>()) {
    m_ui->setupUi(this);
    controls::CreateSheetToolbar(this, controls::toolbars::Adr_Kunde_neu);
    connect(m_ui->id1041, &QPushButton::clicked, this, controls::Guarded(this, &CAdr_Kunde_neu::OnGeburtstagWaehlen));
    connect(m_ui->id1042, &QPushButton::clicked, this, controls::Guarded(this, &CAdr_Kunde_neu::OnGueltigkeitWaehlen));
}

CAdr_Kunde_neu::~CAdr_Kunde_neu() = default;

void CAdr_Kunde_neu::showEvent(QShowEvent* event) {
    // Only the first show fills the edits, so a form that is shown again keeps its typed texts.
    // Werte must be set before exec().
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CAdr_Kunde_neu::OnInitDialog() {
    records::ShowFields<F, U, R>(*this, *m_ui, kFields);
    m_ui->id1002->setFocus();
}

void CAdr_Kunde_neu::onCommand(int id) {
    using C = controls::AddressBookCommand;
    switch (id) {
    case C::Uebernehmen:
        OnUebernehmen();
        break;
    case C::Hilfe:
        OnHilfe();
        break;
    case C::Schliessen:
        reject();
        break;
    default:
        break;
    }
}

void CAdr_Kunde_neu::keyPressEvent(QKeyEvent* event) {
    // Enter saves the form; every other key goes to QDialog's own handling.
    if (controls::IsEnterKey(event)) {
        OnUebernehmen();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CAdr_Kunde_neu::OnUebernehmen() {
    if (records::SaveFields<F, U, R>(*this, *m_ui, kFields))
        accept();
}

void CAdr_Kunde_neu::OnHilfe() {
    help::ShowChmHelp(QStringLiteral("DB_Kunde_neu.htm"));
}

void CAdr_Kunde_neu::OnGeburtstagWaehlen() {
    CRecordPage::pickDate(m_ui->id1009);
}

void CAdr_Kunde_neu::OnGueltigkeitWaehlen() {
    CRecordPage::pickDate(m_ui->id1010);
}

QDate CAdr_Kunde_neu::CalendarStart(const QString& text) {
    const QString date = text.left(kDateLimit);
    // Example: "24.12.1990" gives year 1990 from places 7-10, month 12 and day 24. "1.1.1990" has
    // 8 characters and gives today.
    if (date.size() == 10) {
        // The characters in places 3 and 6 may be anything.
        const QDate parsed(NumberValue(date.mid(6, 4)), NumberValue(date.mid(3, 2)), NumberValue(date.mid(0, 2)));
        // An impossible date such as "31.02.2000" makes QDate invalid and also falls back to
        // today.
        if (parsed.isValid() && parsed >= kFirstDay && parsed <= kLastDay)
            return parsed;
    }
    // The fallback is the UTC date, which near midnight can differ from the local date.
    return Clock::TodayUtc();
}
