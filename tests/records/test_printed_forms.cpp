// The printed receipts and letters on the recording device: where each element stands, in which font, with which
// texts; built-in layout and layout rows; the sender line's format; the address of each form.
#include "platform/gdi/CPainterDC.h"
#include "printing/PageRendererRegistry.h"
#include "records/CRecordPage.h"
#include "records/LetterPage.h"
#include "resources/StringTable.h"
#include "tests/records/PrintFixture.h"
#include "tests/records/SheetFixture.h"

#include <QImage>
#include <QtTest>

#include <memory>
#include <optional>
#include <vector>

using namespace printfixture;
using Run = gdi::CDC::TextRun;

namespace {

// Tests how the four printed forms (two receipts, two letters) are drawn on a recording device
// that keeps each text run with its position, clip rectangle and font. Each test builds a
// `FormsFixture` installation, writes entries through `SheetFixture` helpers, and may add layout
// rows for a form's table. It then draws with `drawForm` and finds runs by text or by column and
// height band. Layout rows and record values are written before drawing, because each drawing
// reads them from the installation. The sender and address strings below are the texts the dealer
// and letter data produce.
const QString kSenderAddress = QStringLiteral("Ute Hallmann,Lindenallee 4,54290 Trier");
const QString kSenderPermit = QStringLiteral("WBK-Händler 1/2001,12");
// Two lines joined by CRLF; `FormsFixture` gives it to the two letter rows as their default
// address, and a letter splits it into one run per line.
const QString kLetterAddress = QStringLiteral("Ordnungsamt\r\nWaffenrecht");

// An installation with the layout tables (empty), the dealer and letter texts for every form.
struct FormsFixture : SheetFixture {
    // The dealer is written as surname, first name, street, postcode, city, permit and number,
    // which give `kSenderAddress` and `kSenderPermit`. Texts rows 0 to 3 hold head, subject,
    // subject option, footnote, footnote option and default address, one row per form kind.
    // Options "0;" keep subject and footnote uncentred.
    FormsFixture() {
        makeLayout();
        writeDealer("Hallmann", "Ute", "Lindenallee 4", "54290", "Trier", "WBK-Händler 1/2001", "12");
        for (int row = 0; row < 4; ++row)
            writeTexts(row, "Kopf", "Betreff", "0;", "Fusszeile", "0;", row >= 2 ? kLetterAddress : QString());
        // Registers the sheet renderers so that `DrawFormPage` can draw every kind; this is done
        // after the data is written, before any test draws.
        records::RegisterSheetRenderers();
    }
};

// Draws one form into a fresh recording device and returns it, or null when `DrawFormPage` reports
// failure. With the defaults, the origin is 0,0 and the scale is 10 device units per millimetre,
// so 22 mm lands at x = 220.
std::unique_ptr<gdi::CRecordingDC> drawForm(int kind, int position, int originX = 0, int originY = 0,
                                            double scale = 10.0, int textFlags = 0) {
    auto dc = std::make_unique<gdi::CRecordingDC>(syntheticFont());
    printing::PageInputs inputs;
    inputs.Position = position;
    if (!printing::DrawFormPage(*dc, kind, inputs, originX, originY, scale, textFlags))
        return nullptr;
    return dc;
}

// The non-empty runs at x whose top lies in [top, bottom).
QList<Run> runsIn(const gdi::CRecordingDC& dc, int x, int top, int bottom) {
    QList<Run> runs;
    for (const Run& run : dc.texts()) {
        if (run.x == x && run.y >= top && run.y < bottom && !run.text.isEmpty())
            runs << run;
    }
    return runs;
}

QStringList textsOf(const QList<Run>& runs) {
    QStringList texts;
    for (const Run& run : runs)
        texts << run.text;
    return texts;
}

// Height of the run's clip below its own y, or -1 when the run has no clip rectangle.
int clipHeight(const Run& run) {
    return run.rect ? run.rect->bottom - run.y : -1;
}
// Width of the clip from the run's x, or -1 without a clip. Label clips come out 3 units wider
// than their column, as in 603 for 60 mm.
int clipWidth(const Run& run) {
    return run.rect ? run.rect->right - run.x : -1;
}

// Form labels are compared through the string table, so the ids in the data rows stand for
// whatever text those ids load.
QString str(int id) {
    return resources::LoadString(id);
}

// Checks a run: its text's position and font.
void expectAt(const gdi::CRecordingDC& dc, const QString& text, int x, int y, int height, int weight = 400,
              const QString& face = QStringLiteral("Times New Roman")) {
    // Finds the run with exactly this text; the checks below also fix the charset and pitch every
    // form font is built with.
    const std::optional<Run> run = runOf(dc, text);
    QVERIFY2(run, qPrintable(QStringLiteral("no run \"%1\"").arg(text)));
    QCOMPARE(QPoint(run->x, run->y), QPoint(x, y));
    QCOMPARE(run->font.lfHeight, height);
    QCOMPARE(run->font.lfWeight, weight);
    QCOMPARE(run->font.lfFaceName, face);
    QCOMPARE(run->font.lfCharSet, gdi::ANSI_CHARSET);
    QCOMPARE(run->font.lfPitchAndFamily, gdi::VARIABLE_PITCH);
}

} // namespace

