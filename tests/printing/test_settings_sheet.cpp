// The settings sheet: the dealer page with its crosswise postcode and town, the letter pages with their letter
// head, alignment and limits, storing on tab changes and "Speichern", and what the printed forms then show.
#include "controls/CKalender.h"
#include "controls/CMyComboBox.h"
#include "controls/SheetToolbars.h"
#include "platform/help/ChmArchive.h"
#include "printing/CEinst_Brief.h"
#include "printing/CEinst_eingentum.h"
#include "printing/CSheet_Einstellung.h"
#include "printing/PageRendererRegistry.h"
#include "printing/PreviewKind.h"
#include "printing/SettingsFields.h"
#include "records/CSheet_behoerde_kauf.h"
#include "records/CSheet_behoerde_verkauf.h"
#include "records/SheetRenderers.h"
#include "resources/StringTable.h"
#include "shell/CommandIds.h"
#include "tests/printing/PdfAnswer.h"
#include "tests/records/PrintFixture.h"
#include "tests/records/SheetFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Waits.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QtTest>

#include <array>
#include <memory>
#include <optional>

namespace {

using namespace printfixture;

QString eigentumFile() {
    return DataFolder + QStringLiteral("eigentum.mdb");
}

// Reads the dealer row fresh from the file. The tests index it by column: [0] name, [2] birth
// date, [7] and [8] the crosswise postcode and town, [12] the value typed into edit 1057.
CEigentuemerDaten::Eigentuemer storedDealer() {
    CEigentuemerDaten::Eigentuemer values;
    CEigentuemerDaten::ReadEigentuemer(eigentumFile(), values, 0);
    return values;
}

// One letter-settings row as ReadEinstellungen fills it; each *Einstellung member holds an option
// string such as "1;" or "0;".
struct Texts {
    QString kopf, kopfEinstellung, betreff, betreffEinstellung, fusszeile, fusszeileEinstellung, adresse;
};
// briefArt picks the row, which is not the tab index: tab 1 reads row 1, tab 2 row 0, tab 3 row 2
// and tab 4 row 3.
Texts storedTexts(int briefArt) {
    Texts t;
    CEigentuemerDaten::ReadEinstellungen(eigentumFile(), t.kopf, t.kopfEinstellung, t.betreff, t.betreffEinstellung,
                                         t.fusszeile, t.fusszeileEinstellung, t.adresse, briefArt);
    return t;
}

// An installation whose dealer row holds a name, and a shown settings sheet.
struct SettingsFixture : SheetFixture {
    // Declared after the SheetFixture base, so the data file exists before the sheet is
    // constructed.
    CSheet_Einstellung sheet;
    SettingsFixture() {
        // Written before show() so the dealer page loads this row; later checks rely on
        // "Hallmann", postcode 54290 and town Trier.
        writeDealer("Hallmann", "Ute", "Lindenallee 4", "54290", "Trier", "WBK-Händler 1/2001", "12");
        sheet.show();
    }
    QWidget* dealer() const { return sheet.dealerPage(); }
    CEinst_Brief* letter(int tab) const { return sheet.letterPage(tab); }
    // child<T> finds a control under a page by its numeric id; letter pages use tab indices 1 to
    // 4.
    QLineEdit* dealerEdit(int id) const { return child<QLineEdit>(dealer(), id); }
    CMyComboBox* dealerCombo(int id) const { return child<CMyComboBox>(dealer(), id); }
    QPlainTextEdit* letterEdit(int tab, int id) const { return child<QPlainTextEdit>(letter(tab), id); }
    // Changing the current index triggers the sheet's tab-change handling, which is what stores
    // the pages.
    void selectTab(int tab) { sheet.tabControl()->setCurrentIndex(tab); }
};

} // namespace

class TestSettingsSheet : public QObject {
    Q_OBJECT
private slots:
    void letterHead_data();
    void letterHead();
    void optionTexts_data();
    void optionTexts();
    void opensOnTheDealerPageWithItsTabsAndHelp();
    void helpPagesAreInTheHelpFile();
    void tabChangeStoresAndSchliessenDrops();
    void speichernStoresEveryPage();
    void newDealerNameReachesTheLetterHead();
    void postcodeAndTownAreStoredCrosswise();
    void storedBirthDateIsNeverRewritten_data();
    void storedBirthDateIsNeverRewritten();
    void incompleteTypedBirthDateIsRefused();
    void completionFillsOnlyEmptyBoxes();
    void dealerFieldLimits();
    void dealerPageMakesAMissingRow();
    void calendarOpensOnTheFieldsDate();
    void alignmentRoundTrip();
    void removalSubjectKeepsItsLimitAfterToggling();
    void receiptPagesKeepTheirLoadedOptions();
    void footnoteTakes255AndTooLongTextsAreMarked();
    void authorityWithDepartmentGivesThreeLines();
    void defaultAuthorityAddressNeverBlocksTheLetter_data();
    void defaultAuthorityAddressNeverBlocksTheLetter();
    void enterNeitherClosesNorEndsALine();
    void printedFormsShowWhatTheSheetStored();
    void aMissingLetterRowIsReportedAndTheSheetOpens();
    void mainViewCommandOpensTheSheet();
    void snapshot();
};

