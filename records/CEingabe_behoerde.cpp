#include "records/CEingabe_behoerde.h"

#include "base/Globals.h"
#include "controls/ErrorReport.h"
#include "records/CAdr_Behoerde.h"
#include "store/CEigentuemerDaten.h"

#include <QPlainTextEdit>
#include <QPushButton>

CEingabe_behoerde::CEingabe_behoerde(CWaffenDaten::Field field, int briefArt, QWidget* parent)
    : CRecordPage(parent), m_field(field), m_briefArt(briefArt) {}

CEingabe_behoerde::~CEingabe_behoerde() = default;

void CEingabe_behoerde::attach(QPlainTextEdit* edit, QPushButton* button) {
    m_edit = edit;
    connect(button, &QPushButton::clicked, this, controls::Guarded(this, &CEingabe_behoerde::OnAdresseBehoerde));
}

void CEingabe_behoerde::LoadRecord() {
    if (Position == -1)
        return;
    Adresse = readRow().value(m_field);
    const bool byDefault = Adresse.isEmpty();
    if (byDefault) {
        QString kopf, kopfEinstellung, betreff, betreffEinstellung, fusszeile, fusszeileEinstellung;
        CEigentuemerDaten::ReadEinstellungen(DataFolder + QStringLiteral("eigentum.mdb"), kopf, kopfEinstellung,
                                             betreff, betreffEinstellung, fusszeile, fusszeileEinstellung, Adresse,
                                             m_briefArt);
    }
    setControlText(m_edit, Adresse);
    m_defaultShown = byDefault ? controlText(m_edit) : QString();
}

void CEingabe_behoerde::SaveRecord() {
    if (!hasWindow())
        return;
    Adresse = controlText(m_edit);
    if (Position == -1)
        return;
    // The default address shown for an entry without one of its own is stored with the entry; a default stored
    // longer than the entry's field holds (as earlier settings pages let it be, counting a line break as one
    // character) stays the default, which the letter prints whole, instead of blocking the sheet and its print.
    if (!m_defaultShown.isEmpty() && Adresse == m_defaultShown && Adresse.size() > CWaffenDaten::FieldSize(m_field))
        return;
    CWaffenDaten row;
    row.setValue(m_field, Adresse);
    const bool temp2 = m_field == CWaffenDaten::Temp2;
    row.Write(BookPath, Position, 0, 0, 0, temp2 ? 1 : 0, temp2 ? 0 : 1);
}

QString CEingabe_behoerde::AddressText(const QString& name, const QString& abteilung, const QString& strasse,
                                       const QString& plz, const QString& ort) {
    QString text = name + QStringLiteral("\r\n");
    if (!abteilung.isEmpty())
        text += abteilung + QStringLiteral("\r\n");
    return text + strasse + QStringLiteral("\r\n") + plz + QLatin1Char(' ') + ort;
}

void CEingabe_behoerde::OnAdresseBehoerde() {
    CAdr_Behoerde book(this);
    book.DatabaseName = QStringLiteral("Adresse_Behörde");
    if (book.exec() != QDialog::Accepted)
        return;
    setControlText(m_edit, AddressText(book.Picked.m_name, book.Picked.m_abteilung, book.Picked.m_strasse,
                                       book.Picked.m_plz, book.Picked.m_ort));
}
