#include "printing/CEinst_eingentum.h"

#include "base/Globals.h"
#include "controls/AddressFields.h"
#include "controls/CDateEdit.h"
#include "controls/CKalender.h"
#include "controls/ErrorReport.h"
#include "platform/ui/Ui.h"
#include "printing/SettingsFields.h"
#include "store/CEigentuemerDaten.h"
#include "ui_CEinst_eingentum.h"

#include <QKeyEvent>

#include <algorithm>
#include <array>

// One field of the page: its member, its control (a line edit, or the edit of a combo box), its column of
// table Eigentümer (an index into CEigentuemerDaten::Eigentuemer) and its input limit.
struct CEinst_eingentum::Field {
    QString* member;
    QLineEdit* edit;
    int column;
    int limit;
};

namespace {
// Columns of table Eigentümer, in the store's order.
enum Column {
    cName,
    cVorname,
    cGeburtsdatum,
    cGeburtsort,
    cBeruf,
    cBezeichnung,
    cStrasse,
    cPlz,
    cOrt,
    cWbk,
    cLfdNummer,
    cBehoerde,
    cTelefon,
    cFax,
    cHomePage,
    cEMail
};
} // namespace

CEinst_eingentum::CEinst_eingentum(QWidget* parent)
    : QDialog(parent, Qt::Widget), m_ui(std::make_unique<Ui::CEinst_eingentum>()) {
    m_ui->setupUi(this);
    auto& u = *m_ui;
    m_fields = {
        {&Name, u.id1039, cName, 255},
        {&Vorname, u.id1041, cVorname, 255},
        {&Geburtsdatum, u.id1049, cGeburtsdatum, 128},
        {&Geburtsort, u.id1061, cGeburtsort, 255},
        {&Beruf, u.id1043, cBeruf, 255},
        {&Bezeichnung, u.id1045, cBezeichnung, 255},
        {&Strasse, u.id1051, cStrasse, 255},
        // Crosswise on purpose: the postcode box goes to column Ort, the town box to column PLZ.
        {&PLZ, u.id1071->lineEdit(), cOrt, 5},
        {&Wohnort, u.id1072->lineEdit(), cPlz, 128},
        {&Lizenz, u.id1063, cWbk, 255},
        {&LizenzNummer, u.id1018, cLfdNummer, 255},
        {&Behoerde, u.id1020, cBehoerde, 255},
        {&Telefon, u.id1057, cTelefon, 128},
        {&Fax, u.id1059, cFax, 128},
        {&HomePage, u.id1053, cHomePage, 255},
        {&EMail, u.id1055, cEMail, 255},
    };
}

CEinst_eingentum::~CEinst_eingentum() = default;

QString CEinst_eingentum::path() {
    return DataFolder + QStringLiteral("eigentum.mdb");
}

void CEinst_eingentum::create() {
    if (m_created)
        return;
    m_created = true;
    for (const Field& field : m_fields)
        field.edit->setMaxLength(field.limit);
    for (QComboBox* combo : {static_cast<QComboBox*>(m_ui->id1071), static_cast<QComboBox*>(m_ui->id1072)})
        combo->setInsertPolicy(QComboBox::NoInsert);
    m_ui->id1072->setTarget(this);
    m_ui->id1072->setSetFocusCommand(OrtAusPlz);
    m_ui->id1071->setTarget(this);
    m_ui->id1071->setSetFocusCommand(PlzAusOrt);
    connect(m_ui->id1090, &QPushButton::clicked, this,
            controls::Guarded(this, &CEinst_eingentum::OnGeburtsdatumWaehlen));
}

QWidget* CEinst_eingentum::initialFocus() const {
    return m_ui->id1039;
}

void CEinst_eingentum::LoadEigentuemer() {
    CEigentuemerDaten::Eigentuemer values;
    if (CEigentuemerDaten::ReadEigentuemer(path(), values, 0) != 1)
        return;
    for (const Field& field : m_fields) {
        *field.member = values[field.column];
        // A stored text longer than the field's limit is shown whole, so that a save does not cut it.
        field.edit->setMaxLength(std::max(field.limit, int(field.member->size())));
        // The birth date is shown as it was stored: the date field would otherwise turn a short or
        // unreadable date into another date, which the next save writes into the book.
        if (auto* date = qobject_cast<CDateEdit*>(field.edit))
            date->showStored(*field.member);
        else
            field.edit->setText(*field.member);
    }
}

void CEinst_eingentum::SaveEigentuemer() {
    if (!m_created)
        return;
    CEigentuemerDaten::Eigentuemer values;
    for (const Field& field : m_fields) {
        *field.member = field.edit->text();
        values[field.column] = *field.member;
    }
    // A table without its row would drop everything the dealer typed; the row is made instead.
    if (CEigentuemerDaten::WriteEigentuemer(path(), values, 0) != 1)
        CEigentuemerDaten::WriteEigentuemer(path(), values, -1);
}

void CEinst_eingentum::onCommand(int id) {
    if (id == PlzAusOrt)
        OnPlzAusOrt();
    else if (id == OrtAusPlz)
        OnOrtAusPlz();
}

void CEinst_eingentum::OnPlzAusOrt() {
    controls::CompletePlz(m_ui->id1071, m_ui->id1072);
}

void CEinst_eingentum::OnOrtAusPlz() {
    controls::CompleteOrt(m_ui->id1071, m_ui->id1072);
}

void CEinst_eingentum::OnGeburtsdatumWaehlen() {
    const QDate start = printing::settings::CalendarStart(m_ui->id1049->text().left(19));
    QString chosen;
    if (ShowKalender(start.day(), start.month(), start.year(), chosen) == ui::IDOK)
        m_ui->id1049->setText(chosen);
}

void CEinst_eingentum::keyPressEvent(QKeyEvent* event) {
    if (controls::SwallowEnter(event))
        return;
    event->ignore();
}
