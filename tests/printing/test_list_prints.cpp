// The three list prints: the common list page on the recording device (places, fonts, lines, footers,
// titles), the journal dialog with the year-end carry-over, the stock and period dialogs, the main view's
// commands, and lists printed to PDF files and read back.
#include "controls/CKalender.h"
#include "controls/SheetToolbars.h"
#include "printing/CAktulleWaffenlDrucken.h"
#include "printing/CDruck_Vorschau.h"
#include "printing/CJournalDruck.h"
#include "printing/CZeitraumWaffenlDrucken.h"
#include "printing/ListBooks.h"
#include "printing/ListPage.h"
#include "printing/ListPrint.h"
#include "printing/PageRendererRegistry.h"
#include "printing/PreviewKind.h"
#include "printing/PrintDialog.h"
#include "resources/StringTable.h"
#include "store/CJahrDaten.h"
#include "tests/printing/PdfAnswer.h"
#include "tests/records/PrintFixture.h"
#include "tests/records/SheetFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Waits.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace printfixture;
using Run = gdi::CDC::TextRun;

namespace {

// Loads string `id` from the program's string table, so that expected texts follow the table
// rather than a copy of its wording.
QString str(int id) {
    return resources::LoadString(id);
}

// An installation with an empty Journal table, a dealer and the current book of SheetFixture.
struct ListFixture : SheetFixture {
    // Builds the layout tables and the dealer that the pages read their sender line and footer
    // name from, registers the list renderers, and points the journal, stock and period books at
    // the current book, so each list print reads the entries the tests write there.
    ListFixture() {
        makeLayout();
        writeDealer("Hallmann", "Ute", "Lindenallee 4", "54290", "Trier", "WBK-Händler 1/2001", "12");
        printing::RegisterListRenderers();
        JournalBookPath = StockBookPath = PeriodBookPath = CurrentBookPath;
        JournalBookName = StockBookName = PeriodBookName = CurrentBookName;
    }
    // The year catalogue with these books (their databases are not made).
    void catalogue(const QStringList& names) const {
        // The catalogue lives in the program folder, apart from the data folder that holds the
        // year books, so a name can be listed here while no database file exists for it.
        const QString path = ProgramFolder + QStringLiteral("Korvalisto.mdb");
        StoreTable::createDatabase(path, QStringLiteral("Jahr"), {StoreTable::textField(QStringLiteral("Bezeichnung"))},
                                   store::PasswordRole::Catalogue);
        StoreTable::writeColumns(path, store::PasswordRole::Catalogue, QStringLiteral("Jahr"), -1, {}, {}, false);
        StoreTable access(path, store::PasswordRole::Catalogue, QStringLiteral("Jahr"));
        access.recordset().Delete();
        // Each name becomes one record in the given order; the dialogs read the book choices from
        // these records.
        for (const QString& name : names) {
            access.recordset().AddNew();
            access.recordset().SetFieldValue(0, name);
            access.recordset().Update();
        }
        access.close();
    }
};

std::unique_ptr<gdi::CRecordingDC> drawList(int kind, int page, int pageCount, double scale = 10.0,
                                            const QString& from = {}, const QString& to = {}, int mode = 0,
                                            const gdi::CRecordingDC::SyntheticFont& font = syntheticFont()) {
    // The recording device keeps every text run with its place and font, so tests check positions
    // instead of pixels.
    auto dc = std::make_unique<gdi::CRecordingDC>(font);
    printing::PageInputs inputs;
    inputs.Position = page;
    inputs.PageCount = pageCount;
    inputs.PeriodFrom = from;
    inputs.PeriodTo = to;
    inputs.PeriodMode = mode;
    // Origin 0/0 and text flags 0; at the default scale of 10 each millimetre is 10 device units,
    // so a place of 22/25 mm is expected at 220/250. A failed drawing gives nullptr, which callers
    // catch with QVERIFY(dc).
    if (!printing::DrawFormPage(*dc, kind, inputs, 0, 0, scale, 0))
        return nullptr;
    return dc;
}

// The label runs (weight 900 at the label column) with their tops.
QList<Run> labelRuns(const gdi::CRecordingDC& dc, int x) {
    QList<Run> runs;
    for (const Run& run : dc.texts()) {
        // Weight 900 at the label column picks out the bold labels, so the values beside them
        // (weight 400, further right) and the headings at other weights are not counted as label
        // lines.
        if (run.x == x && run.font.lfWeight == 900 && !run.text.isEmpty())
            runs << run;
    }
    return runs;
}

QList<int> topsBetween(const QList<Run>& runs, int top, int bottom) {
    QList<int> tops;
    for (const Run& run : runs) {
        // Half-open range: a run starting exactly at `bottom` belongs to the next section, whose
        // heading sits there.
        if (run.y >= top && run.y < bottom)
            tops << run.y;
    }
    return tops;
}

void expectAt(const gdi::CRecordingDC& dc, const QString& text, int x, int y) {
    const std::optional<Run> run = runOf(dc, text);
    // QVERIFY2 and QCOMPARE return only from this helper; the test is still marked failed, but the
    // caller's later checks go on.
    QVERIFY2(run, qPrintable(QStringLiteral("no run \"%1\"").arg(text)));
    QCOMPARE(QPoint(run->x, run->y), QPoint(x, y));
}

QStringList pdfPages(const QString& path) {
    QProcess process;
    // pdftotext writes the text to standard output ("-") and ends each page with a form feed;
    // -layout keeps the words of a line together, so a whole title can be searched for.
    process.start("pdftotext", {"-layout", path, "-"});
    // On a hang the empty list makes the caller's page count check fail rather than block the run.
    if (!process.waitForFinished(testwait::kHangGuardMs))
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    // The form feed after the last page leaves an empty piece behind; removing it makes the list
    // length the page count.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Clicks the toolbar button of the list print dialog that sends `command`.
void clickListTool(QWidget* dialog, int command) {
    // The toolbar is found by the object name "id27" and its buttons by "id" plus the command
    // number, so `command` must be one of controls::ListPrintCommand.
    auto* button = dialog->findChild<QToolBar*>("id27")->findChild<QToolButton*>("id" + QString::number(command));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Entries of the current book: (Waffennummer, Eingangsdatum, Ausgangsdatum).
void entries(const QList<QStringList>& rows) {
    for (const QStringList& r : rows) {
        CWaffenDaten e;
        // r[0] and r[1] must be present; r.value(2) gives an empty string for rows of two, which
        // leaves the entry in stock.
        e.setValue(CWaffenDaten::Waffennummer, r[0]);
        e.setValue(CWaffenDaten::Eingangsdatum, r[1]);
        e.setValue(CWaffenDaten::Ausgangsdatum, r.value(2));
        // Only an entry with a removal date gets a recipient, so rows of two stay in stock and
        // rows of three count as given out.
        if (!r.value(2).isEmpty())
            e.setValue(CWaffenDaten::AustragungName, QStringLiteral("Käufer"));
        e.Write(CurrentBookPath, -1, 1, 0, 1, 0, 0);
    }
}

} // namespace

// Each slot builds its own ListFixture, so the books, catalogue and layout are fresh for every
// test function and every data row.
class TestListPrints : public QObject {
    Q_OBJECT
private slots:
    void builtInPlacesWithAnEmptyLayoutTable();
    void blockRowMovesOnlyItsLines();
    // QtTest runs a slot once for each row that its `_data` slot adds, and QFETCH reads the row's
    // columns by their names.
    void lineCountsWithAndWithoutRemarks_data();
    void lineCountsWithAndWithoutRemarks();
    void footers_data();
    void footers();
    void titles_data();
    void titles();
    void senderLineOfADealerWithoutFirstName();
    void runningNumberStands25mmRightOfTheHeading_data();
    void runningNumberStands25mmRightOfTheHeading();
    void stockPageFindsTheNthWeaponInStock();
    void journalDialogListsBooksAndCounts();
    void carryOverRefusesWithoutOrSameTarget_data();
    void carryOverRefusesWithoutOrSameTarget();
    void carryOverCopiesAndReports();
    void carryOverMarksWeaponsTheTargetHolds_data();
    void carryOverMarksWeaponsTheTargetHolds();
    void journalSourceWithoutFileStaysAtItsBook();
    void emptyJournalBookShows554();
    void stockDialogCountsAndPrints();
    void periodDialogDefaultsAndChoice();
    void periodDialogWithoutWeaponsShows1019();
    void periodDialogRefusesAnEmptyFrom_data();
    void periodDialogRefusesAnEmptyFrom();
    void periodCalendarTakesATenCharacterDate();
    void listsPrintedToPdf();
};

void TestListPrints::builtInPlacesWithAnEmptyLayoutTable() {
    ListFixture f;
    // fullEntry() fills every field of one entry, so each section of the page has lines to draw.
    fullEntry();
    const auto dc = drawList(printing::JournalPage, 0, 1);
    QVERIFY(dc);
    const Run title = *runOf(*dc, CurrentBookName);
    // Built-in places at scale 10: the title's row at 22/25 mm gives 220/250, and its height
    // int(-18 * 10) / 3 gives -60.
    QCOMPARE(QPoint(title.x, title.y), QPoint(220, 250));
    QCOMPARE(title.font.lfHeight, -60);
    QCOMPARE(title.font.lfWeight, 900);
    QCOMPARE(title.font.lfFaceName, QStringLiteral("Times New Roman"));
    const Run sender = *runOf(*dc, QStringLiteral("Ute Hallmann,Lindenallee 4,54290 Trier"));
    QCOMPARE(QPoint(sender.x, sender.y), QPoint(220, 350));
    // int(-8 * 10) / 3 is -80 / 3, which truncates towards zero to -26.
    QCOMPARE(sender.font.lfHeight, -26);
    // The three section headings stand at 45, 105 and 175 mm, the first row of labels 10 mm below
    // each, and the page footer at 272 mm.
    expectAt(*dc, str(1001), 220, 450);
    expectAt(*dc, str(1008), 220, 1050);
    expectAt(*dc, str(1016), 220, 1750);
    expectAt(*dc, QStringLiteral("Seite 1 von 1"), 220, 2720);
    const QList<Run> labels = labelRuns(*dc, 220);
    // Label lines step 5 mm (50 units) from 55 mm, six of them before the second heading at 105
    // mm.
    QCOMPARE(topsBetween(labels, 550, 1050), QList<int>({550, 600, 650, 700, 750, 800}));
    QCOMPARE(topsBetween(labels, 1150, 1750).first(), 1150);
    QCOMPARE(topsBetween(labels, 1850, 2720).first(), 1850);
    // The value stands 60 mm right of its label, in a normal weight.
    const Run value = *runOf(*dc, QStringLiteral("WN-4711"));
    // 220 + 60 mm * 10 = 820, on the same top as the label "Waffennummer" stands on, at 600.
    QCOMPARE(QPoint(value.x, value.y), QPoint(820, 600));
    QCOMPARE(value.font.lfWeight, 400);
    // int(-12 * 10) / 3 = -40, the size of the value rows.
    QCOMPARE(value.font.lfHeight, -40);
}

void TestListPrints::blockRowMovesOnlyItsLines() {
    ListFixture f;
    fullEntry();
    // Rows 0 to 2 built in where a row must be there, row 3 with another x, y, step and face.
    layoutRows("Journal", {{"x", "22", "25", "120", "19", "Arial", "-18", "900"},
                           {"", "22", "35", "120", "6", "Arial", "-8", "900"},
                           {"Waffe", "22", "45", "120", "6", "Arial", "-12", "400"},
                           {"", "99", "60", "0", "7", "Courier", "0", "0"}});
    const auto dc = drawList(printing::JournalPage, 0, 1);
    const QList<Run> labels = labelRuns(*dc, 220);
    // Row 3 moves the first section's label lines to 60 mm and steps them 7 mm: 600, 670, ... 950;
    // six lines still fit before 1050.
    QCOMPARE(topsBetween(labels, 550, 1050), QList<int>({600, 670, 740, 810, 880, 950}));
    // The row's x of 99 mm (990) is not used for the labels: they stay in the label column at 220.
    QVERIFY(labelRuns(*dc, 990).isEmpty());
    // The row's face is carried on to the next heading, which has no row.
    QCOMPARE(runOf(*dc, str(1008))->font.lfFaceName, QStringLiteral("Courier"));
    // The title keeps its text: a row's Text does not replace it.
    QVERIFY(runOf(*dc, CurrentBookName));
    QVERIFY(!runOf(*dc, QStringLiteral("x")));
}

void TestListPrints::lineCountsWithAndWithoutRemarks_data() {
    QTest::addColumn<bool>("remarks");
    QTest::addColumn<QList<int>>("counts");
    // The counts are the label lines in the three sections; a remark adds one line to each
    // section.
    QTest::newRow("no remarks") << false << QList<int>({6, 8, 11});
    QTest::newRow("remarks") << true << QList<int>({7, 9, 12});
}

void TestListPrints::lineCountsWithAndWithoutRemarks() {
    QFETCH(bool, remarks);
    QFETCH(QList<int>, counts);
    ListFixture f;
    fullEntry(QStringLiteral("WN-1"), remarks);
    const auto dc = drawList(printing::JournalPage, 0, 1);
    const QList<Run> labels = labelRuns(*dc, 220);
    QCOMPARE(QList<int>({int(topsBetween(labels, 550, 1050).size()), int(topsBetween(labels, 1150, 1750).size()),
                         int(topsBetween(labels, 1850, 2720).size())}),
             counts);
    if (remarks) {
        const Run remark = *runOf(*dc, QStringLiteral("Zielfernrohr"));
        // The remark's box reaches 180 units, 18 mm, below the remark's top, which the recording
        // device keeps as the run's rect.
        QCOMPARE(remark.rect ? remark.rect->bottom - remark.y : -1, 180);
    }
}

void TestListPrints::footers_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("dealerVorname");
    QTest::addColumn<QString>("expected");
    // A null format leaves the layout table empty, so the built-in footer "Seite %d von %d" is
    // used.
    QTest::newRow("built in") << QString() << "Ute"
                              << "Seite 3 von 12";
    QTest::newRow("stored") << "%02d.%02d.%d Seite %d von %d %s"
                            << "Ute"
                            << "15.12.2026 Seite 3 von 12 Ute Hallmann";
    // Without a first name the name at the end is the surname alone, with no space before it.
    QTest::newRow("stored, no first name") << "%d.%d.%d %d/%d %s"
                                           << ""
                                           << "15.12.2026 3/12 Hallmann";
    // A spec that does not fit its argument stays as written and uses up nothing: %s meets the
    // number 15 and stays, %n is no known spec, and %d then takes the day, 15.
    QTest::newRow("stored, text where a number goes") << "%s %n %d"
                                                      << "Ute"
                                                      << "%s %n 15";
}

void TestListPrints::footers() {
    QFETCH(QString, format);
    QFETCH(QString, dealerVorname);
    QFETCH(QString, expected);
    ListFixture f;
    writeDealer("Hallmann", dealerVorname, "Lindenallee 4", "54290", "Trier", "W", "1");
    // Eight blank rows come before the footer so that the format lands in the ninth row (index 8),
    // the one the footer is read from; its y of 272 mm gives the 2720 checked below.
    if (!format.isNull()) {
        QList<QStringList> rows;
        for (int r = 0; r < 8; ++r)
            rows << QStringList{"", "22", "50", "120", "6", "Times New Roman", "-12", "400"};
        rows << QStringList{format, "22", "272", "120", "6", "Times New Roman", "-12", "400"};
        layoutRows("Journal", rows);
    }
    for (int i = 0; i < 12; ++i)
        fullEntry(QStringLiteral("N%1").arg(i));
    // Page index 2 of 12 prints as "Seite 3 von 12", since the footer shows the position plus one.
    const auto dc = drawList(printing::JournalPage, 2, 12);
    expectAt(*dc, expected, 220, 2720);
}

void TestListPrints::titles_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    const QString book = QStringLiteral("Korvalisto 2026");
    QTest::newRow("journal") << int(printing::JournalPage) << 0 << book;
    QTest::newRow("stock") << int(printing::StockPage) << 0 << "Aktuelle Waffen aus " + book;
    QTest::newRow("mode 1") << int(printing::PeriodPage) << 1
                            << "Eingänge im Zeitraum von 01.01.2026 bis 31.12.2026 Waffen aus " + book;
    QTest::newRow("mode 2") << int(printing::PeriodPage) << 2
                            << "Ausgänge im Zeitraum von 01.01.2026 bis 31.12.2026 Waffen aus " + book;
    QTest::newRow("mode 3") << int(printing::PeriodPage) << 3
                            << "Ein- und Ausgänge im Zeitraum von 01.01.2026 bis 31.12.2026 Waffen aus " + book;
    // Modes outside 1 to 3 make the period page's title empty.
    QTest::newRow("mode 0") << int(printing::PeriodPage) << 0 << QString();
    QTest::newRow("mode 4") << int(printing::PeriodPage) << 4 << QString();
}

