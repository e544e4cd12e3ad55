#pragma once

#include <QString>

// One row of the main list: where the entry stands in table Waffen, its running number in the list and the
// eight texts the list shows. The sort works on these values only, never on the database.
struct WaffenEintrag {
    int Position = 0; // 0-based position in the natural order of table Waffen
    int Nummer = 0;   // running number: list index at loading + 1
    QString Waffenart, Waffenkaliber, Waffenhersteller, Modellbezeichnung, Waffennummer, Eingangsdatum, Ausgangsdatum,
        Bemerkung;

    // The text of list column 0 ("Record") to 9 ("Bemerkung").
    QString Text(int column) const;
};
