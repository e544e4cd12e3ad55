/*
 * Collects the buyer and the removal date for a bulk removal without writing to any database. The
 * buyer fields share their behaviour with CRecordPage through the Fields alias: date pickers,
 * postal completion, the Anrede list and the remark handling. Field limits and today's date are
 * set on the first show. "Speichern" reads the controls into Werte, checks that the five address
 * fields are all filled or all empty and, when a buyer is given, confirms the date against
 * Eingangsdaten before it accepts. The caller reads Werte or calls CopyInto only after exec
 * returns Accepted.
 */
#include "records/CSammelaustragung_Eingabe.h"

#include "controls/AddressFields.h"
#include "controls/CDateEdit.h"
#include "controls/ErrorReport.h"
#include "controls/PickListCombo.h"
#include "controls/SheetToolbars.h"
#include "platform/help/Help.h"
#include "platform/ui/Ui.h"
#include "records/CRecordPage.h"
#include "records/CustomerPicker.h"
#include "records/EntryForm.h"
#include "records/RemovalDate.h"
#include "store/CWaffenDaten.h"

#include "ui_CSammelaustragung_Eingabe.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr int kBemerkungLimit = 254;

// The buyer fields behave as those of the removal page: the same calendar buttons, the same postal-code
// completion from plz.mdb, the same Anrede list and remark limit.
using Fields = CRecordPage;

} // namespace

// The four buttons open the date pickers for Ausgangsdatum, Geburtsdatum and EWB, and the customer
// picker.
CSammelaustragung_Eingabe::CSammelaustragung_Eingabe(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CSammelaustragung_Eingabe>()) {
    m_ui->setupUi(this);
    controls::CreateSheetToolbar(this, controls::toolbars::Sammelaustragung_Eingabe);
    connect(m_ui->id1035, &QPushButton::clicked, this,
            controls::Guarded(this, &CSammelaustragung_Eingabe::OnAusgangsdatum));
    connect(m_ui->id1041, &QPushButton::clicked, this,
            controls::Guarded(this, &CSammelaustragung_Eingabe::OnGeburtsdatum));
    connect(m_ui->id1042, &QPushButton::clicked, this, controls::Guarded(this, &CSammelaustragung_Eingabe::OnEwbBis));
    connect(m_ui->id1097, &QPushButton::clicked, this,
            controls::Guarded(this, &CSammelaustragung_Eingabe::OnKundeWaehlen));
    // The remark holds at most 254 characters, as its database column does.
    Fields::limitPlainText(m_ui->id1033, kBemerkungLimit);
}

CSammelaustragung_Eingabe::~CSammelaustragung_Eingabe() = default;

// The flag is set before OnInitDialog, so a later show does not reset the fields.
void CSammelaustragung_Eingabe::showEvent(QShowEvent* event) {
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CSammelaustragung_Eingabe::keyPressEvent(QKeyEvent* event) {
    // Enter would end the dialog without the check of "Speichern" and without the values.
    if (controls::SwallowEnter(event))
        return;
    QDialog::keyPressEvent(event);
}

// The length limits are set on the first show; only the remark limit is set in the constructor.
void CSammelaustragung_Eingabe::OnInitDialog() {
    Fields::fillAnrede(m_ui->id1092);
    m_ui->id1017->setMaxLength(20);
    for (QLineEdit* edit : {m_ui->id1019, m_ui->id1021})
        edit->setMaxLength(128);
    for (QLineEdit* edit : {m_ui->id1038, m_ui->id1040})
        edit->setMaxLength(19);
    for (QLineEdit* edit : {m_ui->id1027, m_ui->id1029, m_ui->id1031, m_ui->id1036})
        edit->setMaxLength(254);
    // Both postal combos accept typed text without adding it to their lists, and send their
    // commands to this dialog.
    for (CMyComboBox* combo : {m_ui->id1071, m_ui->id1072}) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        CompleteByPopup(combo);
        combo->setTarget(this);
    }
    m_ui->id1071->lineEdit()->setMaxLength(5);
    m_ui->id1072->lineEdit()->setMaxLength(128);
    // Entering the PLZ field sends PlzAusOrt and entering the Wohnort field sends OrtAusPlz.
    // onCommand routes them to the matching completion.
    m_ui->id1071->setSetFocusCommand(Fields::PlzAusOrt);
    m_ui->id1072->setSetFocusCommand(Fields::OrtAusPlz);
    // The removal date starts as today's date, so a dealer who leaves it alone gives out with
    // today's date.
    m_ui->id1017->setText(records::TodayUtcText());
    m_ui->id1019->setFocus();
}