void TestListPrints::titles() {
    QFETCH(int, kind);
    QFETCH(int, mode);
    QFETCH(QString, title);
    ListFixture f;
    fullEntry();
    const auto dc = drawList(kind, 0, 1, 10.0, QStringLiteral("01.01.2026"), QStringLiteral("31.12.2026"), mode);
    QVERIFY(dc);
    // The title is the first text drawn, at 22/25 mm; an empty one draws nothing.
    const Run first = dc->texts().front();
    if (title.isEmpty()) {
        // With no title, the first text is the sender line in the row at 35 mm, 350 units down.
        QCOMPARE(first.y, 350);
    } else {
        QCOMPARE(QPoint(first.x, first.y), QPoint(220, 250));
        QCOMPARE(first.text, title);
    }
}

void TestListPrints::senderLineOfADealerWithoutFirstName() {
    ListFixture f;
    writeDealer("Hallmann", "", "Lindenallee 4", "", "Trier", "W", "1");
    // A page count of 0 still draws the fixed elements, so the sender line can be checked without
    // entries.
    const auto dc = drawList(printing::JournalPage, 0, 0);
    // The empty first name and the empty postcode leave out their spaces, so the full form "Ute
    // Hallmann,Lindenallee 4,54290 Trier" shrinks to three parts joined by commas.
    expectAt(*dc, QStringLiteral("Hallmann,Lindenallee 4,Trier"), 220, 350);
}

