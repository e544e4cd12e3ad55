/*
 * Builds a dealer's installation on top of BookFixture for the record-sheet tests. The constructor
 * names the year book in the globals CurrentBookName and CurrentBookPath, then creates that book,
 * plz.mdb, eigentum.mdb and three pick lists. stockEntry and row later read that same global path,
 * so they only work after a SheetFixture has been constructed. child and clickSheetTool find
 * widgets by their "id<number>" object names.
 */
#pragma once

#include "BookFixture.h"
#include "base/Settings.h"
#include "controls/CDateEdit.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"
#include "store/CEigentuemerDaten.h"
#include "store/CWaffenDaten.h"
#include "store/StoreTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

// A dealer's installation for the record sheets: the address-book folders of BookFixture plus a year
// book, a small plz.mdb, eigentum.mdb with the letter settings and the three pick lists.
struct SheetFixture : BookFixture {
    static inline const QString kDefaultKauf = QStringLiteral("Landratsamt Trier\r\nWaffenrecht\r\n54290 Trier");
    static inline const QString kDefaultVerkauf = QStringLiteral("Kreisverwaltung\r\n66111 Saarbrücken");

    // Runs after BookFixture's constructor. CurrentBookPath must be set before CreateYearDatabase,
    // stockEntry and row, since all of them take the book from that global.
    SheetFixture() {
        CurrentBookName = QStringLiteral("Korvalisto 2026");
        CurrentBookPath = DataFolder + CurrentBookName + QStringLiteral(".MDB");
        CWaffenDaten::CreateYearDatabase(CurrentBookPath);
        makePlz();
        makeEigentum();
        pickList(QStringLiteral("Waffenart.ini"), {QStringLiteral("Repetierbüchse"), QStringLiteral("Pistole")});
        pickList(QStringLiteral("Waffenkaliber.ini"), {QStringLiteral("9 mm Luger"), QStringLiteral(".308 Win")});
        pickList(QStringLiteral("Waffenhersteller.ini"), {QStringLiteral("Ortwin"), QStringLiteral("Berkel")});
    }

    // Writes an INI-style list under section "Eintrag": key "Anzahl" holds the count, and keys "1"
    // to "n" hold the entries. For example, two kinds give Anzahl=2, 1=Repetierbüchse and
    // 2=Pistole.
    static void pickList(const QString& file, const QStringList& entries) {
        const QString path = DataFolder + file;
        WriteSettingString(QStringLiteral("Eintrag"), QStringLiteral("Anzahl"), QString::number(entries.size()), path);
        for (int i = 0; i < entries.size(); ++i)
            WriteSettingString(QStringLiteral("Eintrag"), QString::number(i + 1), entries[i], path);
    }

    static void makePlz() {
        const QString path = ProgramFolder + QStringLiteral("PDB/plz.mdb");
        // The PDB folder must exist before createDatabase writes the file into it.
        QDir().mkpath(ProgramFolder + QStringLiteral("PDB"));
        StoreTable::createDatabase(
            path, QStringLiteral("PLZ"),
            {StoreTable::textField(QStringLiteral("PLZ")), StoreTable::textField(QStringLiteral("Ort"))},
            store::PasswordRole::None);
        CDaoDatabase db;
        db.Open(path);
        CDaoRecordset rs(&db);
        rs.Open(dao::dbOpenDynaset, QStringLiteral("select * from [PLZ]"));
        // Two postcodes map to Trier, so one town has more than one postcode.
        const QList<QStringList> rows = {
            {"01067", "Dresden"}, {"54290", "Trier"}, {"54292", "Trier"}, {"66111", "Saarbrücken"}};
        for (const QStringList& row : rows) {
            rs.AddNew();
            // Fields are set by index in table order: 0 is PLZ, 1 is Ort.
            rs.SetFieldValue(0, row[0]);
            rs.SetFieldValue(1, row[1]);
            rs.Update();
        }
        // The recordset is closed before the database it was opened on.
        rs.Close();
        db.Close();
    }