// Qt test class whose data-driven slots are each paired with a _data slot that adds one row per
// form kind or per option.
class TestPrintedForms : public QObject {
    Q_OBJECT
private slots:
    void builtInLayout_data();
    void builtInLayout();
    void layoutRowsPlaceEveryElement_data();
    void layoutRowsPlaceEveryElement();
    void fontIsCarriedToElementsWithoutRow();
    void subjectAndFootnoteCentring_data();
    void subjectAndFootnoteCentring();
    void senderFormat_data();
    void senderFormat();
    void senderOfADealerWithoutFirstNameAndNumber();
    void remarkLinesOnlyWhenFilled_data();
    void remarkLinesOnlyWhenFilled();
    void longRemarksMoveWhatFollowsDown_data();
    void longRemarksMoveWhatFollowsDown();
    void snapshot();
    void lettersFallBackToTheDefaultAddress();
    void receiptAddressWithoutFirstNameAndPostcode();
    void missingEntryPrintsLabelsWithEmptyValues();
};

void TestPrintedForms::builtInLayout_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("addressLine");
    QTest::addColumn<int>("opening");
    QTest::addColumn<int>("sentence");
    QTest::addColumn<int>("closing");
    QTest::addColumn<int>("dateLabel");
    QTest::addColumn<int>("personTop");
    QTest::addColumn<int>("personLines");
    QTest::addColumn<int>("closingTop");
    QTest::addColumn<int>("closingHeight");
    QTest::addColumn<int>("valueColumn");
    // Columns after the address line are string ids and millimetre tops. The removal receipt and
    // the sale letter share a 10-line person block at 187 mm. The entry receipt and the purchase
    // letter have 8 lines from 193 mm.
    QTest::newRow("removal receipt") << 0 << "Herr" << 548 << 546 << 547 << 515 << 187 << 10 << 245 << 6 << 110;
    QTest::newRow("entry receipt") << 1 << "Frau" << 542 << 543 << 547 << 525 << 193 << 8 << 246 << 12 << 120;
    QTest::newRow("purchase letter") << 2 << "Ordnungsamt" << 550 << 543 << 547 << 525 << 193 << 8 << 245 << 12 << 120;
    QTest::newRow("sale letter") << 3 << "Ordnungsamt" << 549 << 551 << 552 << 515 << 187 << 10 << 245 << 6 << 120;
}