void TestListPrints::runningNumberStands25mmRightOfTheHeading_data() {
    QTest::addColumn<double>("scale");
    // Scale is device units per millimetre; 600 / 25.4 is about 23.62 for a 600 dpi printer.
    QTest::newRow("preview 50 %") << 1.0;
    QTest::newRow("preview 100 %") << 2.0;
    QTest::newRow("preview 200 %") << 4.0;
    QTest::newRow("600 dpi") << 600 / 25.4;
}

void TestListPrints::runningNumberStands25mmRightOfTheHeading() {
    QFETCH(double, scale);
    ListFixture f;
    fullEntry(QStringLiteral("A"));
    fullEntry(QStringLiteral("B"));
    // Letters about as large as on paper at this scale (lines of 4 mm), so that no text needs more room than
    // its box and pushes the heading down.
    gdi::CRecordingDC::SyntheticFont font;
    // At least 1 each, so the smallest scale still gives letters a size.
    font.charWidth = std::max(1, int(1.5 * scale));
    font.ascent = std::max(1, int(3 * scale));
    font.descent = std::max(1, int(scale));
    // Page index 1 of 2 draws the second entry, B, whose running number is 2.
    const auto dc = drawList(printing::JournalPage, 1, 2, scale, {}, {}, 0, font);
    const std::optional<Run> found = runOf(*dc, str(1) + QStringLiteral(" 2"));
    QVERIFY(found);
    const Run number = *found;
    // Each millimetre value is truncated on its own: at 600 dpi int(519.69) + int(590.55) = 519 +
    // 590 = 1109, one unit less than int(47 * 23.62) would give.
    QCOMPARE(number.x, int(22 * scale) + int(25 * scale));
    // The number sits 1 mm below the heading at 45 mm: int(46 * 23.62) = 1086 at 600 dpi, 46 at
    // scale 1.
    QCOMPARE(number.y, int((45 + 1.0) * scale));
    QCOMPARE(number.font.lfWeight, 400);
    QCOMPARE(number.font.lfHeight, int(-10 * scale) / 3);
}

