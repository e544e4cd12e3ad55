#include "records/CVorbesitzer.h"

#include "records/CAdr_Kunde.h"
#include "records/SheetMode.h"
#include "shell/Globals.h"
#include "ui_CVorbesitzer.h"

namespace {
constexpr int kNameLimit = 128;
constexpr int kLimit = 254;
} // namespace

CVorbesitzer::CVorbesitzer(QWidget* parent) : CRecordPage(parent), m_ui(std::make_unique<Ui::CVorbesitzer>()) {
    m_ui->setupUi(this);
    connect(m_ui->id1097, &QPushButton::clicked, this, &CVorbesitzer::OnKundeWaehlen);
}

CVorbesitzer::~CVorbesitzer() = default;

void CVorbesitzer::OnInitDialog() {
    limitCombo(m_ui->id1071, kNameLimit);
    m_ui->id1071->setTarget(this);
    m_ui->id1071->setSetFocusCommand(OrtAusPlz);
    limitCombo(m_ui->id1070, 5);
    m_ui->id1070->setTarget(this);
    m_ui->id1070->setSetFocusCommand(PlzAusOrt);
    fillAnrede(m_ui->id1092);
    m_ui->id1009->setMaxLength(kNameLimit);
    m_ui->id1036->setMaxLength(kNameLimit);
    for (QLineEdit* edit : {m_ui->id1011, m_ui->id1015, m_ui->id1018, m_ui->id1020})
        edit->setMaxLength(kLimit);
    if (SheetMode > 0) {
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
    if (Position == -1)
        return;
    using F = CWaffenDaten;
    const CWaffenDaten row = readRow();
    Anrede = row.value(F::VorbesitzerAnrede);
    Name = row.value(F::VorbesitzerName);
    Vorname = row.value(F::VorbesitzerVorname);
    Strasse = row.value(F::VorbesitzerStrasse);
    PLZ = row.value(F::VorbesitzerPlz);
    Ort = row.value(F::VorbesitzerOrt);
    WBK = row.value(F::VorbesitzerWbk);
    LfdNummer = row.value(F::VorbesitzerLfdNummer);
    Behoerde = row.value(F::VorbesitzerBehoerde);
    Bemerkung = row.value(F::VorbesitzerBemerkung);
    setControlText(m_ui->id1092, Anrede);
    setControlText(m_ui->id1009, Name);
    setControlText(m_ui->id1036, Vorname);
    setControlText(m_ui->id1011, Strasse);
    setControlText(m_ui->id1070, PLZ);
    setControlText(m_ui->id1071, Ort);
    setControlText(m_ui->id1015, WBK);
    setControlText(m_ui->id1018, LfdNummer);
    setControlText(m_ui->id1020, Behoerde);
    setControlText(m_ui->id1022, Bemerkung);
}

void CVorbesitzer::SaveRecord() {
    if (!hasWindow())
        return;
    Anrede = controlText(m_ui->id1092);
    Name = controlText(m_ui->id1009);
    Vorname = controlText(m_ui->id1036);
    Strasse = controlText(m_ui->id1011);
    PLZ = controlText(m_ui->id1070);
    Ort = controlText(m_ui->id1071);
    WBK = controlText(m_ui->id1015);
    LfdNummer = controlText(m_ui->id1018);
    Behoerde = controlText(m_ui->id1020);
    Bemerkung = controlText(m_ui->id1022);
    if (Position == -1)
        return;
    using F = CWaffenDaten;
    CWaffenDaten row;
    row.setValue(F::VorbesitzerAnrede, Anrede);
    row.setValue(F::VorbesitzerName, Name);
    row.setValue(F::VorbesitzerVorname, Vorname);
    row.setValue(F::VorbesitzerStrasse, Strasse);
    row.setValue(F::VorbesitzerPlz, PLZ);
    row.setValue(F::VorbesitzerOrt, Ort);
    row.setValue(F::VorbesitzerWbk, WBK);
    row.setValue(F::VorbesitzerLfdNummer, LfdNummer);
    row.setValue(F::VorbesitzerBehoerde, Behoerde);
    row.setValue(F::VorbesitzerBemerkung, Bemerkung);
    row.Write(CurrentBookPath, Position, 0, 1, 0, 0, 0);
}

void CVorbesitzer::OnPlzAusOrt() {
    completePlz(m_ui->id1070, m_ui->id1071);
}

void CVorbesitzer::OnOrtAusPlz() {
    completeOrt(m_ui->id1070, m_ui->id1071);
}

void CVorbesitzer::OnKundeWaehlen() {
    CAdr_Kunde book(this);
    book.DatabaseName = QStringLiteral("Adresse_Kunde");
    if (book.exec() != QDialog::Accepted)
        return;
    setControlText(m_ui->id1009, book.Name);
    setControlText(m_ui->id1036, book.Vorname);
    setControlText(m_ui->id1011, book.Strasse);
    setControlText(m_ui->id1070, book.PLZ);
    setControlText(m_ui->id1071, book.Ort);
    setControlText(m_ui->id1015, book.WBK);
    setControlText(m_ui->id1020, book.Behoerde);
}