void TestPrintedForms::builtInLayout() {
    QFETCH(int, kind);
    QFETCH(QString, addressLine);
    QFETCH(int, opening);
    QFETCH(int, sentence);
    QFETCH(int, closing);
    QFETCH(int, dateLabel);
    QFETCH(int, personTop);
    QFETCH(int, personLines);
    QFETCH(int, closingTop);
    QFETCH(int, closingHeight);
    QFETCH(int, valueColumn);
    FormsFixture f;
    const int position = fullEntry();
    const QString today = SheetFixture::kTodayText;
    const auto dc = drawForm(kind, position);
    QVERIFY(dc);

    // The sender line in a 2.7 mm heavy face, everything else 4 mm normal, at scale 10 units per mm.
    expectAt(*dc, "Abs.: " + kSenderAddress + " " + kSenderPermit, 220, 450, -26, 900);
    // 40 units is a 4 mm clip, higher than the 2.6 mm font.
    QCOMPARE(clipHeight(*runOf(*dc, "Abs.: " + kSenderAddress + " " + kSenderPermit)), 40);
    expectAt(*dc, addressLine, 220, 490, -40);
    expectAt(*dc, today, 1480, 600, -40);
    expectAt(*dc, "Kopf", 1480, 200, -40);
    expectAt(*dc, "Betreff", 220, 900, -40);
    expectAt(*dc, "Fusszeile", 220, 2520, -40);
    expectAt(*dc, str(opening), 220, 1200, -40);
    QCOMPARE(clipHeight(*runOf(*dc, str(opening))), 60);
    expectAt(*dc, str(sentence), 220, 1780, -40);
    // Exactly one run may start at the closing top in column 220; its clip height in mm is the
    // row's closingHeight.
    const QList<Run> closingRuns = runsIn(*dc, 220, closingTop * 10, closingTop * 10 + 1);
    QCOMPARE(textsOf(closingRuns), QStringList{str(closing)});
    QCOMPARE(clipHeight(closingRuns[0]), closingHeight * 10);

    // Weapon lines from 129 mm in 5 mm steps, labels 60 mm wide, the values beside them.
    const QList<Run> weapon = runsIn(*dc, 220, 1290, 1780);
    QCOMPARE(textsOf(weapon), QStringList({str(1013), str(509), str(511), str(510), str(512), str(dateLabel)}));
    for (int i = 0; i < weapon.size(); ++i) {
        // Lines are 50 units (5 mm) apart, so the sixth label stands at 1290 + 250 = 1540.
        QCOMPARE(weapon[i].y, 1290 + 50 * i);
        QCOMPARE(clipHeight(weapon[i]), 60);
        // 60 mm labels at 10 units per mm plus the 3-unit margin give 603.
        QCOMPARE(clipWidth(weapon[i]), 603);
    }
    // Values stand at 820, that is 220 plus the 60 mm label column.
    const QList<Run> weaponValues = runsIn(*dc, 820, 1290, 1780);
    QCOMPARE(textsOf(weaponValues).mid(0, 5), QStringList({"Pistole", "P-30", "Berkel", "9 mm Luger", "WN-4711"}));
    // Which date value the sixth line shows depends on which date label the form uses.
    QCOMPARE(weaponValues[5].text, QString(dateLabel == 515 ? "15.04.2026" : "02.03.2026"));
    QCOMPARE(clipWidth(weaponValues[0]), valueColumn * 10 + 3);

    // Person lines from their own top.
    const QList<Run> person = runsIn(*dc, 220, personTop * 10, closingTop * 10);
    QCOMPARE(person.size(), personLines);
    QCOMPARE(person[0].text, str(513));
    QCOMPARE(person[0].y, personTop * 10);
    QCOMPARE(person.last().y, personTop * 10 + 50 * (personLines - 1));
    const QList<Run> personValues = runsIn(*dc, 820, personTop * 10, closingTop * 10);
    // The person in the value column depends on the block: the buyer on the 10-line forms, the
    // owner on the 8-line ones.
    QCOMPARE(personValues[0].text, QString(personLines == 10 ? "Quast" : "Lindqvist"));
    QCOMPARE(clipWidth(personValues[0]), valueColumn * 10 + 3);
    if (personLines == 10)
        QCOMPARE(textsOf(person).mid(2, 1), QStringList{str(529)});

    // Apart from the sender line at y 450, every run of the built-in layout uses the 4 mm font.
    for (const Run& run : dc->texts()) {
        if (run.y != 450)
            QCOMPARE(run.font.lfHeight, -40);
    }
}

void TestPrintedForms::layoutRowsPlaceEveryElement_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("valueColumn");
    // Every form gets a value column of 120 mm except kind 0, which gets 110 mm.
    for (const FormCase& form : kForms)
        QTest::newRow(qPrintable(form.table)) << form.kind << form.table << (form.kind == 0 ? 110 : 120);
}