void TestListPrints::stockPageFindsTheNthWeaponInStock() {
    ListFixture f;
    // R0 and R2 are given out and S1 and S3 stay in stock, so the stock list has two pages and the
    // period list of given-out entries also has two.
    entries({{"R0", "01.01.2026", "02.02.2026"},
             {"S1", "01.01.2026"},
             {"R2", "01.01.2026", "03.03.2026"},
             {"S3", "05.01.2026"}});
    // The second weapon in stock is S3; its running number is 4 because it is the fourth entry of
    // the book, not the second of the list.
    auto dc = drawList(printing::StockPage, 1, 2);
    QVERIFY(runOf(*dc, QStringLiteral("S3")));
    QVERIFY(runOf(*dc, str(1) + QStringLiteral(" 4")));
    QVERIFY(runOf(*dc, QStringLiteral("Seite 2 von 2")));
    // No weapon for the page: the fixed elements, empty values and the running number 0.
    dc = drawList(printing::StockPage, 2, 2);
    QVERIFY(runOf(*dc, str(1) + QStringLiteral(" 0")));
    QVERIFY(!runOf(*dc, QStringLiteral("S3")));
    // Drawing pages reads the book without changing it: all four entries are still there.
    QCOMPARE(CWaffenDaten::Count(CurrentBookPath), 4);
    // The period page of mode 2 finds the entries given out.
    dc = drawList(printing::PeriodPage, 1, 2, 10.0, "01.01.2026", "31.12.2026", 2);
    // The second given-out entry is R2, the third of the book.
    QVERIFY(runOf(*dc, QStringLiteral("R2")));
    QVERIFY(runOf(*dc, str(1) + QStringLiteral(" 3")));
}

