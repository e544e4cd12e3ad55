/*
 * Edits the removal block of a weapon entry: the removal date, the buyer's address data and a
 * remark. The bind table links each book field to a member of Werte and to its control, and the
 * CRecordPage helpers move texts between book row, members and controls. OnInitDialog runs once,
 * when the sheet creates the page: it locks fields by Mode and by stored values, and only then
 * sets the calendar buttons to match. LoadRecord shows the row, and SaveRecord writes block 2 only
 * once a buyer's name is given. The customer picker fills nine of these fields in one step.
 */
#include "records/CAustragung.h"

#include "base/Globals.h"
#include "controls/ErrorReport.h"
#include "records/CustomerPicker.h"
#include "ui_CAustragung.h"

namespace {
constexpr int kNameLimit = 128;
constexpr int kDateLimit = 19;
constexpr int kLimit = 254;
} // namespace

CAustragung::CAustragung(QWidget* parent) : CRecordPage(parent), m_ui(std::make_unique<Ui::CAustragung>()) {
    m_ui->setupUi(this);
    using F = CWaffenDaten;
    auto& u = *m_ui;
    // The order of this table fixes the index of each field in the base class's stored and shown
    // lists. Thirteen fields are bound, and the remark is one of them.
    bind({{F::Ausgangsdatum, &Werte.Ausgangsdatum, u.id1017},
          {F::AustragungAnrede, &Werte.Anrede, u.id1092},
          {F::AustragungName, &Werte.Name, u.id1019},
          {F::AustragungVorname, &Werte.Vorname, u.id1021},
          {F::AustragungGeburtsdatum, &Werte.Geburtsdatum, u.id1038},
          {F::AustragungStrasse, &Werte.Strasse, u.id1027},
          {F::AustragungPlz, &Werte.PLZ, u.id1071},
          {F::AustragungOrt, &Werte.Ort, u.id1072},
          {F::AustragungWbk, &Werte.WBK, u.id1029},
          {F::AustragungGueltigkeitEwb, &Werte.GueltigkeitEWB, u.id1040},
          {F::AustragungLfdNummer, &Werte.LfdNummer, u.id1031},
          {F::AustragungBehoerde, &Werte.Behoerde, u.id1036},
          {F::AustragungBemerkung, &Werte.Bemerkung, u.id1033}});
    connect(m_ui->id1035, &QPushButton::clicked, this, controls::Guarded(this, &CAustragung::OnAusgangsdatum));
    connect(m_ui->id1041, &QPushButton::clicked, this, controls::Guarded(this, &CAustragung::OnGeburtsdatum));
    connect(m_ui->id1042, &QPushButton::clicked, this, controls::Guarded(this, &CAustragung::OnEwbBis));
    connect(m_ui->id1097, &QPushButton::clicked, this, controls::Guarded(this, &CAustragung::OnKundeWaehlen));
}

CAustragung::~CAustragung() = default;