void TestPrintedForms::layoutRowsPlaceEveryElement() {
    QFETCH(int, kind);
    QFETCH(QString, table);
    QFETCH(int, valueColumn);
    FormsFixture f;
    // Text, Pos_X, Pos_Y, Breite, Hoehe, Font, FontSize, FontEigenschaften.
    layoutRows(table,
               {{"Von: %s", "30", "40", "190", "5", "Face0", "-9", "700"},
                {"", "150", "25", "55", "20", "Face1", "-13", "400"},
                {"", "25", "55", "80", "30", "Face2", "-14", "400"},
                {"", "150", "65", "45", "8", "Face3", "-15", "400"},
                {"", "25", "95", "160", "20", "Face4", "-16", "700"},
                {"", "25", "255", "160", "30", "Face5", "-17", "400"},
                {"Eröffnung", "30", "125", "100", "7", "Face6", "-18", "400"},
                {"", "99", "135", "80", "4", "Face7", "-19", "400"},
                {"Satz", "35", "180", "110", "8", "Face8", "-20", "400"},
                {"", "99", "190", "55", "4", "Face9", "-21", "400"},
                {"Schluss", "40", "250", "100", "10", "Eine Schrift mit einem sehr langen Namen", "-22", "400"}});
    // The layout rows were written before the entry and the drawing, so this drawing reads them.
    const int position = fullEntry();
    // Origin 7, 5 at 2.5 units per mm: rows 0 to 5 add the origin in units, the texts 6, 8 and 10 add it in
    // whole millimetres first (7 / 2.5 = 2.8 gives 2 mm).
    const auto dc = drawForm(kind, position, 7, 5, 2.5);
    QVERIFY(dc);
    // Row 0 at 30, 40 mm: 30 * 2.5 + 7 = 82 and 40 * 2.5 + 5 = 105.
    expectAt(*dc, "Von: " + kSenderAddress, 82, 105, -7, 700, "Face0");
    // The 5 mm row height at 2.5 units per mm is 12.5, cut to 12.
    QCOMPARE(clipHeight(*runOf(*dc, "Von: " + kSenderAddress)), 12);
    expectAt(*dc, "Kopf", 382, 67, -10, 400, "Face1");
    // Row 2 (25, 55 mm) holds the address: 25 * 2.5 + 7 = 69.5 gives 69, and 55 * 2.5 + 5 = 142.5
    // gives 142.
    QVERIFY(runsIn(*dc, 69, 142, 143).size() == 1);
    QCOMPARE(runsIn(*dc, 69, 142, 143)[0].font.lfFaceName, QString("Face2"));
    QCOMPARE(runsIn(*dc, 69, 142, 143)[0].font.lfHeight, -11);
    const QString today = SheetFixture::kTodayText;
    // The date is checked only when a run with today's text was drawn.
    if (runOf(*dc, today))
        expectAt(*dc, today, 382, 167, -12, 400, "Face3");
    expectAt(*dc, "Betreff", 69, 242, -13, 700, "Face4");
    expectAt(*dc, "Fusszeile", 69, 642, -14, 400, "Face5");
    // Row 6 at 30, 125 mm plus the 2 mm origin shift: 32 * 2.5 = 80 and 127 * 2.5 = 317.5, cut to
    // 317.
    expectAt(*dc, "Eröffnung", 80, 317, -15, 400, "Face6");
    QCOMPARE(clipHeight(*runOf(*dc, "Eröffnung")), 17);
    // Row 7's own Pos_X is not used: the weapon lines start under the opening text, 4 mm apart.
    expectAt(*dc, str(1013), 80, 342, -15, 400, "Face7");
    expectAt(*dc, str(509), 80, 352, -15, 400, "Face7");
    expectAt(*dc, "Pistole", 280, 342, -15, 400, "Face7");
    QCOMPARE(clipHeight(*runOf(*dc, "Pistole")), 10);
    // With valueColumn 120, int(300) + 3 gives 303; with valueColumn 110, 275 + 3 gives 278.
    QCOMPARE(clipWidth(*runOf(*dc, "Pistole")), int(valueColumn * 2.5) + 3);
    // Row 8 at 35, 180 mm: 37 * 2.5 = 92.5 gives 92, and 182 * 2.5 = 455.
    expectAt(*dc, "Satz", 92, 455, -16, 400, "Face8");
    expectAt(*dc, str(513), 92, 480, -17, 400, "Face9");
    expectAt(*dc, str(514), 92, 490, -17, 400, "Face9");
    // Only one value stands beside the first person label, in the column at 230.
    QCOMPARE(runsIn(*dc, 230, 480, 481).size(), 1);
    // The face name is cut at 31 characters.
    expectAt(*dc, "Schluss", 105, 630, -18, 400, QString("Eine Schrift mit einem sehr langen Namen").left(31));
    // The 10 mm row height gives 25 units at this scale.
    QCOMPARE(clipHeight(*runOf(*dc, "Schluss")), 25);
}