void TestListPrints::journalDialogListsBooksAndCounts() {
    ListFixture f;
    // The catalogue has the 2025 book second, yet the combo's first item is 2025, as checked
    // below.
    f.catalogue({"Korvalisto 2026", "Korvalisto 2025", "Korvalisto 2027"});
    fullEntry();
    // The 2025 book is given an empty database, so choosing it counts 0 entries instead of
    // failing.
    CWaffenDaten::CreateYearDatabase(DataFolder + "Korvalisto 2025.MDB");
    CJournalDruck dialog;
    dialog.show();
    auto* von = dialog.findChild<QComboBox*>("id1071");
    auto* nach = dialog.findChild<QComboBox*>("id1086");
    QCOMPARE(von->count(), 3);
    QCOMPARE(von->itemText(0), QStringLiteral("Korvalisto 2025"));
    QCOMPARE(von->currentText(), CurrentBookName);
    // No target book is selected until the user picks one.
    QCOMPARE(nach->currentIndex(), -1);
    QCOMPARE(dialog.EntryCount, 1);
    QCOMPARE(dialog.findChild<QLabel*>("id1083")->text(),
             "Es befinden sich 1 Einträge im Korvalisto 2026\nHier können Sie diese Einträge ausdrucken, und die Daten "
             "ins nächste Jahr übernehmen!");
    // Another source book becomes the journal book.
    von->setCurrentIndex(0);
    // Setting the index from code does not run the dialog's reaction, so the selection handler is
    // called directly; it moves the journal book globals and recounts.
    dialog.OnSelchangeVon();
    QCOMPARE(JournalBookName, QStringLiteral("Korvalisto 2025"));
    QCOMPARE(JournalBookPath, DataFolder + "Korvalisto 2025.MDB");
    QCOMPARE(dialog.EntryCount, 0);
    QVERIFY(dialog.findChild<QLabel*>("id1083")->text().startsWith("Es befinden sich 0 Einträge im Korvalisto 2025"));
    clickListTool(&dialog, controls::ListPrintCommand::Hilfe);
    QCOMPARE(f.helpPages, QStringList{"Journal.htm"});
}

void TestListPrints::carryOverRefusesWithoutOrSameTarget_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("message");
    // -1 clears the target selection; 1 stands for choosing the current book itself as the target.
    QTest::newRow("no target") << -1 << 2000;
    QTest::newRow("same book") << 1 << 2006;
}

void TestListPrints::carryOverRefusesWithoutOrSameTarget() {
    QFETCH(int, target);
    QFETCH(int, message);
    ListFixture f;
    f.catalogue({"Korvalisto 2026", "Korvalisto 2027"});
    fullEntry();
    CJournalDruck dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, testwait::kHangGuardMs));
    auto* nach = dialog.findChild<QComboBox*>("id1086");
    nach->setCurrentIndex(target == 1 ? nach->findText(CurrentBookName) : -1);
    dialog.findChild<QPushButton*>("id1087")->click();
    QCOMPARE(f.script.messages(), QStringList{str(message)});
    // After the refusal the focus is back on the target combo, and no target database has been
    // created.
    QCOMPARE(QApplication::focusWidget(), nach);
    QVERIFY(!QFile::exists(DataFolder + "Korvalisto 2027.MDB"));
}

void TestListPrints::carryOverCopiesAndReports() {
    ListFixture f;
    f.catalogue({"Korvalisto 2026", "Korvalisto 2027"});
    // A and C are in stock and B is given out, so two entries are carried over.
    entries({{"A", "01.02.2026"}, {"B", "01.02.2026", "03.04.2026"}, {"C", "05.06.2026"}});
    CJournalDruck dialog;
    dialog.show();
    auto* nach = dialog.findChild<QComboBox*>("id1086");
    nach->setCurrentIndex(nach->findText("Korvalisto 2027"));
    dialog.findChild<QPushButton*>("id1087")->click();
    QCOMPARE(f.script.messages(), QStringList{"Es wurden 2 Einträge übernommen!"});
    QCOMPARE(CWaffenDaten::Count(DataFolder + "Korvalisto 2027.MDB"), 2);
    // Carrying over gives out the copied entries in the old book, so none is left in stock there.
    QCOMPARE(CWaffenDaten::CountCurrent(CurrentBookPath), 0);
    CWaffenDaten marked;
    // Entry 0 is A: it is marked given out today, with the target book's name as the recipient.
    marked.Read(CurrentBookPath, 0);
    QCOMPARE(marked.value(CWaffenDaten::Ausgangsdatum), SheetFixture::kTodayText);
    QCOMPARE(marked.value(CWaffenDaten::AustragungName), QStringLiteral("Korvalisto 2027"));
    auto* bar = dialog.findChild<QProgressBar*>("id1088");
    // The progress bar ends at its maximum once the copying is done.
    QCOMPARE(bar->value(), bar->maximum());
    // The catalogue is not changed.
    QCOMPARE(CJahrDaten::Count(ProgramFolder + "Korvalisto.mdb"), 2);
}