// Each row gives the eleven fields in the order above and the exact head, with CR LF between
// lines. For example, "first name without name" keeps the space after "Anna", and "nothing" still
// yields one CR LF.
void TestSettingsSheet::letterHead_data() {
    // Name, Vorname, Beruf, Bezeichnung, Strasse, PLZ, Wohnort, Telefon, Fax, HomePage, EMail.
    QTest::addColumn<QStringList>("dealer");
    QTest::addColumn<QString>("head");
    QTest::newRow("name, street, town, phone")
        << QStringList{"Muster", "Anna", "", "", "Weg 1", "12345", "Stadt", "678", "", "", ""}
        << "Anna Muster\r\nWeg 1\r\n12345 Stadt\r\nTel. 678\r\n";
    QTest::newRow("only a fax") << QStringList{"", "", "", "", "", "", "", "", "99", "", ""} << "\r\nFax 99\r\n";
    QTest::newRow("homepage without e-mail")
        << QStringList{"Muster", "", "", "", "", "", "", "", "", "www.muster.de", ""}
        << "Muster\r\n\r\nwww.muster.de\r\n";
    QTest::newRow("e-mail without homepage")
        << QStringList{"", "", "", "", "", "", "Stadt", "", "", "", "a@muster.de"} << "Stadt\r\na@muster.de";
    QTest::newRow("everything")
        << QStringList{"Muster", "Anna", "Büchsenmacherin", "Waffenhandel", "Weg 1", "12345", "Stadt",
                       "678",    "679",  "www.muster.de",   "a@muster.de"}
        << "Anna Muster\r\nBüchsenmacherin\r\nWaffenhandel\r\nWeg 1\r\n12345 Stadt\r\nTel. 678\r\nFax 679\r\n"
           "www.muster.de\r\na@muster.de";
    QTest::newRow("first name without name")
        << QStringList{"", "Anna", "", "", "", "", "", "", "", "", ""} << "Anna \r\n\r\n";
    QTest::newRow("nothing") << QStringList(11) << "\r\n";
}

void TestSettingsSheet::letterHead() {
    QFETCH(QStringList, dealer);
    QFETCH(QString, head);
    // Only the page's public fields are filled, so KopfzeileText is checked without a sheet or
    // data file.
    CEinst_Brief page(einstbrief::Eingabe);
    QString* fields[] = {&page.Name,    &page.Vorname, &page.Beruf, &page.Bezeichnung, &page.Strasse, &page.PLZ,
                         &page.Wohnort, &page.Telefon, &page.Fax,   &page.HomePage,    &page.EMail};
    // Relies on the eleven pointers matching the column order of the data rows.
    for (int i = 0; i < 11; ++i)
        *fields[i] = dealer[i];
    QCOMPARE(page.KopfzeileText(), head);
}

// Only an option that reads "1;" after leading spaces, optionally followed by more, counts as
// centred. Both " 1;" and "1;0;" give 1, while "1", "2;" and the empty string give 0. A centred
// text shows the caption "L"; any other shows "Z".
void TestSettingsSheet::optionTexts_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("centred");
    QTest::addColumn<QString>("caption");
    QTest::newRow("1;") << "1;" << 1 << "L";
    QTest::newRow("1;0;") << "1;0;" << 1 << "L";
    QTest::newRow(" 1;") << " 1;" << 1 << "L";
    QTest::newRow("0;") << "0;" << 0 << "Z";
    QTest::newRow("empty") << "" << 0 << "Z";
    QTest::newRow("1 without ;") << "1" << 0 << "Z";
    QTest::newRow("2;") << "2;" << 0 << "Z";
}

void TestSettingsSheet::optionTexts() {
    QFETCH(QString, option);
    QFETCH(int, centred);
    QFETCH(QString, caption);
    SheetFixture f;
    // Row 1 gets the same option for subject and footnote, and it is the row that letter page 1
    // shows.
    CEigentuemerDaten::WriteEinstellungen(eigentumFile(), "Kopf", "K;", "Betreff", option, "Fuss", option, "", 1);
    CSheet_Einstellung sheet;
    sheet.show();
    CEinst_Brief* page = sheet.letterPage(1);
    QCOMPARE(page->BetreffZentriert, centred);
    QCOMPARE(page->FusszeileZentriert, centred);
    // On page 1 the subject edit 1063 goes with button 1075 and the footnote edit 1065 with button
    // 1076. Centred means the document's default alignment is AlignHCenter; otherwise it is
    // AlignLeft.
    for (auto [edit, button] : {std::pair{1063, 1075}, {1065, 1076}}) {
        QCOMPARE(child<QPushButton>(page, button)->text(), caption);
        const Qt::Alignment alignment = child<QPlainTextEdit>(page, edit)->document()->defaultTextOption().alignment();
        QCOMPARE(alignment, centred ? Qt::Alignment(Qt::AlignHCenter) : Qt::Alignment(Qt::AlignLeft));
    }
}