void TestPrintedForms::fontIsCarriedToElementsWithoutRow() {
    FormsFixture f;
    // Only rows 0 and 1: every later row is missing.
    layoutRows("Austragung", {{"Abs.: %s %s", "22", "45", "120", "4", "Arial", "-9", "700"},
                              {"", "148", "20", "60", "29", "Verdana", "-18", "400"}});
    const int position = fullEntry();
    // With no row 2 onward, each later element takes its position from the built-in layout but its
    // font from what was last set.
    const auto dc = drawForm(printing::RemovalReceipt, position);
    QVERIFY(dc);
    // The -9 of row 0 comes out as -30 at 10 units per mm, in the row's weight and face.
    expectAt(*dc, "Abs.: " + kSenderAddress + " " + kSenderPermit, 220, 450, -30, 700, "Arial");
    // The address has its own size and weight but keeps the face; the date, drawn before the head, keeps the
    // address's font.
    expectAt(*dc, "Herr", 220, 490, -40, 400, "Arial");
    const QString today = SheetFixture::kTodayText;
    if (runOf(*dc, today))
        expectAt(*dc, today, 1480, 600, -40, 400, "Arial");
    // From the head on, every element is 6 mm high in the head's face.
    expectAt(*dc, "Kopf", 1480, 200, -60, 400, "Verdana");
    for (const QString& text : {QString("Betreff"), QString("Fusszeile"), str(548), str(1013), QString("Pistole"),
                                str(546), str(513), QString("Quast"), str(547)}) {
        const std::optional<Run> run = runOf(*dc, text);
        QVERIFY2(run, qPrintable(text));
        // -60 is the 6 mm height; the head's own -18 is not the size these elements get.
        QCOMPARE(run->font.lfHeight, -60);
        QCOMPARE(run->font.lfFaceName, QString("Verdana"));
    }
    // A found row 6 moves the opening text and the weapon lines; a found row 7 does not move them.
    layoutRows("Eintragung", {{"Abs.: %s %s", "22", "45", "120", "4", "Arial", "-9", "700"},
                              {"", "148", "20", "60", "29", "Arial", "-12", "400"},
                              {"", "22", "49", "90", "39", "Arial", "-12", "400"},
                              {"", "148", "60", "50", "9", "Arial", "-12", "400"},
                              {"", "22", "90", "166", "30", "Arial", "-12", "400"},
                              {"", "22", "252", "166", "35", "Arial", "-12", "400"},
                              {"Die Schusswaffe:", "50", "120", "90", "6", "Arial", "-12", "400"},
                              {"", "80", "129", "60", "5", "Arial", "-12", "400"}});
    const auto moved = drawForm(printing::EntryReceipt, position);
    QVERIFY(moved);
    // Row 6 at 50, 120 mm puts the opening text at 500, 1200. The weapon lines follow it in that
    // column.
    QCOMPARE(textsOf(runsIn(*moved, 500, 1200, 1201)), QStringList{"Die Schusswaffe:"});
    const QList<Run> weapon = runsIn(*moved, 500, 1290, 1780);
    QCOMPARE(weapon.size(), 6);
    // The second weapon line is still 50 units below the first at 1290. Its clip takes the 5 mm
    // height of row 7.
    QCOMPARE(weapon[1].y, 1340);
    QCOMPARE(clipHeight(weapon[1]), 50);
}

void TestPrintedForms::subjectAndFootnoteCentring_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("centred");
    QTest::newRow("1;") << "1;" << true;
    // The tests treat as centred only an option that starts, after leading blanks, with exactly
    // "1;". A digit without the semicolon, other numbers and an empty option do not count.
    QTest::newRow("blank 1;") << " 1;" << true;
    QTest::newRow("1;0;") << "1;0;" << true;
    QTest::newRow("1 without ;") << "1" << false;
    QTest::newRow("0;") << "0;" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("2;") << "2;" << false;
    QTest::newRow("10;") << "10;" << false;
    QTest::newRow("-1;") << "-1;" << false;
}

void TestPrintedForms::subjectAndFootnoteCentring() {
    QFETCH(QString, option);
    QFETCH(bool, centred);
    QCOMPARE(records::LetterPage::IsCentred(option), centred);
    FormsFixture f;
    // Texts row 1 is the entry receipt, row 2 the purchase letter. The letter keeps its footnote
    // option at "0;" to show that footnote centring is read per form.
    writeTexts(1, "", "Betreff", option, "Fuss", option, "");
    writeTexts(2, "", "Betreff", option, "Fuss", "0;", "");
    const int position = fullEntry();
    // Box 220 + 1660 units: a centred line of width s stands at (220 + 1875 - s) / 2 + 2.
    const auto entry = drawForm(printing::EntryReceipt, position);
    // A subject width of 71 units gives (2095 - 71) / 2 + 2 = 1014; an uncentred subject stays at
    // the box's left edge.
    QCOMPARE(runOf(*entry, "Betreff")->x, centred ? 1014 : 220);
    QCOMPARE(runOf(*entry, "Fuss")->x, centred ? 1029 : 220);
    const auto letter = drawForm(printing::PurchaseLetter, position);
    QCOMPARE(runOf(*letter, "Betreff")->x, centred ? 1014 : 220);
    // The letter's footnote option is "0;", so its footnote stays at 220 whatever the subject
    // option is.
    QCOMPARE(runOf(*letter, "Fuss")->x, 220);
}