void TestListPrints::carryOverMarksWeaponsTheTargetHolds_data() {
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("report");
    // The report uses the singular for one entry already held and the plural for two; the number
    // carried over counts only those not already held.
    QTest::newRow("one held") << 1
                              << QString(
                                     "Es wurden 2 Einträge übernommen!\n1 Eintrag war im Zielbuch bereits vorhanden "
                                     "und ist als bereits übernommen ausgetragen!");
    QTest::newRow("two held") << 2
                              << QString("Es wurden 1 Einträge übernommen!\n2 Einträge waren im Zielbuch bereits "
                                         "vorhanden und sind als bereits übernommen ausgetragen!");
}

void TestListPrints::carryOverMarksWeaponsTheTargetHolds() {
    QFETCH(int, held);
    QFETCH(QString, report);
    ListFixture f;
    f.catalogue({"Korvalisto 2026", "Korvalisto 2027"});
    entries({{"A", "01.02.2026"}, {"B", "01.02.2026"}, {"C", "01.02.2026"}});
    // The target holds B, or B and C, already (same number, maker, calibre and previous owner).
    const QString target = DataFolder + "Korvalisto 2027.MDB";
    CWaffenDaten::CreateYearDatabase(target);
    // Positions 1 and 2 are B and C; writing them into the target first makes the target hold the
    // same weapons.
    for (int position = 1; position <= held; ++position) {
        CWaffenDaten b;
        b.Read(CurrentBookPath, position);
        b.Write(target, -1, 1, 1, 1, 0, 0);
    }
    CJournalDruck dialog;
    dialog.show();
    auto* nach = dialog.findChild<QComboBox*>("id1086");
    nach->setCurrentIndex(nach->findText("Korvalisto 2027"));
    dialog.findChild<QPushButton*>("id1087")->click();
    QCOMPARE(f.script.messages(), QStringList{report});
    QVERIFY(dialog.CarriedOver);
    // The target ends with three entries either way: the held ones are not copied a second time.
    QCOMPARE(CWaffenDaten::Count(target), 3);
    // No weapon is left in stock in the old book.
    QCOMPARE(CWaffenDaten::CountCurrent(CurrentBookPath), 0);
    CWaffenDaten marked;
    // Entry 1, B, is held by the target in both rows, yet it is given out in the old book just
    // like the copied ones.
    marked.Read(CurrentBookPath, 1);
    QCOMPARE(marked.value(CWaffenDaten::Ausgangsdatum), SheetFixture::kTodayText);
    QCOMPARE(marked.value(CWaffenDaten::AustragungName), QStringLiteral("Korvalisto 2027"));
}

// A catalogue book without a file chosen under "von": the error is reported, and the dialog is back at the
// book it counts and prints, in the list, in the count text and in the preview's pages.
void TestListPrints::journalSourceWithoutFileStaysAtItsBook() {
    ListFixture f;
    f.catalogue({"Korvalisto 2025", "Korvalisto 2026"});
    fullEntry();
    fullEntry();
    CJournalDruck dialog;
    dialog.show();
    auto* von = dialog.findChild<QComboBox*>("id1071");
    const QString countText = dialog.findChild<QLabel*>("id1083")->text();
    // As the user picks it: the dialog's error report shows the engine's message.
    von->setCurrentIndex(von->findText("Korvalisto 2025"));
    // The signal is emitted as a user's pick would be, so the dialog's own handler, not a direct
    // call, reports the missing file.
    emit von->activated(von->currentIndex());
    QCOMPARE(f.script.messages().size(), 1);
    QVERIFY2(f.script.messages().constFirst().contains("Korvalisto 2025"), qPrintable(f.script.messages().join('\n')));
    // After the error the combo, the journal book globals, the count and the count text are all
    // back at the current book.
    QCOMPARE(von->currentText(), CurrentBookName);
    QCOMPARE(JournalBookName, CurrentBookName);
    QCOMPARE(JournalBookPath, CurrentBookPath);
    QCOMPARE(dialog.EntryCount, 2);
    QCOMPARE(dialog.findChild<QLabel*>("id1083")->text(), countText);
    int pages = -1;
    // onModal runs its callback when a CDruck_Vorschau is shown modally and sets the returned
    // flag; rejecting closes the preview so the click below returns.
    const auto previewed = onModal<CDruck_Vorschau>([&pages](CDruck_Vorschau* shown) {
        pages = shown->PageCount;
        shown->reject();
    });
    clickListTool(&dialog, controls::ListPrintCommand::DruckVorschau);
    QTRY_VERIFY_WITH_TIMEOUT(*previewed, testwait::kHangGuardMs);
    // Two pages, one per entry of the current book, so the preview uses the book the dialog went
    // back to.
    QCOMPARE(pages, 2);
    QCOMPARE(f.script.messages().size(), 1);
    // Opening the book named in the catalogue did not create its database file.
    QVERIFY(!QFile::exists(DataFolder + "Korvalisto 2025.MDB"));
}