void TestSettingsSheet::opensOnTheDealerPageWithItsTabsAndHelp() {
    SettingsFixture f;
    QTabWidget* tabs = f.sheet.tabControl();
    QCOMPARE(f.sheet.windowTitle(), QString("Einstellung"));
    QCOMPARE(tabs->objectName(), QString("id1064"));
    QCOMPARE(tabs->count(), 5);
    // The five tabs in order: the dealer page, then the four letter pages.
    const QStringList captions = {"Eigentümer", "Eintragung", "Austragung", "Behörde beim Kauf",
                                  "Behörde beim Verkauf"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(tabs->tabText(i), captions[i]);
        QVERIFY(!tabs->tabIcon(i).isNull());
    }
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(f.dealerEdit(1039)->text(), QString("Hallmann"));
    QCOMPARE(f.dealerCombo(1071)->currentText(), QString("54290"));
    QCOMPARE(f.dealerCombo(1072)->currentText(), QString("Trier"));

    auto* toolbar = f.sheet.toolbar();
    QVERIFY(toolbar);
    QCOMPARE(toolbar->objectName(), QString("id25"));
    QStringList texts;
    // Separators are skipped so only the three commands are compared.
    for (QAction* action : toolbar->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    QCOMPARE(texts, (QStringList{"Speichern", "Hilfe", "Schließen"}));

    // Pressing Hilfe on each tab in turn records the page it asks for in f.helpPages, so the order
    // must follow the tabs.
    const QStringList pages = {"Einstellung_Eigentümer.htm", "Einstellung_Eintragung.htm", "Einstellung_Austragung.htm",
                               "Einstellung_Behörde_kauf.htm", "Einstellung_Behörde_verkauf.htm"};
    for (int i = 0; i < 5; ++i) {
        f.selectTab(i);
        clickSheetTool(&f.sheet, controls::SettingsCommand::Hilfe);
    }
    QCOMPARE(f.helpPages, pages);
}

void TestSettingsSheet::helpPagesAreInTheHelpFile() {
    help::ChmArchive archive;
    // PROGRAM_DIR is pasted in front of the file name at compile time.
    QVERIFY(archive.open(QStringLiteral(PROGRAM_DIR "Korvalisto.chm")));
    // Eigentümer.htm is checked besides the five pages the tabs open; each page must exist and
    // contain an <h1>.
    for (const char* page :
         {"Eigentümer.htm", "Einstellung_Eigentümer.htm", "Einstellung_Eintragung.htm", "Einstellung_Austragung.htm",
          "Einstellung_Behörde_kauf.htm", "Einstellung_Behörde_verkauf.htm"}) {
        const QString name = QString::fromUtf8(page);
        QVERIFY2(archive.contains(name), page);
        QVERIFY2(QString::fromUtf8(archive.read(name)).contains("<h1>"), page);
    }
}

void TestSettingsSheet::storedBirthDateIsNeverRewritten_data() {
    QTest::addColumn<QString>("stored");
    // A short date, a non-date and an empty value must all come back unchanged; none of them is
    // padded to dd.MM.yyyy or refused.
    QTest::newRow("short date") << "1.2.1960";
    QTest::newRow("no date") << "unbekannt";
    QTest::newRow("empty") << "";
    QTest::newRow("whole date") << "01.02.1960";
}

// A birth date the dealer did not edit reaches the book again exactly as it was stored, through a tab change
// and "Speichern".
void TestSettingsSheet::storedBirthDateIsNeverRewritten() {
    QFETCH(QString, stored);
    SheetFixture f;
    writeDealer("Hallmann", "Ute", "Lindenallee 4", "54290", "Trier", "WBK-Händler 1/2001", "12");
    CEigentuemerDaten::Eigentuemer values = storedDealer();
    // Column 2 is overwritten directly in the file, bypassing the sheet's own checks.
    values[2] = stored;
    CEigentuemerDaten::WriteEigentuemer(eigentumFile(), values, 0);
    CSheet_Einstellung sheet;
    sheet.show();
    // Moving to tab 1 and back stores the pages once, and Speichern below stores them a second
    // time.
    sheet.tabControl()->setCurrentIndex(1);
    sheet.tabControl()->setCurrentIndex(0);
    QCOMPARE(storedDealer()[2], stored);
    clickSheetTool(&sheet, controls::SettingsCommand::Speichern);
    QCOMPARE(storedDealer()[2], stored);
}

// A birth date the dealer typed incompletely stays as typed; "Speichern" and a tab change refuse it with a
// message naming the field, and nothing of the sheet is stored meanwhile.
void TestSettingsSheet::incompleteTypedBirthDateIsRefused() {
    SettingsFixture f;
    auto* date = f.dealerEdit(1049);
    date->setText(QString());
    date->setFocus();
    // The edit inserts the dots itself, so seven digits show as "01.02.196".
    QTest::keyClicks(date, "0102196");
    QCOMPARE(date->text(), QString("01.02.196"));
    f.dealerEdit(1039)->setText("Neumann");
    // Message 2140 takes the field name as its argument.
    const QString refusal = resources::LoadString(2140).arg("Geburtsdatum");
    clickSheetTool(&f.sheet, controls::SettingsCommand::Speichern);
    // The refused tab change keeps the sheet on tab 0; the two refusals give exactly two identical
    // messages.
    f.selectTab(2);
    QCOMPARE(f.script.messages(), QStringList(2, refusal));
    QCOMPARE(f.sheet.tabControl()->currentIndex(), 0);
    QCOMPARE(date->text(), QString("01.02.196"));
    QCOMPARE(storedDealer()[0], QString("Hallmann"));
    // The eighth digit completes the date to 01.02.1960. The name "Neumann", held back until now,
    // is then stored with it, and no new message appears.
    QTest::keyClicks(date, "0");
    clickSheetTool(&f.sheet, controls::SettingsCommand::Speichern);
    QCOMPARE(f.script.messages().size(), 2);
    QCOMPARE(storedDealer()[0], QString("Neumann"));
    QCOMPARE(storedDealer()[2], QString("01.02.1960"));
}

void TestSettingsSheet::tabChangeStoresAndSchliessenDrops() {
    SettingsFixture f;
    f.selectTab(2);
    // Page 2's subject is stored in row 0; its line break reaches the file as CR LF.
    f.letterEdit(2, 1063)->setPlainText("Quittung\nzweite Zeile");
    f.selectTab(3); // stores every page
    QCOMPARE(storedTexts(0).betreff, QString("Quittung\r\nzweite Zeile"));

    // On page 3 the subject edit is 1067, not 1063.
    f.letterEdit(3, 1067)->setPlainText("verloren");
    f.dealerEdit(1039)->setText("Verloren");
    // Schliessen hides the sheet with result IDCANCEL and stores nothing. Row 2 keeps the
    // fixture's "Betreff" and the name stays "Hallmann", while the earlier tab-change store
    // stands.
    clickSheetTool(&f.sheet, controls::SettingsCommand::Schliessen);
    QVERIFY(!f.sheet.isVisible());
    QCOMPARE(f.sheet.result(), int(ui::IDCANCEL));
    QCOMPARE(storedTexts(2).betreff, QString("Betreff"));
    QCOMPARE(storedDealer()[0], QString("Hallmann"));
    QCOMPARE(storedTexts(0).betreff, QString("Quittung\r\nzweite Zeile"));
}

void TestSettingsSheet::speichernStoresEveryPage() {
    SettingsFixture f;
    f.dealerEdit(1057)->setText("0651 123");
    for (int tab = 1; tab <= 4; ++tab)
        f.letterEdit(tab, 1060)->setPlainText(QString("Kopf %1").arg(tab));
    clickSheetTool(&f.sheet, controls::SettingsCommand::Speichern);
    QVERIFY(f.script.messages().isEmpty());
    QCOMPARE(storedDealer()[12], QString("0651 123"));
    // Row for tabs 1 to 4, in that order.
    const int rows[] = {1, 0, 2, 3};
    for (int tab = 1; tab <= 4; ++tab)
        QCOMPARE(storedTexts(rows[tab - 1]).kopf, QString("Kopf %1").arg(tab));
    // The close box stores nothing either.
    f.letterEdit(1, 1060)->setPlainText("verloren");
    // close() is the window's close box, as distinct from the toolbar's Schliessen.
    f.sheet.close();
    QCOMPARE(storedTexts(1).kopf, QString("Kopf 1"));
}

void TestSettingsSheet::newDealerNameReachesTheLetterHead() {
    SettingsFixture f;
    f.dealerEdit(1039)->setText("Brandt");
    // With the first name empty, the head starts with the bare name.
    f.dealerEdit(1041)->setText("");
    // Leaving the dealer page stores the new name, so the head button on page 4 builds from it.
    f.selectTab(4);
    QCOMPARE(storedDealer()[0], QString("Brandt"));
    QTest::mouseClick(child<QPushButton>(f.letter(4), 1061), Qt::LeftButton);
    // The head's CR LF line ends appear here as plain line breaks.
    QCOMPARE(f.letterEdit(4, 1060)->toPlainText(), QString("Brandt\nLindenallee 4\n54290 Trier\n"));
}

void TestSettingsSheet::postcodeAndTownAreStoredCrosswise() {
    SettingsFixture f;
    f.dealerCombo(1071)->setEditText("12345");
    f.dealerCombo(1072)->setEditText("Berlin");
    // The postcode combo goes to column 7 (PLZ) and the town to column 8 (Ort).
    f.sheet.OnSpeichern();
    const auto stored = storedDealer();
    QCOMPARE(stored[7], QString("Berlin")); // column PLZ
    QCOMPARE(stored[8], QString("12345"));  // column Ort
    // The combo is cleared first so that the reload visibly refills it from the file, swapping the
    // columns back.
    f.dealerCombo(1071)->setEditText("");
    f.sheet.dealerPage()->LoadEigentuemer();
    QCOMPARE(f.dealerCombo(1071)->currentText(), QString("12345"));
    QCOMPARE(f.dealerCombo(1072)->currentText(), QString("Berlin"));
}

void TestSettingsSheet::completionFillsOnlyEmptyBoxes() {
    SettingsFixture f;
    // Focus changes only take effect in an active window, and the completion runs on them.
    QVERIFY(QTest::qWaitForWindowActive(&f.sheet, testwait::kHangGuardMs));
    CMyComboBox* plz = f.dealerCombo(1071);
    CMyComboBox* ort = f.dealerCombo(1072);

    // Moving into the empty town box after a known postcode fills the town.
    plz->setEditText("54290");
    ort->setEditText("");
    plz->setFocus();
    ort->setFocus();
    // A known postcode fills the empty town box; 54290 gives exactly one town here.
    QTRY_COMPARE_WITH_TIMEOUT(ort->currentText(), QString("Trier"), testwait::kHangGuardMs);
    QCOMPARE(ort->count(), 1);

    // And into the empty postcode box after a known town: every code of the town is listed.
    plz->setEditText("");
    plz->setFocus();
    // A known town fills the empty postcode box and lists all its codes: Trier gives two, with
    // 54290 shown first.
    QTRY_VERIFY_WITH_TIMEOUT(!plz->currentText().isEmpty(), testwait::kHangGuardMs);
    QCOMPARE(plz->currentText(), QString("54290"));
    QCOMPARE(plz->count(), 2);

    // A box that holds text is never changed.
    plz->setEditText("01067");
    ort->setEditText("Mainz");
    // Called directly with both boxes filled, neither completion changes anything, although 01067
    // and Mainz do not belong together.
    f.sheet.dealerPage()->OnOrtAusPlz();
    f.sheet.dealerPage()->OnPlzAusOrt();
    QCOMPARE(ort->currentText(), QString("Mainz"));
    QCOMPARE(plz->currentText(), QString("01067"));
}

void TestSettingsSheet::dealerFieldLimits() {
    SettingsFixture f;
    // Pairs of edit id and maxLength on the dealer page: 128 for the birth date 1049 and for 1057
    // and 1059, 255 for the rest.
    const QList<std::pair<int, int>> limits = {{1039, 255}, {1041, 255}, {1049, 128}, {1061, 255}, {1043, 255},
                                               {1045, 255}, {1051, 255}, {1063, 255}, {1018, 255}, {1020, 255},
                                               {1057, 128}, {1059, 128}, {1053, 255}, {1055, 255}};
    for (auto [id, limit] : limits)
        QCOMPARE(f.dealerEdit(id)->maxLength(), limit);
    QCOMPARE(f.dealerCombo(1071)->lineEdit()->maxLength(), 5);
    QCOMPARE(f.dealerCombo(1072)->lineEdit()->maxLength(), 128);
    f.dealerCombo(1071)->setEditText("");
    f.dealerCombo(1071)->lineEdit()->setFocus();
    // Of seven typed digits only the first five are kept.
    QTest::keyClicks(f.dealerCombo(1071)->lineEdit(), "1234567");
    QCOMPARE(f.dealerCombo(1071)->currentText(), QString("12345"));
}

void TestSettingsSheet::dealerPageMakesAMissingRow() {
    SheetFixture f; // its table Eigentümer has no row
    CSheet_Einstellung sheet;
    sheet.show();
    child<QLineEdit>(sheet.dealerPage(), 1039)->setText("Neu");
    // The first save inserts the missing row and the second updates it, so the table holds one
    // row.
    sheet.OnSpeichern();
    QCOMPARE(storedDealer()[0], QString("Neu"));
    sheet.OnSpeichern();
    StoreTable table(eigentumFile(), store::PasswordRole::YearBook, QStringLiteral("Eigentümer"));
    QCOMPARE(table.recordset().GetRecordCount(), 1);
    // The table is closed before the fixture goes out of scope.
    table.close();
}

void TestSettingsSheet::calendarOpensOnTheFieldsDate() {
    SettingsFixture f;
    QLineEdit* date = f.dealerEdit(1049);
    // A filled field opens the calendar on its own date, and an empty one on the fixture's kToday.
    for (auto [text, expected] : {std::pair{"03.04.1971", QDate(1971, 4, 3)}, {"", SheetFixture::kToday}}) {
        date->setText(text);
        QDate shown;
        // The handler is set up before the click because the calendar is modal; picked tells
        // whether it ran.
        auto picked = onModal<CKalender>([&](CKalender* calendar) {
            shown = QDate(calendar->year(), calendar->month(), calendar->day());
            calendar->accept();
        });
        QTest::mouseClick(child<QPushButton>(f.dealer(), 1090), Qt::LeftButton);
        QVERIFY(*picked);
        QCOMPARE(shown, expected);
        // Accepting writes the shown date back as dd.MM.yyyy.
        QCOMPARE(date->text(), expected.toString("dd.MM.yyyy"));
    }
}

void TestSettingsSheet::alignmentRoundTrip() {
    SettingsFixture f; // the fixture's rows hold Betreff_Einstellung "1;" and Fusszeile_Einstellung "0;"
    // Page 3 shows row 2, with subject button 1075 and footnote button 1076.
    CEinst_Brief* page = f.letter(3);
    QPushButton* subject = child<QPushButton>(page, 1075);
    QPushButton* footnote = child<QPushButton>(page, 1076);
    QCOMPARE(subject->text(), QString("L"));
    QCOMPARE(footnote->text(), QString("Z"));
    // Each click toggles the caption. Two clicks return the subject to "L" and one turns the
    // footnote to "L", so both end centred and both are stored as "1;".
    QTest::mouseClick(subject, Qt::LeftButton);
    QCOMPARE(subject->text(), QString("Z"));
    QTest::mouseClick(subject, Qt::LeftButton);
    QTest::mouseClick(footnote, Qt::LeftButton);
    QCOMPARE(footnote->text(), QString("L"));
    // On page 3 the footnote edit is 1069, and it follows its button's alignment at once.
    QCOMPARE(f.letterEdit(3, 1069)->document()->defaultTextOption().alignment(), Qt::Alignment(Qt::AlignHCenter));
    f.sheet.OnSpeichern();
    QCOMPARE(storedTexts(2).betreffEinstellung, QString("1;"));
    QCOMPARE(storedTexts(2).fusszeileEinstellung, QString("1;"));
}

void TestSettingsSheet::removalSubjectKeepsItsLimitAfterToggling() {
    SettingsFixture f;
    f.selectTab(2);
    QPlainTextEdit* subject = f.letterEdit(2, 1063);
    // The second pass checks the limit again after one toggle, then toggles once more. 156 typed
    // characters always leave 155.
    for (int presses = 0; presses < 2; ++presses) {
        subject->clear();
        subject->setFocus();
        QTest::keyClicks(subject, QString(156, u'x'));
        QCOMPARE(subject->toPlainText().size(), 155);
        QTest::mouseClick(child<QPushButton>(f.letter(2), 1075), Qt::LeftButton);
    }
    // The other pages' subjects take 255.
    QPlainTextEdit* other = f.letterEdit(1, 1063);
    // The limit also cuts text set from code: 300 characters leave 255 on page 1's subject and on
    // page 3's address 1091.
    other->setPlainText(QString(300, u'y'));
    QCOMPARE(other->toPlainText().size(), 255);
    QPlainTextEdit* address = f.letterEdit(3, 1091);
    address->setPlainText(QString(300, u'z'));
    QCOMPARE(address->toPlainText().size(), 255);
}

void TestSettingsSheet::receiptPagesKeepTheirLoadedOptions() {
    SheetFixture f;
    // Rows 1 and 2 get head options "7;x" and "8;" that the sheet does not produce, plus an
    // address.
    CEigentuemerDaten::WriteEinstellungen(eigentumFile(), "Kopf", "7;x", "B", "0;", "F", "0;", "alte Adresse", 1);
    CEigentuemerDaten::WriteEinstellungen(eigentumFile(), "Kopf", "8;", "B", "0;", "F", "0;", "Amt", 2);
    // A subject stored longer than the removal page's limit is shown and stored whole.
    const QString longSubject(200, u'b');
    // Row 0's subject is 200 characters, over the removal page's typing limit of 155.
    CEigentuemerDaten::WriteEinstellungen(eigentumFile(), "Kopf", "", longSubject, "0;", "F", "0;", "", 0);
    CSheet_Einstellung sheet;
    sheet.show();
    // Three saves in a row show that none of these values is rewritten.
    for (int i = 0; i < 3; ++i)
        sheet.OnSpeichern();
    QCOMPARE(storedTexts(1).kopfEinstellung, QString("7;x"));
    QCOMPARE(storedTexts(1).adresse, QString("alte Adresse"));
    QCOMPARE(storedTexts(2).kopfEinstellung, QString("8;"));
    QCOMPARE(storedTexts(0).betreff, longSubject);
    child<QPlainTextEdit>(sheet.letterPage(3), 1091)->setPlainText("Neues Amt\nWeg 2");
    sheet.OnSpeichern();
    // Page 3 still stores a newly typed address, with CR LF between its lines.
    QCOMPARE(storedTexts(2).adresse, QString("Neues Amt\r\nWeg 2"));
}

// The footnote takes as much as its box prints whole on every page; a head or footnote that does not print
// whole even in the smallest font is marked under its edit while it is too long.
void TestSettingsSheet::footnoteTakes255AndTooLongTextsAreMarked() {
    SettingsFixture f;
    CSheet_Einstellung& sheet = f.sheet;
    for (int tab = 1; tab <= 4; ++tab) {
        CEinst_Brief* page = sheet.letterPage(tab);
        // The page must be the current tab so its warning labels can be visible.
        sheet.tabControl()->setCurrentIndex(tab);
        // The footnote edit's id differs per page, so it is taken from the page's form.
        QPlainTextEdit* foot = child<QPlainTextEdit>(page, page->form().footnoteId);
        // 761 characters are cut to 255.
        foot->setPlainText(QString(761, u'f'));
        QCOMPARE(foot->toPlainText().size(), 255);
        auto* headWarning = page->findChild<QLabel*>("kopfHinweis");
        auto* footWarning = page->findChild<QLabel*>("fusszeileHinweis");
        QVERIFY(headWarning && footWarning);
        QPlainTextEdit* head = child<QPlainTextEdit>(page, 1060);
        // Nine lines of a full dealer fit the head box.
        head->setPlainText("Ute Hallmann\nBüchsenmacherin\nWaffen Hallmann GmbH\nLindenallee 4\n54290 Trier\n"
                           "Tel. 0651 123456\nFax 0651 123457\nwww.hallmann.example\nverkauf@hallmann.example");
        QVERIFY(!headWarning->isVisible());
        QVERIFY(page->headPrintsWhole());
        // Thirty short lines do not fit, and the label shows message 1021.
        head->setPlainText(QString("Zeile\n").repeated(30));
        QVERIFY(headWarning->isVisible());
        QCOMPARE(headWarning->text(), resources::LoadString(1021));
        head->setPlainText("Kopf");
        QVERIFY(!headWarning->isVisible());
        // 255 characters print whole; as many line ends do not.
        QVERIFY(!footWarning->isVisible());
        // Forty line breaks plus "Ende" are only 44 characters, well within 255, yet they do not
        // print whole.
        foot->setPlainText(QString("\n").repeated(40) + "Ende");
        QVERIFY(footWarning->isVisible());
        QVERIFY(!page->footnotePrintsWhole());
    }
}

void TestSettingsSheet::authorityWithDepartmentGivesThreeLines() {
    SettingsFixture f;
    int asked = 0;
    // The picker is replaced: the first call fills an authority and returns true; every later call
    // returns false.
    f.sheet.setAuthorityPicker([&](QWidget*, printing::PickedAuthority& picked) {
        ++asked;
        picked = {"Landratsamt", "Waffenrecht", "Am Markt 1", "54290", "Trier"};
        return asked == 1;
    });
    f.selectTab(3);
    QTest::mouseClick(child<QPushButton>(f.letter(3), 1095), Qt::LeftButton);
    // The department "Waffenrecht" is left out, giving name, street, then postcode and town.
    QCOMPARE(f.letterEdit(3, 1091)->toPlainText(), QString("Landratsamt\nAm Markt 1\n54290 Trier"));
    // A picker that is closed leaves the address.
    f.letterEdit(3, 1091)->setPlainText("Vorher");
    QTest::mouseClick(child<QPushButton>(f.letter(3), 1095), Qt::LeftButton);
    QCOMPARE(f.letterEdit(3, 1091)->toPlainText(), QString("Vorher"));
    QCOMPARE(asked, 2);
    // The receipt pages have no address.
    QVERIFY(!child<QPushButton>(f.letter(1), 1095)->isVisibleTo(f.letter(1)));
}

// The default authority address counts what the entry stores (a line break is CR LF, two characters), so a
// typed one always fits the entry's address field; one stored longer before still prints whole. Either way the
// letter sheet's "Drucken" prints, without a message.
void TestSettingsSheet::defaultAuthorityAddressNeverBlocksTheLetter_data() {
    // Tab 3 is the purchase letter and tab 4 the sale letter.
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("kind");
    QTest::newRow("purchase letter") << 3 << int(printing::PurchaseLetter);
    QTest::newRow("sale letter") << 4 << int(printing::SaleLetter);
}

void TestSettingsSheet::defaultAuthorityAddressNeverBlocksTheLetter() {
    QFETCH(int, tab);
    QFETCH(int, kind);
    SettingsFixture f;
    makeLayout();
    records::RegisterSheetRenderers();
    // Gives rows 2 and 3, matching the tab-to-row mapping.
    const int briefArt = tab - 1;
    const CWaffenDaten::Field field = kind == printing::SaleLetter ? CWaffenDaten::Temp1 : CWaffenDaten::Temp2;
    // 255 characters as the edit shows them, two of them line breaks.
    const QString shown = QString("Kreisverwaltung ") + QString(120, u'k') + u'\n' + QString(60, u's') + u'\n' +
                          QString(255 - 16 - 120 - 60 - 2, u'o');
    QCOMPARE(shown.size(), 255);
    f.selectTab(tab);
    QPlainTextEdit* address = f.letterEdit(tab, 1091);
    address->setPlainText(shown);
    // Counting each break as two, the edit keeps only as much of the 255 set characters as stores
    // in 255.
    QCOMPARE(printing::settings::StoredLength(address->toPlainText()), 255);
    clickSheetTool(&f.sheet, controls::SettingsCommand::Speichern);
    const QString typed = storedTexts(briefArt).adresse;
    QCOMPARE(typed.size(), 255);
    QVERIFY(typed.startsWith("Kreisverwaltung "));

    // One stored 257 characters long by an earlier version of the page.
    const QString older = QString(shown).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QCOMPARE(older.size(), 257);

    // Each default is written into the letter row, then a new full entry named after its length is
    // printed through the purchase or sale letter sheet.
    for (const QString& stored : {typed, older}) {
        Texts texts = storedTexts(briefArt);
        CEigentuemerDaten::WriteEinstellungen(eigentumFile(), texts.kopf, texts.kopfEinstellung, texts.betreff,
                                              texts.betreffEinstellung, texts.fusszeile, texts.fusszeileEinstellung,
                                              stored, briefArt);
        const int position = fullEntry(QStringLiteral("WN-%1").arg(stored.size()));
        const QString path = f.temp.path() + QStringLiteral("brief%1.pdf").arg(stored.size());
        // Captures the print request and writes the PDF to path.
        PdfAnswer answer(path);
        std::unique_ptr<CRecordSheet> sheet;
        if (kind == printing::SaleLetter)
            sheet = std::make_unique<CSheet_behoerde_verkauf>();
        else
            sheet = std::make_unique<CSheet_behoerde_kauf>();
        sheet->Position = position;
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet.get(), testwait::kHangGuardMs));
        clickSheetTool(sheet.get(), controls::SheetCommand::Drucken);
        QVERIFY2(f.script.messages().isEmpty(), qPrintable(f.script.messages().join(u'\n')));
        QCOMPARE(answer.requests.size(), 1);
        // What fits is stored with the entry; the longer one stays the default, which the letter prints.
        QCOMPARE(SheetFixture::row(position).value(field), stored.size() <= 255 ? stored : QString());
        QProcess pdf;
        pdf.start("pdftotext", {path, "-"});
        // Skipped when pdftotext cannot be started; whitespace is removed because the PDF wraps
        // lines.
        if (pdf.waitForStarted(testwait::kHangGuardMs) && pdf.waitForFinished(testwait::kHangGuardMs)) {
            const QString text = QString::fromUtf8(pdf.readAllStandardOutput()).remove(QRegularExpression("\\s"));
            QVERIFY2(text.contains(QString(stored).remove(QRegularExpression("\\s"))), qPrintable(text));
        }
    }
}