void TestPrintedForms::senderFormat_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("line");
    const QString a = kSenderAddress;
    const QString p = kSenderPermit;
    QTest::newRow("two %s") << "Abs.: %s %s"
                            << "Abs.: " + a + " " + p;
    QTest::newRow("single %s") << "%s" << a;
    QTest::newRow("no %s") << "Absender Waffenhandel"
                           << "Absender Waffenhandel";
    QTest::newRow("%%") << "100%% Abs.: %s"
                        << "100% Abs.: " + a;
    // Only plain %s is filled, the first with the address and the second with the permit. %%
    // becomes %, while other % sequences and a third %s stay as written.
    QTest::newRow("%d %n kept") << "%d %n %x %5s: %s / %s %s"
                                << "%d %n %x %5s: " + a + " / " + p + " %s";
    QTest::newRow("trailing %") << "%s %" << a + " %";
}

void TestPrintedForms::senderFormat() {
    QFETCH(QString, format);
    QFETCH(QString, line);
    QCOMPARE(records::LetterPage::FillSenderFormat(format, kSenderAddress, kSenderPermit), line);
    FormsFixture f;
    // The format reaches the drawn page through row 0 of the sale letter's layout table. The -8
    // size is drawn as -26.
    layoutRows("Behörde_Verkauf", {{format, "22", "45", "120", "4", "Times New Roman", "-8", "900"}});
    const auto dc = drawForm(printing::SaleLetter, fullEntry());
    expectAt(*dc, line, 220, 450, -26, 900);
}

void TestPrintedForms::senderOfADealerWithoutFirstNameAndNumber() {
    FormsFixture f;
    writeDealer("Hallmann", "", "Lindenallee 4", "", "Trier", "WBK-Händler 1/2001", "");
    const auto dc = drawForm(printing::EntryReceipt, fullEntry());
    // An empty first name and postcode drop out of the address together with their separators, and
    // an empty number drops the comma that would join it to the permit.
    expectAt(*dc, "Abs.: Hallmann,Lindenallee 4,Trier WBK-Händler 1/2001", 220, 450, -26, 900);
}

void TestPrintedForms::remarkLinesOnlyWhenFilled_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("personTop");
    QTest::addColumn<int>("personLines");
    QTest::newRow("removal receipt") << 0 << 187 << 10;
    QTest::newRow("entry receipt") << 1 << 193 << 8;
    QTest::newRow("purchase letter") << 2 << 193 << 8;
    QTest::newRow("sale letter") << 3 << 187 << 10;
}

void TestPrintedForms::remarkLinesOnlyWhenFilled() {
    QFETCH(int, kind);
    QFETCH(int, personTop);
    QFETCH(int, personLines);
    FormsFixture f;
    // The second argument asks for an entry with remarks; the first entry has none.
    const int plain = fullEntry("A-1");
    const int remarked = fullEntry("A-2", true);
    const auto without = drawForm(kind, plain);
    QCOMPARE(runsIn(*without, 220, 1290, 1780).size(), 6);
    QCOMPARE(runsIn(*without, 220, personTop * 10, 2450).size(), personLines);
    // The remark label appears nowhere on the page when the remarks are empty.
    QVERIFY(!textsOf(runsIn(*without, 220, 0, 3000)).contains(str(520)));

    const auto with = drawForm(kind, remarked);
    const QList<Run> weapon = runsIn(*with, 220, 1290, 1780);
    QCOMPARE(weapon.size(), 7);
    QCOMPARE(weapon.last().text, str(520));
    // The weapon remark takes the seventh line, 1290 + 300 = 1590, with a 15 mm clip. Its value
    // starts on the same y.
    QCOMPARE(weapon.last().y, 1290 + 6 * 50);
    QCOMPARE(clipHeight(weapon.last()), 150);
    QCOMPARE(runOf(*with, "Zielfernrohr")->y, 1290 + 6 * 50);
    const QList<Run> person = runsIn(*with, 220, personTop * 10, 2450);
    QCOMPARE(person.size(), personLines + 1);
    QCOMPARE(person.last().text, str(520));
    QCOMPARE(clipHeight(person.last()), 150);
    // Each block shows only its own remark: the buyer's on the 10-line forms, the owner's on the
    // 8-line ones.
    QVERIFY(runOf(*with, personLines == 10 ? "Sportschütze" : "Erbschaft"));
    QVERIFY(!runOf(*with, personLines == 10 ? "Erbschaft" : "Sportschütze"));
}

void TestPrintedForms::longRemarksMoveWhatFollowsDown_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("closingText");
    QTest::newRow("removal receipt") << 0 << 547;
    QTest::newRow("entry receipt") << 1 << 547;
    QTest::newRow("purchase letter") << 2 << 547;
    QTest::newRow("sale letter") << 3 << 552;
}

