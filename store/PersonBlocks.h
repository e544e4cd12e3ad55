#pragma once

#include "store/CWaffenDaten.h"

#include <QString>

#include <utility>
#include <vector>

// The two person blocks of a register entry as values: the previous owner from whom the weapon came and
// the buyer to whom it went, with the removal date. The record pages and the bulk buyer dialog hold these
// instead of a text member per field, and hand them to the entry as one value.

// The removal block: the date the weapon leaves the stock and its buyer.
struct Kaeufer {
    QString Ausgangsdatum;
    QString Anrede;
    QString Name;
    QString Vorname;
    QString Geburtsdatum;
    QString Strasse;
    QString PLZ;
    QString Ort;
    QString WBK;
    QString GueltigkeitEWB;
    QString LfdNummer;
    QString Behoerde;
    QString Bemerkung;

    // Each text of the block with its field of table Waffen.
    static const std::vector<std::pair<CWaffenDaten::Field, QString Kaeufer::*>>& Fields();
    static Kaeufer From(const CWaffenDaten& entry);
    void Into(CWaffenDaten& entry) const;
};

// The previous-owner block.
struct Vorbesitzer {
    QString Anrede;
    QString Name;
    QString Vorname;
    QString Strasse;
    QString PLZ;
    QString Ort;
    QString WBK;
    QString LfdNummer;
    QString Behoerde;
    QString Bemerkung;

    static const std::vector<std::pair<CWaffenDaten::Field, QString Vorbesitzer::*>>& Fields();
    static Vorbesitzer From(const CWaffenDaten& entry);
    void Into(CWaffenDaten& entry) const;
};