// A book without entries chosen as the journal book: its preview and its print say so (message 554) instead
// of showing "Seite 1 von 0" or doing nothing.
void TestListPrints::emptyJournalBookShows554() {
    ListFixture f;
    f.catalogue({"Korvalisto 2025", "Korvalisto 2026"});
    fullEntry();
    CWaffenDaten::CreateYearDatabase(DataFolder + "Korvalisto 2025.MDB");
    CJournalDruck dialog;
    dialog.show();
    auto* von = dialog.findChild<QComboBox*>("id1071");
    von->setCurrentIndex(von->findText("Korvalisto 2025"));
    dialog.OnSelchangeVon();
    QCOMPARE(dialog.EntryCount, 0);
    // Set once a preview opens (which is then closed).
    const auto previewed = onModal<CDruck_Vorschau>([](CDruck_Vorschau* shown) { shown->reject(); });
    // Answers any print dialog with a PDF; an empty request list afterwards shows that no print
    // dialog was opened.
    PdfAnswer answer(f.temp.path() + "leer.pdf");
    clickListTool(&dialog, controls::ListPrintCommand::DruckVorschau);
    clickListTool(&dialog, controls::ListPrintCommand::Drucken);
    // Two messages 554, one for the preview and one for the print.
    QCOMPARE(f.script.messages(), QStringList(2, str(554)));
    // Lets events that were queued run, so a preview opened late would still be seen by the check
    // below.
    QTest::qWait(0);
    QVERIFY(!*previewed);
    QVERIFY(answer.requests.isEmpty());
}

void TestListPrints::stockDialogCountsAndPrints() {
    ListFixture f;
    entries({{"A", "01.02.2026"}, {"B", "01.02.2026", "03.04.2026"}, {"C", "05.06.2026"}});
    CAktulleWaffenlDrucken dialog;
    dialog.show();
    // B is given out, so only A and C are counted.
    QCOMPARE(dialog.EntryCount, 2);
    QCOMPARE(dialog.findChild<QLabel*>("id1083")->text(),
             "Es befinden sich 2 eingetragene Waffen im Korvalisto 2026\nHier können Sie diese eingetragenen Waffen "
             "ausdrucken!");
    PdfAnswer answer(f.temp.path() + "bestand.pdf");
    clickListTool(&dialog, controls::ListPrintCommand::Drucken);
    QCOMPARE(answer.requests.size(), 1);
    // maxPage is the number of pages offered to the print dialog, one per weapon in stock.
    QCOMPARE(answer.requests[0].maxPage, 2);
    const auto* bar = dialog.findChild<QProgressBar*>("id1088");
    // The progress bar counts the printed pages, 2 here.
    QCOMPARE(bar->value(), 2);
    clickListTool(&dialog, controls::ListPrintCommand::Hilfe);
    QCOMPARE(f.helpPages, QStringList{"aktuelle_Waffen_drucken.htm"});
}

void TestListPrints::periodDialogDefaultsAndChoice() {
    ListFixture f;
    CZeitraumWaffenlDrucken dialog;
    dialog.show();
    QCOMPARE(dialog.findChild<QLineEdit*>("id1104")->text(), QStringLiteral("01.01.2026"));
    // The period ends today by default.
    QCOMPARE(dialog.findChild<QLineEdit*>("id1004")->text(), SheetFixture::kTodayText);
    auto* in = dialog.findChild<QCheckBox*>("id1106");
    auto* out = dialog.findChild<QCheckBox*>("id1107");
    auto* both = dialog.findChild<QCheckBox*>("id1108");
    QVERIFY(in->isChecked() && !out->isChecked() && !both->isChecked());
    // Mode 1 goes with the first box, mode 2 with the second and mode 3 with the third.
    QCOMPARE(dialog.PeriodMode, 1);
    QTest::mouseClick(out, Qt::LeftButton);
    // The boxes work as a group: a second click on the checked box leaves it checked.
    QTest::mouseClick(out, Qt::LeftButton);
    QVERIFY(!in->isChecked() && out->isChecked() && !both->isChecked());
    QCOMPARE(dialog.PeriodMode, 2);
    QTest::mouseClick(both, Qt::LeftButton);
    QVERIFY(!in->isChecked() && !out->isChecked() && both->isChecked());
    QCOMPARE(dialog.PeriodMode, 3);
    clickListTool(&dialog, controls::ListPrintCommand::Hilfe);
    QCOMPARE(f.helpPages, QStringList{"Zeitraum_Waffen_drucken.htm"});
}

void TestListPrints::periodDialogWithoutWeaponsShows1019() {
    ListFixture f;
    // The only entry came in during 2025, outside the default period, so none is counted.
    entries({{"A", "01.02.2025"}});
    CZeitraumWaffenlDrucken dialog;
    dialog.show();
    QCOMPARE(dialog.EntryCount, 0);
    PdfAnswer answer(f.temp.path() + "leer.pdf");
    clickListTool(&dialog, controls::ListPrintCommand::DruckVorschau);
    clickListTool(&dialog, controls::ListPrintCommand::Drucken);
    // Both the preview and the print refuse with message 1019.
    QCOMPARE(f.script.messages(), QStringList(2, str(1019)));
    QVERIFY(answer.requests.isEmpty());
}

void TestListPrints::periodDialogRefusesAnEmptyFrom_data() {
    QTest::addColumn<QString>("von");
    QTest::newRow("empty") << QString();
}