// A remark of more lines than its box prints whole, and what stands below it moves down: no two texts of
// the page are printed across each other.
void TestPrintedForms::longRemarksMoveWhatFollowsDown() {
    QFETCH(int, kind);
    QFETCH(int, closingText);
    FormsFixture f;
    const int position = fullEntry("L-1");
    QStringList weaponLines, personLines;
    // 22 lines per remark are far more than the 15 mm remark box holds at 5 mm steps.
    for (int i = 1; i <= 22; ++i) {
        weaponLines << QStringLiteral("Waffe %1").arg(i);
        personLines << QStringLiteral("Person %1").arg(i);
    }
    CWaffenDaten row = SheetFixture::row(position);
    row.setValue(CWaffenDaten::WaffeBemerkung, weaponLines.join("\r\n"));
    row.setValue(CWaffenDaten::VorbesitzerBemerkung, personLines.join("\r\n"));
    row.setValue(CWaffenDaten::AustragungBemerkung, personLines.join("\r\n"));
    // The person remark is written to both the owner and buyer fields, so whichever block the form
    // prints receives the long text.
    row.Write(CurrentBookPath, position, 1, 1, 1, 0, 0);
    // The kind's own text flags are passed here; the other tests draw with flags 0.
    const auto dc = drawForm(kind, position, 0, 0, 10.0, printing::TextFlagsOf(kind));

    // Every line of both remarks is drawn inside its clip.
    for (const QStringList* lines : {&weaponLines, &personLines}) {
        for (const QString& line : *lines) {
            const std::optional<Run> run = runOf(*dc, line);
            QVERIFY2(run, qPrintable(line));
            QVERIFY2(clipHeight(*run) >= 10, qPrintable(line));
        }
    }
    // The sentence stands below the weapon remark, the closing text below the person remark, the footnote
    // below the closing text.
    const int weaponEnd = runOf(*dc, weaponLines.last())->y + 10;
    const int personStart = runOf(*dc, personLines.first())->y;
    const int personEnd = runOf(*dc, personLines.last())->y + 10;
    QVERIFY(personStart >= weaponEnd);
    std::optional<Run> closing, foot;
    for (const Run& run : dc->texts()) {
        // The closing text may be split over several runs, so its first run is found as a trimmed
        // prefix of the string that lies at or below the person block's start.
        if (!closing && !run.text.isEmpty() && str(closingText).startsWith(run.text.trimmed()) && run.y >= personStart)
            closing = run;
        if (run.text == QStringLiteral("Fusszeile"))
            foot = run;
    }
    QVERIFY(closing && foot);
    QVERIFY2(closing->y >= personEnd, qPrintable(QStringLiteral("%1 < %2").arg(closing->y).arg(personEnd)));
    QVERIFY(foot->y > closing->y);
    // The label lines of the person block come after the sentence, which moved with them.
    for (const Run& run : dc->texts()) {
        // A person label must lie either above the weapon lines or below the end of the weapon
        // remark, never inside the pushed-down region.
        if (run.text == str(513))
            QVERIFY(run.y >= weaponEnd || run.y < 1290);
    }
}

// The sale letter with a wrapping remark, drawn on a page picture by the real painter, saved for a look
// (KORVALISTO_SNAPSHOT_DIR keeps it).
void TestPrintedForms::snapshot() {
    FormsFixture f;
    // Without the environment variable the picture goes to the fixture's temporary folder.
    const QString folder = qEnvironmentVariable("KORVALISTO_SNAPSHOT_DIR", f.temp.path());
    const int position = fullEntry("Z-1");
    CWaffenDaten row = SheetFixture::row(position);
    row.setValue(CWaffenDaten::WaffeBemerkung, "Mit Zielfernrohr der Firma Zeiss, Montage und Schienen, "
                                               "Koffer und zwei Magazine; Abzug überarbeitet.");
    row.setValue(CWaffenDaten::AustragungBemerkung, "Erwerb für das sportliche Schießen, Bescheinigung des Vereins "
                                                    "liegt vor.\r\nAbholung durch den Erwerber persönlich.");
    row.Write(CurrentBookPath, position, 1, 0, 1, 0, 0);
    const double scale = 4.0; // device units per millimetre
    // A page of 210 x 297 mm at 4 units per mm is 840 x 1188 pixels.
    QImage page(int(210 * scale), int(297 * scale), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The painter device lives only inside this block, so it is destroyed before the picture
        // is saved.
        gdi::CPainterDC dc(&page);
        printing::PageInputs inputs;
        inputs.Position = position;
        QVERIFY(printing::DrawFormPage(dc, printing::SaleLetter, inputs, 0, 0, scale,
                                       printing::TextFlagsOf(printing::SaleLetter)));
    }
    QVERIFY(page.save(folder + "/verkauf_brief.png"));
}