void TestSettingsSheet::enterNeitherClosesNorEndsALine() {
    SettingsFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.sheet, testwait::kHangGuardMs));
    f.dealerEdit(1039)->setFocus();
    // Neither Return nor keypad Enter in a line edit closes the sheet.
    QTest::keyClick(f.dealerEdit(1039), Qt::Key_Return);
    QTest::keyClick(f.dealerEdit(1039), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(f.sheet.isVisible());
    f.selectTab(1);
    QPlainTextEdit* subject = f.letterEdit(1, 1063);
    subject->setPlainText("a");
    subject->setFocus();
    subject->moveCursor(QTextCursor::End);
    // In a plain text edit, Return inserts a line break instead.
    QTest::keyClick(subject, Qt::Key_Return);
    QTest::keyClicks(subject, "b");
    QVERIFY(f.sheet.isVisible());
    QCOMPARE(subject->toPlainText(), QString("a\nb"));
}

void TestSettingsSheet::printedFormsShowWhatTheSheetStored() {
    SettingsFixture f;
    makeLayout();
    records::RegisterSheetRenderers();
    f.dealerEdit(1039)->setText("Quast");
    f.dealerEdit(1041)->setText("Jonte");
    f.dealerEdit(1051)->setText("Am Markt 9");
    f.dealerCombo(1071)->setEditText("66111");
    f.dealerCombo(1072)->setEditText("Saarbrücken");
    // On the dealer page 1063 and 1018 hold the values that end the sender line, here "WBK 5" and
    // "8".
    f.dealerEdit(1063)->setText("WBK 5");
    f.dealerEdit(1018)->setText("8");
    f.selectTab(1);
    // Builds page 1's head from the dealer data stored by the tab change above.
    QTest::mouseClick(child<QPushButton>(f.letter(1), 1061), Qt::LeftButton);
    f.letterEdit(1, 1063)->setPlainText("Ankauf einer Waffe");
    f.letterEdit(1, 1065)->setPlainText("Danke");
    clickSheetTool(&f.sheet, controls::SettingsCommand::Speichern);

    const int position = fullEntry();
    gdi::CRecordingDC dc(syntheticFont());
    printing::PageInputs inputs;
    inputs.Position = position;
    // Renders the entry receipt into a recording DC, so its text runs can be searched.
    QVERIFY(printing::DrawFormPage(dc, printing::EntryReceipt, inputs, 0, 0, 10.0, 0));
    // The sender line joins first name and name, street, postcode and town, then the two values
    // from 1063 and 1018.
    QVERIFY(runOf(dc, "Abs.: Jonte Quast,Am Markt 9,66111 Saarbrücken WBK 5,8"));
    for (const char* text : {"Jonte Quast", "Am Markt 9", "66111 Saarbrücken", "Ankauf einer Waffe", "Danke"})
        QVERIFY2(runOf(dc, QString::fromUtf8(text)), text);
}

