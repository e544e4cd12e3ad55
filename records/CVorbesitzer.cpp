/*
 * Shows and stores the previous-owner block of an entry. The constructor binds each data field to
 * its member in Werte and to its control. LoadRecord shows the row at Position; SaveRecord copies
 * the controls into Werte and writes them back to the row. onCommand routes the postal-code and
 * town commands to the completion helpers, and OnKundeWaehlen fills the block from a picked
 * customer.
 */
#include "records/CVorbesitzer.h"

#include "base/Globals.h"
#include "controls/ErrorReport.h"
#include "records/CustomerPicker.h"
#include "ui_CVorbesitzer.h"

namespace {
constexpr int kNameLimit = 128;
constexpr int kLimit = 254;
} // namespace

CVorbesitzer::CVorbesitzer(QWidget* parent) : CRecordPage(parent), m_ui(std::make_unique<Ui::CVorbesitzer>()) {
    m_ui->setupUi(this);
    using F = CWaffenDaten;
    auto& u = *m_ui;
    bind({{F::VorbesitzerAnrede, &Werte.Anrede, u.id1092},
          {F::VorbesitzerName, &Werte.Name, u.id1009},
          {F::VorbesitzerVorname, &Werte.Vorname, u.id1036},
          {F::VorbesitzerStrasse, &Werte.Strasse, u.id1011},
          {F::VorbesitzerPlz, &Werte.PLZ, u.id1070},
          {F::VorbesitzerOrt, &Werte.Ort, u.id1071},
          {F::VorbesitzerWbk, &Werte.WBK, u.id1015},
          {F::VorbesitzerLfdNummer, &Werte.LfdNummer, u.id1018},
          {F::VorbesitzerBehoerde, &Werte.Behoerde, u.id1020},
          {F::VorbesitzerBemerkung, &Werte.Bemerkung, u.id1022}});
    connect(m_ui->id1097, &QPushButton::clicked, this, controls::Guarded(this, &CVorbesitzer::OnKundeWaehlen));
}

CVorbesitzer::~CVorbesitzer() = default;

void CVorbesitzer::OnInitDialog() {
    limitCombo(m_ui->id1071, kNameLimit);
    // When the town combo gets the focus, it sends OrtAusPlz to this page's onCommand, which fills
    // the town from the postal code; the postal-code combo does the same the other way round with
    // PlzAusOrt.
    m_ui->id1071->setTarget(this);
    m_ui->id1071->setSetFocusCommand(OrtAusPlz);
    // Postal codes take at most 5 characters.
    limitCombo(m_ui->id1070, 5);
    m_ui->id1070->setTarget(this);
    m_ui->id1070->setSetFocusCommand(PlzAusOrt);
    fillAnrede(m_ui->id1092);
    limitPlainText(m_ui->id1022, kLimit);
    m_ui->id1009->setMaxLength(kNameLimit);
    m_ui->id1036->setMaxLength(kNameLimit);
    for (QLineEdit* edit : {m_ui->id1011, m_ui->id1015, m_ui->id1018, m_ui->id1020})
        edit->setMaxLength(kLimit);
    // With Mode above 0, every field except the remark is disabled, and the customer button is
    // disabled and hidden.
    if (Mode > 0) {
        for (QWidget* field :
             std::initializer_list<QWidget*>{m_ui->id1092, m_ui->id1009, m_ui->id1036, m_ui->id1011, m_ui->id1070,
                                             m_ui->id1071, m_ui->id1015, m_ui->id1018, m_ui->id1020})
            field->setEnabled(false);
        m_ui->id1097->setEnabled(false);
        m_ui->id1097->hide();
    }
}

void CVorbesitzer::onCommand(int id) {
    if (id == PlzAusOrt)
        OnPlzAusOrt();
    else if (id == OrtAusPlz)
        OnOrtAusPlz();
}

void CVorbesitzer::LoadRecord() {
    // A new entry, at Position -1, has no row yet, so nothing is read.
    if (Position == -1)
        return;
    showRow(readRow());
}

void CVorbesitzer::SaveRecord() {
    // Without a window there are no controls to read, and Werte stays as it was.
    if (!hasWindow())
        return;
    takeControls();
    // At Position -1 the values reach only Werte; no row is written.
    if (Position != -1)
        writeMembers(1);
}

void CVorbesitzer::OnPlzAusOrt() {
    completePlz(m_ui->id1070, m_ui->id1071);
}

void CVorbesitzer::OnOrtAusPlz() {
    completeOrt(m_ui->id1070, m_ui->id1071);
}

void CVorbesitzer::OnKundeWaehlen() {
    // The previous owner's block has no birth date and no validity.
    auto& u = *m_ui;
    // Birth date and validity stay null in the struct, so PickCustomer writes nothing for them.
    records::PickCustomer(this, {.name = u.id1009,
                                 .vorname = u.id1036,
                                 .strasse = u.id1011,
                                 .plz = u.id1070,
                                 .ort = u.id1071,
                                 .wbk = u.id1015,
                                 .behoerde = u.id1020});
}