// Ids that are not listed are ignored.
void CSammelaustragung_Eingabe::onCommand(int id) {
    using C = controls::BulkBuyerCommand;
    switch (id) {
    case C::Speichern:
        OnSpeichern();
        break;
    case C::Hilfe:
        OnHilfe();
        break;
    case C::Schliessen:
        reject();
        break;
    case Fields::PlzAusOrt:
        OnPlzAusOrt();
        break;
    case Fields::OrtAusPlz:
        OnOrtAusPlz();
        break;
    default:
        break;
    }
}

void CSammelaustragung_Eingabe::OnSpeichern() {
    // A date typed incompletely keeps the dialog open with Werte unchanged.
    if (!controls::CheckTypedDates(this))
        return;
    Werte.Ausgangsdatum = m_ui->id1017->text();
    Werte.Anrede = m_ui->id1092->currentText();
    Werte.Name = m_ui->id1019->text();
    Werte.Vorname = m_ui->id1021->text();
    Werte.Geburtsdatum = m_ui->id1038->text();
    Werte.Strasse = m_ui->id1027->text();
    Werte.PLZ = m_ui->id1071->currentText();
    Werte.Ort = m_ui->id1072->currentText();
    Werte.WBK = m_ui->id1029->text();
    Werte.GueltigkeitEWB = m_ui->id1040->text();
    Werte.LfdNummer = m_ui->id1031->text();
    Werte.Behoerde = m_ui->id1036->text();
    // Stored with CR LF line ends, as the removal page stores it.
    Werte.Bemerkung = CRecordPage::controlText(m_ui->id1033);
    // Counts how many of the five address fields are filled. For example, Name and Ort alone give
    // 2, which shows message 2005. Both 0 and 5 pass.
    int filled = 0;
    for (const QString* text : {&Werte.Name, &Werte.Vorname, &Werte.Strasse, &Werte.PLZ, &Werte.Ort})
        filled += text->isEmpty() ? 0 : 1;
    if (filled != 0 && filled != 5) {
        ui::MessageBoxId(this, 2005);
        return;
    }
    // Nein keeps the dialog open with what was typed, the date to be corrected.
    if (filled == 5 && !records::ConfirmRemovalDate(this, Werte.Ausgangsdatum, Eingangsdaten)) {
        m_ui->id1017->setFocus();
        return;
    }
    accept();
}

// Copies Werte as the last successful "Speichern" left them.
void CSammelaustragung_Eingabe::CopyInto(CWaffenDaten& data) const {
    Werte.Into(data);
}

void CSammelaustragung_Eingabe::OnHilfe() {
    help::ShowChmHelp(QStringLiteral("Sammelaustragung_eingabe.htm"));
}

void CSammelaustragung_Eingabe::OnAusgangsdatum() {
    Fields::pickDate(m_ui->id1017);
}

void CSammelaustragung_Eingabe::OnGeburtsdatum() {
    Fields::pickDate(m_ui->id1038);
}

void CSammelaustragung_Eingabe::OnEwbBis() {
    Fields::pickDate(m_ui->id1040);
}

void CSammelaustragung_Eingabe::OnPlzAusOrt() {
    Fields::completePlz(m_ui->id1071, m_ui->id1072);
}

void CSammelaustragung_Eingabe::OnOrtAusPlz() {
    Fields::completeOrt(m_ui->id1071, m_ui->id1072);
}

// The picker fills nine fields. Anrede, the removal date, LfdNummer and the remark keep what was
// typed.
void CSammelaustragung_Eingabe::OnKundeWaehlen() {
    auto& u = *m_ui;
    records::PickCustomer(this, {.name = u.id1019,
                                 .vorname = u.id1021,
                                 .geburtstag = u.id1038,
                                 .strasse = u.id1027,
                                 .plz = u.id1071,
                                 .ort = u.id1072,
                                 .wbk = u.id1029,
                                 .gueltigkeitEwb = u.id1040,
                                 .behoerde = u.id1036});
}
