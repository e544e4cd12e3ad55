#pragma once

#include "records/AddressBookOf.h"
#include "records/CAdr_Kunde_neu.h"
#include "store/CKundeDaten.h"

#include <memory>

namespace Ui {
class CAdr_Kunde;
}

class CAdr_Kunde;
using CAdr_KundeBase = AddressBookOf<CKundeDaten, CAdr_Kunde_neu, CAdr_Kunde>;

// The customer address book (table Kunde), a picker: construct it, set DatabaseName to "Adresse_Kunde",
// exec(); after OK read Name, Vorname, Geburtstag, Strasse, PLZ, Ort, WBK, GueltigkeitEWB and Behoerde.
class CAdr_Kunde : public CAdr_KundeBase {
    Q_OBJECT
public:
    explicit CAdr_Kunde(QWidget* parent = nullptr);
    ~CAdr_Kunde() override;

    // The picked customer in list-column order, filled by "Übernehmen" only.
    QString Name;
    QString Vorname;
    QString Geburtstag;
    QString Strasse;
    QString PLZ;
    QString Ort;
    QString WBK;
    QString GueltigkeitEWB;
    QString Behoerde;

    static std::span<const Column> columns();

protected:
    void runImport(const QString& path) override;

private:
    std::unique_ptr<Ui::CAdr_Kunde> m_ui;
};