void CAustragung::OnInitDialog() {
    auto& u = *m_ui;
    // The sale-letter sheet locks all twelve data fields. The remark stays open, and no row is
    // read here.
    if (Mode >= 2) {
        for (QWidget* field :
             std::initializer_list<QWidget*>{u.id1017, u.id1092, u.id1019, u.id1021, u.id1038, u.id1027, u.id1071,
                                             u.id1072, u.id1029, u.id1040, u.id1031, u.id1036})
            field->setEnabled(false);
        // fillAnrede, which also sets this policy, is skipped in this branch.
        u.id1092->setInsertPolicy(QComboBox::NoInsert);
        u.id1035->hide();
        u.id1097->setEnabled(false);
        u.id1097->hide();
        // The remaining buttons follow their fields, which are now disabled.
        lockCalendarButtons();
        return;
    }
    // The setSetFocusCommand calls below make the town and postal-code boxes send OrtAusPlz and
    // PlzAusOrt to this page when they get the focus. onCommand passes these to completeOrt and
    // completePlz.
    fillAnrede(u.id1092);
    limitCombo(u.id1072, kNameLimit);
    u.id1072->setTarget(this);
    u.id1072->setSetFocusCommand(OrtAusPlz);
    // A postal code holds at most 5 characters.
    limitCombo(u.id1071, 5);
    u.id1071->setTarget(this);
    u.id1071->setSetFocusCommand(PlzAusOrt);
    u.id1017->setMaxLength(20);
    u.id1019->setMaxLength(kNameLimit);
    u.id1021->setMaxLength(kNameLimit);
    u.id1038->setMaxLength(kDateLimit);
    u.id1040->setMaxLength(kDateLimit);
    for (QLineEdit* edit : {u.id1027, u.id1029, u.id1031, u.id1036})
        edit->setMaxLength(kLimit);
    limitPlainText(u.id1033, kLimit);
    // takeRow fills the members and the stored list without touching the controls. The locks below
    // test these stored values, and LoadRecord shows them later.
    if (Position != -1)
        takeRow(readRow());
    if (Werte.Ausgangsdatum.isEmpty()) {
        // create() calls markShown after this method, so the preset date counts as shown and not
        // as typed.
        u.id1017->setText(records::TodayUtcText());
    } else {
        u.id1017->setEnabled(false);
        u.id1035->hide();
    }
    const std::pair<const QString*, QWidget*> locks[] = {
        {&Werte.Anrede, u.id1092},       {&Werte.Name, u.id1019},    {&Werte.Vorname, u.id1021},
        {&Werte.Geburtsdatum, u.id1038}, {&Werte.Strasse, u.id1027}, {&Werte.PLZ, u.id1071},
        {&Werte.Ort, u.id1072},          {&Werte.WBK, u.id1029},     {&Werte.GueltigkeitEWB, u.id1040},
        {&Werte.LfdNummer, u.id1031},    {&Werte.Behoerde, u.id1036}};
    // The remark is absent from this list and stays editable.
    for (const auto& [value, control] : locks) {
        if (!value->isEmpty())
            control->setEnabled(false);
    }
    // The picked customer fills all of these fields: one stored among them locks the picker, which would
    // otherwise overwrite it.
    for (const QString* value : {&Werte.Name, &Werte.Vorname, &Werte.Geburtsdatum, &Werte.Strasse, &Werte.PLZ,
                                 &Werte.Ort, &Werte.WBK, &Werte.GueltigkeitEWB, &Werte.Behoerde}) {
        // Anrede and LfdNummer are absent from this list because the picker does not fill them.
        if (!value->isEmpty())
            u.id1097->setEnabled(false);
    }
    lockCalendarButtons();
}

void CAustragung::lockCalendarButtons() {
    // A calendar button changes its field; beside a locked field it is locked too.
    auto& u = *m_ui;
    // Each pair is a date field and its calendar button.
    const std::pair<QWidget*, QWidget*> buttons[] = {{u.id1017, u.id1035}, {u.id1038, u.id1041}, {u.id1040, u.id1042}};
    for (const auto& [field, button] : buttons)
        button->setEnabled(field->isEnabled());
}

QWidget* CAustragung::initialFocus() const {
    // In the sale-letter sheet Name is disabled, so the base search picks the first field that is
    // still open.
    return Mode >= 2 ? CRecordPage::initialFocus() : m_ui->id1019;
}

QString CAustragung::newAusgangsdatum() const {
    const auto& u = *m_ui;
    // The date field is open only when the book held no date at load time. After a store that
    // wrote the date, the field stays open, but storedValue then returns the same text and the
    // result is empty.
    if (!hasWindow() || Mode >= 2 || !u.id1017->isEnabled() || u.id1019->text().isEmpty())
        return {};
    const QString date = u.id1017->text();
    return date == storedValue(CWaffenDaten::Ausgangsdatum) ? QString() : date;
}

QWidget* CAustragung::ausgangsdatumField() const {
    return m_ui->id1017;
}

void CAustragung::onCommand(int id) {
    if (id == PlzAusOrt)
        OnPlzAusOrt();
    else if (id == OrtAusPlz)
        OnOrtAusPlz();
}

void CAustragung::LoadRecord() {
    if (Position == -1)
        return;
    // A removal date or Anrede that is empty in the book keeps the control's text: today's preset,
    // or the first salutation.
    showRow(readRow(), {m_ui->id1017, m_ui->id1092});
}

void CAustragung::SaveRecord() {
    // Without a window the controls were never prepared, and their texts would overwrite the
    // members.
    if (!hasWindow())
        return;
    // The members take the typed texts even when nothing is written below.
    takeControls();
    // A removal date alone is never stored.
    if (Position != -1 && !Werte.Name.isEmpty())
        writeMembers(2);
}

void CAustragung::OnAusgangsdatum() {
    pickDate(m_ui->id1017);
}

void CAustragung::OnGeburtsdatum() {
    pickDate(m_ui->id1038);
}

void CAustragung::OnEwbBis() {
    pickDate(m_ui->id1040);
}

void CAustragung::OnPlzAusOrt() {
    completePlz(m_ui->id1071, m_ui->id1072);
}

void CAustragung::OnOrtAusPlz() {
    completeOrt(m_ui->id1071, m_ui->id1072);
}

void CAustragung::OnKundeWaehlen() {
    auto& u = *m_ui;
    // Only these nine controls are filled. OnInitDialog disables this button when any of them
    // holds a stored value.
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
