#pragma once

#include "base/Globals.h"
#include "platform/gdi/CRecordingDC.h"
#include "printing/PreviewKind.h"
#include "records/SheetRenderers.h"
#include "store/CEigentuemerDaten.h"
#include "store/CWaffenDaten.h"
#include "store/StoreTable.h"

#include <QList>
#include <QStringList>

#include <optional>
#include <vector>

// What the printed receipts and letters need besides a sheet's installation: the layout database p1.mdb with
// its five tables, the dealer's data, letter texts per form and a register entry with every value filled.
namespace printfixture {

inline const QString kLayoutColumns[] = {"Text",  "Pos_X", "Pos_Y",    "Breite",
                                         "Hoehe", "Font",  "FontSize", "FontEigenschaften"};

// The form of each kind: its layout table and its row of the letter texts.
struct FormCase {
    int kind;
    QString table;
    int briefArt;
};
inline const QList<FormCase> kForms = {{printing::RemovalReceipt, QStringLiteral("Austragung"), 0},
                                       {printing::EntryReceipt, QStringLiteral("Eintragung"), 1},
                                       {printing::PurchaseLetter, QStringLiteral("Behörde_Kauf"), 2},
                                       {printing::SaleLetter, QStringLiteral("Behörde_Verkauf"), 3}};

inline QString layoutPath() {
    return DataFolder + QStringLiteral("p1.mdb");
}
inline QString eigentumPath() {
    return DataFolder + QStringLiteral("eigentum.mdb");
}

// p1.mdb with its five layout tables, all empty.
inline void makeLayout() {
    QVector<CDaoFieldInfo> fields;
    for (const QString& column : kLayoutColumns)
        fields << StoreTable::textField(column);
    QList<StoreTable::TableFields> tables;
    for (const char16_t* table : {u"Journal", u"Austragung", u"Eintragung", u"Behörde_Kauf", u"Behörde_Verkauf"})
        tables.append({QString::fromUtf16(table), fields});
    StoreTable::createDatabase(layoutPath(), tables, store::PasswordRole::Layout);
}

// Appends rows (texts in the column order Text, Pos_X, Pos_Y, Breite, Hoehe, Font, FontSize, FontEigenschaften).
inline void layoutRows(const QString& table, const QList<QStringList>& rows) {
    StoreTable access(layoutPath(), store::PasswordRole::Layout, table);
    for (const QStringList& row : rows) {
        access.recordset().AddNew();
        for (int i = 0; i < row.size(); ++i)
            access.recordset().SetFieldValue(i, row[i]);
        access.recordset().Update();
    }
    access.close();
}

// The dealer: Name, Vorname, Strasse, the postcode in column Ort and the town in column PLZ, WBK, Lfd Nummer.
inline void writeDealer(const QString& name, const QString& vorname, const QString& strasse, const QString& plz,
                        const QString& ort, const QString& wbk, const QString& lfd) {
    CEigentuemerDaten::Eigentuemer values;
    values[0] = name;
    values[1] = vorname;
    values[6] = strasse;
    values[7] = ort; // the town
    values[8] = plz; // the postcode
    values[9] = wbk;
    values[10] = lfd;
    CEigentuemerDaten::Eigentuemer stored;
    const int position = CEigentuemerDaten::ReadEigentuemer(eigentumPath(), stored, 0) ? 0 : -1;
    CEigentuemerDaten::WriteEigentuemer(eigentumPath(), values, position);
}

// The letter texts of form row `briefArt`.
inline void writeTexts(int briefArt, const QString& kopf, const QString& betreff, const QString& betreffOption,
                       const QString& fusszeile, const QString& fusszeileOption, const QString& adresse) {
    CEigentuemerDaten::WriteEinstellungen(eigentumPath(), kopf, QStringLiteral("0;"), betreff, betreffOption, fusszeile,
                                          fusszeileOption, adresse, briefArt);
}

// An entry given out, every value filled but the remarks and the authority addresses; returns its position.
inline int fullEntry(const QString& nummer = QStringLiteral("WN-4711"), bool remarks = false) {
    using F = CWaffenDaten;
    const int position = CWaffenDaten::AppendNew(CurrentBookPath);
    CWaffenDaten row;
    const QList<std::pair<F::Field, const char*>> values = {
        {F::Eingangsdatum, "02.03.2026"},
        {F::Waffenart, "Pistole"},
        {F::Waffenkaliber, "9 mm Luger"},
        {F::Waffenhersteller, "Berkel"},
        {F::Modellbezeichnung, "P-30"},
        {F::Waffennummer, ""},
        {F::VorbesitzerAnrede, "Frau"},
        {F::VorbesitzerName, "Lindqvist"},
        {F::VorbesitzerVorname, "Maren"},
        {F::VorbesitzerStrasse, "Moselweg 3"},
        {F::VorbesitzerPlz, "54290"},
        {F::VorbesitzerOrt, "Trier"},
        {F::VorbesitzerWbk, "WBK 12/2020"},
        {F::VorbesitzerLfdNummer, "7"},
        {F::VorbesitzerBehoerde, "Stadt Trier"},
        {F::Ausgangsdatum, "15.04.2026"},
        {F::AustragungAnrede, "Herr"},
        {F::AustragungName, "Quast"},
        {F::AustragungVorname, "Jonte"},
        {F::AustragungGeburtsdatum, "01.02.1980"},
        {F::AustragungPlz, "66111"},
        {F::AustragungOrt, "Saarbrücken"},
        {F::AustragungStrasse, "Am Markt 9"},
        {F::AustragungWbk, "WBK 77/2019"},
        {F::AustragungGueltigkeitEwb, "31.12.2030"},
        {F::AustragungLfdNummer, "3"},
        {F::AustragungBehoerde, "Stadt Saarbrücken"},
    };
    for (const auto& [field, text] : values)
        row.setValue(field, QString::fromUtf8(text));
    row.setValue(F::Waffennummer, nummer);
    if (remarks) {
        row.setValue(F::WaffeBemerkung, QStringLiteral("Zielfernrohr"));
        row.setValue(F::VorbesitzerBemerkung, QStringLiteral("Erbschaft"));
        row.setValue(F::AustragungBemerkung, QStringLiteral("Sportschütze"));
    }
    row.Write(CurrentBookPath, position, 1, 1, 1, 0, 0);
    return position;
}

// A recording device whose every character is 10 units wide and every line 10 units high.
inline gdi::CRecordingDC::SyntheticFont syntheticFont() {
    return {};
}

// The first run whose text is `text`.
inline std::optional<gdi::CDC::TextRun> runOf(const gdi::CRecordingDC& dc, const QString& text) {
    for (const gdi::CDC::TextRun& run : dc.texts()) {
        if (run.text == text)
            return run;
    }
    return std::nullopt;
}

} // namespace printfixture