void TestSettingsSheet::aMissingLetterRowIsReportedAndTheSheetOpens() {
    SheetFixture f;
    StoreTable table(eigentumFile(), store::PasswordRole::YearBook, QStringLiteral("Einstellungen"));
    // Deleting the last settings row leaves the sheet without one of its letter rows.
    table.recordset().MoveLast();
    table.recordset().Delete();
    table.close();
    CSheet_Einstellung sheet;
    sheet.show();
    // Opening reports the missing row once, but the sheet still opens with all five tabs.
    QCOMPARE(f.script.messages().size(), 1);
    QVERIFY(sheet.isVisible());
    QCOMPARE(sheet.tabControl()->count(), 5);
    QCOMPARE(child<QPlainTextEdit>(sheet.letterPage(3), 1067)->toPlainText(), QString("Betreff"));
    // The pages before the missing row are stored by a tab change all the same.
    child<QPlainTextEdit>(sheet.letterPage(1), 1063)->setPlainText("Neu");
    // Leaving tab 0 stores and reports the missing row again, yet row 1 gets the new subject.
    sheet.tabControl()->setCurrentIndex(1);
    QCOMPARE(f.script.messages().size(), 2);
    QCOMPARE(storedTexts(1).betreff, QString("Neu"));
}

void TestSettingsSheet::mainViewCommandOpensTheSheet() {
    MainWindowFixture fx;
    fx.makeBook("Korvalisto 2026", {});
    QVERIFY(fx.start());
    // The fixture's data file replaces the installation's placeholder after the main window has
    // started.
    QFile::remove(eigentumFile()); // the installation's placeholder
    SheetFixture::makeEigentum();
    BookFixture::behoerden({{"Ordnungsamt", "Waffenrecht", "Rathausplatz 1", "54290", "Trier"}});
    QString address;
    // The sheet is modal, so its handler is set up before the command; inside it a second handler
    // drives the authority book that button 1095 opens.
    auto opened = onModal<CSheet_Einstellung>([&](CSheet_Einstellung* sheet) {
        sheet->tabControl()->setCurrentIndex(4);
        auto picked = onModal<CAdr_Behoerde>([](CAdr_Behoerde* book) {
            book->list()->selectRow(0);
            // Takes the only listed authority, row 0.
            clickTool(book, controls::AddressBookCommand::Uebernehmen);
        });
        QTest::mouseClick(child<QPushButton>(sheet->letterPage(4), 1095), Qt::LeftButton);
        address = child<QPlainTextEdit>(sheet->letterPage(4), 1091)->toPlainText();
        sheet->reject();
    });
    // The menu command opens the sheet modally, and the handler above ends it with reject().
    fx.frame()->SendCommand(cmd::ID_EINSTELLUNG_EIGENTUEMER);
    QVERIFY(*opened);
    QCOMPARE(address, QString("Ordnungsamt\nRathausplatz 1\n54290 Trier"));
}

void TestSettingsSheet::snapshot() {
    // The dealer page and a letter page with the toolbar's mnemonics, saved for a look
    // (KORVALISTO_SNAPSHOT_DIR keeps them).
    SettingsFixture f;
    // Without the variable, the pictures go to the fixture's temporary folder.
    const QString folder = qEnvironmentVariable("KORVALISTO_SNAPSHOT_DIR", f.temp.path());
    QVERIFY(QTest::qWaitForWindowExposed(&f.sheet, testwait::kHangGuardMs));
    QVERIFY(f.sheet.grab().save(folder + "/einstellung_0.png"));
    // Tab 2 is the removal letter page.
    f.selectTab(2);
    QVERIFY(f.sheet.grab().save(folder + "/einstellung_2.png"));
}

QTEST_MAIN(TestSettingsSheet)
#include "test_settings_sheet.moc"
