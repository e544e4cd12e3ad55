#pragma once

#include <QString>

#include <array>

// The dealer's own data (table Eigentümer) and the texts of the printed letters (table
// Einstellungen, one row per form: 0 removal receipt, 1 entry receipt, 2 letter after a purchase,
// 3 letter after a sale) in eigentum.mdb. Holds no state.
class CEigentuemerDaten {
public:
    // Name, Vorname, Geburtsdatum, Geburtsort, Beruf, Bezeichnung, Strasse, PLZ, Ort, WBK,
    // Lfd Nummer, ausstellende Beörde, Telefon, FAX, HomePage, EMail.
    using Eigentuemer = std::array<QString, 16>;

    // 1 and the row's values; 0 for an empty table or position -1 (values untouched).
    static int ReadEigentuemer(const QString& path, Eigentuemer& values, int position);
    // Position -1 appends a row first; 0 for an empty table and a position other than -1.
    static int WriteEigentuemer(const QString& path, const Eigentuemer& values, int position);
    static int ReadEinstellungen(const QString& path, QString& kopf, QString& kopfEinstellung, QString& betreff,
                                 QString& betreffEinstellung, QString& fusszeile, QString& fusszeileEinstellung,
                                 QString& adresse, int briefArt);
    // At -1 the key step runs on table Einstellungen and a row is appended.
    static int WriteEinstellungen(const QString& path, const QString& kopf, const QString& kopfEinstellung,
                                  const QString& betreff, const QString& betreffEinstellung, const QString& fusszeile,
                                  const QString& fusszeileEinstellung, const QString& adresse, int briefArt);

    // The column names of table Eigentümer in the order of `Eigentuemer`.
    static const std::array<QString, 16>& EigentuemerColumns();
};