// Without a first day the period test would pass every entry without a removal date: "Von" is asked for
// (message 1020) and nothing is previewed or printed.
void TestListPrints::periodDialogRefusesAnEmptyFrom() {
    QFETCH(QString, von);
    ListFixture f;
    entries({{"A", "01.02.2026"}, {"B", "01.02.2026", "03.04.2026"}});
    CZeitraumWaffenlDrucken dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, testwait::kHangGuardMs));
    auto* edit = dialog.findChild<QLineEdit*>("id1104");
    // Calls QLineEdit's own setText, so any setText that a derived edit type might add is passed
    // by.
    edit->QLineEdit::setText(von);
    // Mode 2, given-out entries, so that B would match were the empty start let through.
    QTest::mouseClick(dialog.findChild<QCheckBox*>("id1107"), Qt::LeftButton);
    // Set once a preview opens (which is then closed).
    const auto previewed = onModal<CDruck_Vorschau>([](CDruck_Vorschau* shown) { shown->reject(); });
    PdfAnswer answer(f.temp.path() + "zeitraum.pdf");
    clickListTool(&dialog, controls::ListPrintCommand::DruckVorschau);
    clickListTool(&dialog, controls::ListPrintCommand::Drucken);
    QCOMPARE(f.script.messages(), QStringList(2, str(1020)));
    // The focus is put into the empty "Von" field.
    QCOMPARE(QApplication::focusWidget(), edit);
    QTest::qWait(0);
    QVERIFY(!*previewed);
    QVERIFY(answer.requests.isEmpty());
}

void TestListPrints::periodCalendarTakesATenCharacterDate() {
    ListFixture f;
    CZeitraumWaffenlDrucken dialog;
    dialog.show();
    auto* von = dialog.findChild<QLineEdit*>("id1104");
    // Ten characters, so the calendar opens at this date.
    von->setText("03.05.2024");
    QList<QDate> shown;
    // Each pick records the date the calendar shows, then closes it; `ok` false rejects, so no
    // date is taken over.
    auto pick = [&shown](bool ok) {
        return onModal<CKalender>([&shown, ok](CKalender* calendar) {
            shown << calendar->findChild<QCalendarWidget*>()->selectedDate();
            ok ? calendar->accept() : calendar->reject();
        });
    };
    auto done = pick(false);
    // This button opens the calendar for the "Von" field.
    dialog.findChild<QPushButton*>("id1103")->click();
    QVERIFY(*done);
    // Not ten characters: today's date.
    dialog.findChild<QLineEdit*>("id1004")->clear();
    done = pick(false);
    // This button opens the calendar for the field cleared just before it.
    dialog.findChild<QPushButton*>("id1032")->click();
    QVERIFY(*done);
    QCOMPARE(shown, QList<QDate>({QDate(2024, 5, 3), SheetFixture::kToday}));
    // Rejecting the calendar leaves "Von" as it was.
    QCOMPARE(von->text(), QStringLiteral("03.05.2024"));
}

void TestListPrints::listsPrintedToPdf() {
    ListFixture f;
    entries({{"JN-1", "01.02.2026"}, {"JN-2", "01.03.2026", "03.04.2026"}, {"JN-3", "05.06.2026"}});
    const QString journalPdf = f.temp.path() + "journal.pdf";
    {
        // Each block ends the answer and the dialog before the file is read, so the next print
        // gets the previous handler back.
        PdfAnswer answer(journalPdf);
        CJournalDruck journal;
        // The dialog is never shown here; EntryCount is set by hand and gives the number of pages,
        // one per entry.
        journal.EntryCount = 3;
        journal.OnDrucken();
    }
    QStringList pages = pdfPages(journalPdf);
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages[1].contains("JN-2"));
    // The second page holds the second entry with its running number 2.
    QVERIFY(pages[1].contains("Laufende Nummer: 2"));
    QVERIFY(pages[2].contains("Seite 3 von 3"));
    QVERIFY(pages[0].contains("Korvalisto 2026"));

    const QString stockPdf = f.temp.path() + "stock.pdf";
    {
        PdfAnswer answer(stockPdf);
        // Shown, so that the dialog counts the weapons in stock itself: JN-1 and JN-3, two pages.
        CAktulleWaffenlDrucken stock;
        stock.show();
        clickListTool(&stock, controls::ListPrintCommand::Drucken);
    }
    pages = pdfPages(stockPdf);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[1].contains("JN-3"));
    // JN-3 keeps its running number 3 from the book, though it fills the second page.
    QVERIFY(pages[1].contains("Laufende Nummer: 3"));
    QVERIFY(pages[0].contains("Aktuelle Waffen aus Korvalisto 2026"));

    const QString periodPdf = f.temp.path() + "period.pdf";
    {
        PdfAnswer answer(periodPdf);
        CZeitraumWaffenlDrucken period;
        period.show();
        // Mode 2: JN-2 is the only entry given out, so one page.
        QTest::mouseClick(period.findChild<QCheckBox*>("id1107"), Qt::LeftButton);
        clickListTool(&period, controls::ListPrintCommand::Drucken);
    }
    pages = pdfPages(periodPdf);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].contains("JN-2"));
    // The title breaks into lines in its box, the book's name and the end date included.
    QVERIFY(QString(pages[0]).simplified().contains(
        "Ausgänge im Zeitraum von 01.01.2026 bis 15.12.2026 Waffen aus Korvalisto 2026"));
}

// QTEST_MAIN makes a main that creates the application object and runs every private slot in the
// order declared.
QTEST_MAIN(TestListPrints)
#include "test_list_prints.moc"