void TestPrintedForms::lettersFallBackToTheDefaultAddress() {
    using F = CWaffenDaten;
    FormsFixture f;
    const int position = fullEntry();
    // No address of its own: the letter goes to the form's default address, which is not stored.
    auto purchase = drawForm(printing::PurchaseLetter, position);
    // The default address from texts row 2 is split at CRLF. The second line stands at 500, 10
    // units below the first.
    QCOMPARE(textsOf(runsIn(*purchase, 220, 490, 880)), QStringList({"Ordnungsamt", "Waffenrecht"}));
    QCOMPARE(runsIn(*purchase, 220, 490, 880)[1].y, 500);
    // Drawing with the default leaves Temp2 empty, so the default is not written back to the
    // entry.
    QCOMPARE(SheetFixture::row(position).value(F::Temp2), QString());
    // Without a default either, the address stays empty.
    writeTexts(2, "Kopf", "Betreff", "0;", "Fusszeile", "0;", "");
    purchase = drawForm(printing::PurchaseLetter, position);
    QVERIFY(runsIn(*purchase, 220, 490, 880).isEmpty());

    // An address of its own wins over the default; each letter reads its own.
    CWaffenDaten row = SheetFixture::row(position);
    row.setValue(F::Temp1, "Kreisverwaltung\r\nAbteilung 3\r\n66111 Saarbrücken");
    row.setValue(F::Temp2, "Landratsamt\r\n54290 Trier");
    // The sale letter reads Temp1 and the purchase letter reads Temp2, as the two drawings below
    // show.
    row.Write(CurrentBookPath, position, 0, 0, 0, 1, 1);
    const auto sale = drawForm(printing::SaleLetter, position);
    QCOMPARE(textsOf(runsIn(*sale, 220, 490, 880)),
             QStringList({"Kreisverwaltung", "Abteilung 3", "66111 Saarbrücken"}));
    purchase = drawForm(printing::PurchaseLetter, position);
    QCOMPARE(textsOf(runsIn(*purchase, 220, 490, 880)), QStringList({"Landratsamt", "54290 Trier"}));
}

void TestPrintedForms::receiptAddressWithoutFirstNameAndPostcode() {
    using F = CWaffenDaten;
    FormsFixture f;
    const int position = fullEntry();
    const auto entry = drawForm(printing::EntryReceipt, position);
    const QList<Run> owner = runsIn(*entry, 220, 490, 880);
    QCOMPARE(textsOf(owner), QStringList({"Frau", "Maren Lindqvist", "Moselweg 3", "54290 Trier"}));
    // The name at 500 is followed by an empty line at 510, so the street stands at 520 and the
    // town at 540.
    QCOMPARE(owner[2].y, 520); // after an empty line
    QCOMPARE(owner[3].y, 540);

    CWaffenDaten row = SheetFixture::row(position);
    row.setValue(F::AustragungVorname, "");
    row.setValue(F::AustragungPlz, "");
    row.Write(CurrentBookPath, position, 0, 0, 1, 0, 0);
    const auto removal = drawForm(printing::RemovalReceipt, position);
    const QList<Run> buyer = runsIn(*removal, 220, 490, 880);
    // With no first name, the name line holds only the surname. With no postcode, only the city is
    // printed, still at 540.
    QCOMPARE(textsOf(buyer), QStringList({"Herr", "Quast", "Am Markt 9", "Saarbrücken"}));
    QCOMPARE(buyer[3].y, 540);
}

void TestPrintedForms::missingEntryPrintsLabelsWithEmptyValues() {
    FormsFixture f;
    // An entry in stock has no removal data: the removal receipt prints its labels with empty values.
    const int position = SheetFixture::stockEntry("S-1");
    const auto dc = drawForm(printing::RemovalReceipt, position);
    // The removal receipt's 10 person labels start at 187 mm; no value stands beside them and no
    // address is drawn.
    QCOMPARE(runsIn(*dc, 220, 1870, 2450).size(), 10);
    QVERIFY(runsIn(*dc, 820, 1870, 2450).isEmpty());
    QVERIFY(runsIn(*dc, 220, 490, 880).isEmpty());
    // The page is drawn with the dealer data missing too.
    CEigentuemerDaten::WriteEigentuemer(eigentumPath(), {}, 0);
    const auto empty = drawForm(printing::RemovalReceipt, position);
    // Empty fields still leave the commas and the space of the sender line.
    expectAt(*empty, "Abs.: ,, ", 220, 450, -26, 900);
}

QTEST_MAIN(TestPrintedForms)
#include "test_printed_forms.moc"