    static void makeEigentum() {
        QVector<CDaoFieldInfo> owner;
        for (const QString& column : CEigentuemerDaten::EigentuemerColumns())
            owner << StoreTable::textField(column);
        QVector<CDaoFieldInfo> texts;
        // The seven letter-text columns are memo fields, so texts longer than a plain text field
        // fit.
        for (const char* column : {"Kopf", "Kopf_Einstellung", "Betreff", "Betreff_Einstellung", "Fusszeile",
                                   "Fusszeile_Einstellung", "Adresse"})
            texts << StoreTable::textField(QString::fromLatin1(column), 0, dao::dbMemo);
        const QString path = DataFolder + QStringLiteral("eigentum.mdb");
        StoreTable::createDatabase(path,
                                   {{QStringLiteral("Eigentümer"), owner}, {QStringLiteral("Einstellungen"), texts}},
                                   store::PasswordRole::YearBook);
        // Writes four settings rows in order, so row n matches briefArt n in printfixture::kForms.
        // Rows 2 and 3 (purchase and sale letter) get the default authority addresses, and rows 0
        // and 1 get none. Every row has the subject "Betreff" with option "1;" and an empty footer
        // with option "0;".
        for (int row = 0; row < 4; ++row) {
            const QString address = row == 2 ? kDefaultKauf : row == 3 ? kDefaultVerkauf : QString();
            CEigentuemerDaten::WriteEinstellungen(path, QString(), QString(), QStringLiteral("Betreff"),
                                                  QStringLiteral("1;"), QString(), QStringLiteral("0;"), address, -1);
        }
    }

    // Appends an entry in stock with its weapon and previous-owner blocks; returns its position.
    static int stockEntry(const QString& nummer) {
        using F = CWaffenDaten;
        // AppendNew reserves the row, and Write below stores the values at that position. The
        // entry has no Ausgangsdatum or Austragung fields.
        const int position = CWaffenDaten::AppendNew(CurrentBookPath);
        CWaffenDaten row;
        row.setValue(F::Eingangsdatum, QStringLiteral("02.03.2026"));
        row.setValue(F::Waffenart, QStringLiteral("Pistole"));
        row.setValue(F::Waffenkaliber, QStringLiteral("9 mm Luger"));
        row.setValue(F::Waffenhersteller, QStringLiteral("Berkel"));
        row.setValue(F::Waffennummer, nummer);
        row.setValue(F::VorbesitzerAnrede, QStringLiteral("Frau"));
        row.setValue(F::VorbesitzerName, QStringLiteral("Lindqvist"));
        row.setValue(F::VorbesitzerVorname, QStringLiteral("Maren"));
        row.setValue(F::VorbesitzerStrasse, QStringLiteral("Moselweg 3"));
        row.setValue(F::VorbesitzerPlz, QStringLiteral("54290"));
        row.setValue(F::VorbesitzerOrt, QStringLiteral("Trier"));
        row.Write(CurrentBookPath, position, 1, 1, 0, 0, 0);
        return position;
    }

    // Reads the row back from the file, so tests see what was stored rather than an in-memory
    // copy.
    static CWaffenDaten row(int position) {
        CWaffenDaten data;
        data.Read(CurrentBookPath, position);
        return data;
    }
};

// Returns null when no child of type T has the object name "id<id>".
template <class T> T* child(QWidget* parent, int id) {
    return parent->findChild<T*>(QStringLiteral("id%1").arg(id));
}

// The toolbar button of a record sheet.
inline void clickSheetTool(QWidget* sheet, int command) {
    // Takes the first toolbar of any name, unlike toolButton in BookFixture, which looks for the
    // toolbar named "id40". A failed QVERIFY returns from this function without clicking.
    auto* toolbar = sheet->findChild<QToolBar*>();
    QVERIFY(toolbar);
    auto* button = toolbar->findChild<QToolButton*>(QStringLiteral("id%1").arg(command));
    QVERIFY2(button, qPrintable(QStringLiteral("no tool button id%1").arg(command)));
    QTest::mouseClick(button, Qt::LeftButton);
}
