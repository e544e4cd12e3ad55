/*
 * Maps a list column to the entry's text: Position and Nummer as decimal text, columns 2 to 9 as
 * stored, and any other column to an empty string.
 */
#include "shell/WaffenEintrag.h"

QString WaffenEintrag::Text(int column) const {
    switch (column) {
    case 0:
        return QString::number(Position);
    case 1:
        return QString::number(Nummer);
    case 2:
        return Waffenart;
    case 3:
        return Waffenkaliber;
    case 4:
        return Waffenhersteller;
    case 5:
        return Modellbezeichnung;
    case 6:
        return Waffennummer;
    case 7:
        return Eingangsdatum;
    case 8:
        return Ausgangsdatum;
    case 9:
        return Bemerkung;
    default:
        return {};
    }
}
