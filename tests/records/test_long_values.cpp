// Long values on the printed pages: every character of every value is drawn inside the sheet and inside its
// box, no two texts are drawn over each other, on the recording device at printer resolution and at the
// preview's 100 %, for each list print and each receipt and letter; and the PDF a book prints to holds every
// value whole. A book of many entries (KORVALISTO_LONG_BOOK entries, 12 unless set) goes through the same
// checks on paper.
#include "platform/gdi/CPainterDC.h"
#include "platform/gdi/CRecordingDC.h"
#include "printing/CJournalDruck.h"
#include "printing/LetterFit.h"
#include "printing/ListBooks.h"
#include "printing/ListPrint.h"
#include "printing/PagePrinter.h"
#include "printing/PageRendererRegistry.h"
#include "printing/PreviewKind.h"
#include "printing/PrintTarget.h"
#include "records/SheetRenderers.h"
#include "resources/StringTable.h"
#include "tests/records/PrintFixture.h"
#include "tests/records/SheetFixture.h"
#include "tests/support/Waits.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace printfixture;
using Run = gdi::CDC::TextRun;
using F = CWaffenDaten;

namespace {

const double kPrinterScale = 600 / 25.4;

// A text of German words `length` characters long, so that it breaks between words as real values do.
QString words(int length, int seed = 0) {
    static const QStringList pool = {
        "Schalldämpferaufnahme", "mit", "Zielfernrohrmontage", "und",          "Wechselsystem", "Kaliber",
        "Sonderanfertigung",     "für", "Sportschützen",       "Vorderschaft", "Nussbaum",      "graviert"};
    QString text;
    for (int i = seed; text.size() < length; ++i)
        text += pool[i % pool.size()] + u' ';
    return text.left(length).trimmed().leftJustified(length, u'x');
}

// The nine lines "Kopfzeile generieren" makes of a dealer with every value filled.
const QString kHead = QStringLiteral(
    "Ute Hallmann\r\nBüchsenmachermeisterin\r\nWaffenfachgeschäft Hallmann & Söhne GmbH\r\nLindenallee 4\r\n"
    "54290 Trier\r\nTel. 0651 123456-0\r\nFax 0651 123456-99\r\nwww.waffen-hallmann-trier.example\r\n"
    "verkauf@waffen-hallmann-trier.example");

// The text of one sheet: the runs, and the sheet's size in device units.
struct Sheet {
    std::unique_ptr<gdi::CRecordingDC> dc;
    double scale = 1;
};

// Every sheet of one page of the form.
std::vector<Sheet> drawSheets(int kind, printing::PageInputs inputs, double scale, int dotsPerInch) {
    std::vector<Sheet> sheets;
    bool more = true;
    for (int sheet = 0; more && sheet < 8; ++sheet) {
        Sheet drawn{std::make_unique<gdi::CRecordingDC>(dotsPerInch), scale};
        inputs.Sheet = sheet;
        more = false;
        if (!printing::DrawFormPage(*drawn.dc, kind, inputs, 0, 0, scale, printing::TextFlagsOf(kind), &more))
            break;
        sheets.push_back(std::move(drawn));
    }
    return sheets;
}

// Where a run's letters are: from its reference point to the end of its last character that is not a blank
// (a blank that ends a broken line shows nothing), one line high.
gdi::RECT inkOf(const Run& run) {
    int width = run.width();
    for (qsizetype i = run.text.size() - 1; i >= 0 && run.text[i] == u' '; --i)
        width -= run.advances[size_t(i)];
    return {run.x, run.y, run.x + width, run.y + run.metrics.tmHeight};
}

// What is wrong on the sheet: letters outside the sheet or cut by their box, texts drawn over each other.
QStringList faultsOf(const Sheet& sheet) {
    QStringList faults;
    const int right = int(210 * sheet.scale);
    const int bottom = int(297 * sheet.scale);
    std::vector<std::pair<gdi::RECT, QString>> inks;
    for (const Run& run : sheet.dc->texts()) {
        if (run.text.trimmed().isEmpty())
            continue;
        const gdi::RECT ink = inkOf(run);
        if (ink.left < 0 || ink.top < 0 || ink.right > right || ink.bottom > bottom)
            faults << QStringLiteral("off the sheet: ") + run.text;
        if (const std::optional<gdi::RECT> clip = run.effectiveClip()) {
            if (ink.left < clip->left || ink.top < clip->top || ink.right > clip->right || ink.bottom > clip->bottom)
                faults << QStringLiteral("cut by its box %1,%2,%3,%4 at %5,%6,%7,%8: ")
                                  .arg(clip->left)
                                  .arg(clip->top)
                                  .arg(clip->right)
                                  .arg(clip->bottom)
                                  .arg(ink.left)
                                  .arg(ink.top)
                                  .arg(ink.right)
                                  .arg(ink.bottom) +
                              run.text;
        }
        for (const auto& [other, text] : inks) {
            if (ink.left < other.right && other.left < ink.right && ink.top < other.bottom && other.top < ink.bottom)
                faults << QStringLiteral("over each other: \"%1\" and \"%2\"").arg(text, run.text);
        }
        inks.emplace_back(ink, run.text);
    }
    return faults;
}

// Whether `value` is drawn whole: as the runs of consecutive lines of one box, in order.
bool drawnWhole(const std::vector<Sheet>& sheets, const QString& value) {
    const QString wanted = QString(value).remove(u'\r').remove(u'\n');
    for (const Sheet& sheet : sheets) {
        const std::vector<Run>& runs = sheet.dc->texts();
        for (size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].text.isEmpty() || !wanted.startsWith(runs[i].text))
                continue;
            QString joined;
            for (size_t j = i; j < runs.size() && joined.size() < wanted.size(); ++j)
                joined += runs[j].text;
            if (joined == wanted)
                return true;
        }
    }
    return false;
}

QString withoutBlanks(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Whether the sheet has a run that reads `text`.
bool hasRun(const Sheet& sheet, const QString& text) {
    return runOf(*sheet.dc, text).has_value();
}

// What is missing on the sheets of one page for a loose sheet to be put back: "Blatt n von m" on each sheet of
// a page of more than one, and on each further sheet the entry's running number and Waffennummer (whole).
QStringList unplacedSheets(const std::vector<Sheet>& sheets, int runningNumber, const QString& waffennummer) {
    QStringList faults;
    const int count = int(sheets.size());
    for (int s = 0; s < count && count > 1; ++s) {
        const Sheet& sheet = sheets[size_t(s)];
        const QString label = QStringLiteral("Blatt %1 von %2").arg(s + 1).arg(count);
        if (!hasRun(sheet, label))
            faults << QStringLiteral("sheet %1 without \"%2\"").arg(s + 1).arg(label);
        if (s == 0)
            continue;
        if (!hasRun(sheet, QStringLiteral("Laufende Nummer:")) || !hasRun(sheet, QString::number(runningNumber)))
            faults << QStringLiteral("sheet %1 without its running number %2").arg(s + 1).arg(runningNumber);
        // The value's lines follow each other (blanks at the breaks aside).
        bool named = false;
        const std::vector<Run>& runs = sheet.dc->texts();
        const QString wanted = withoutBlanks(waffennummer);
        for (size_t i = 0; i < runs.size() && !named; ++i) {
            QString joined;
            for (size_t j = i; j < runs.size() && joined.size() < wanted.size(); ++j)
                joined += withoutBlanks(runs[j].text);
            named = joined == wanted;
        }
        if (!named)
            faults << QStringLiteral("sheet %1 without the Waffennummer").arg(s + 1);
    }
    return faults;
}

// The opening text, the sentence and the closing text of each form, by kind.
struct FixedTexts {
    QString opening, sentence, closing;
};
FixedTexts fixedTextsOf(int kind) {
    const int opening[] = {548, 542, 550, 549};
    const int sentence[] = {546, 543, 543, 551};
    const int closing[] = {547, 547, 547, 552};
    return {resources::LoadString(opening[kind]), resources::LoadString(sentence[kind]),
            resources::LoadString(closing[kind])};
}

// Where a letter's blocks came apart at a sheet's end: a text that leads into a block (the opening text, the
// sentence) as the last line of a sheet, its block on the next; or the closing text alone on a further sheet,
// below the lines that name the entry. The footnote (drawn after the closing text) and "Blatt n von m" are no
// part of the letter's flow.
QStringList blocksApart(const std::vector<Sheet>& sheets, const FixedTexts& texts, int runningNumber,
                        const QString& waffennummer) {
    QStringList faults;
    const QStringList entryLines = {resources::LoadString(1), QString::number(runningNumber),
                                    resources::LoadString(512), waffennummer};
    for (size_t s = 0; s < sheets.size(); ++s) {
        std::vector<Run> flow;
        size_t i = 0;
        const std::vector<Run>& runs = sheets[s].dc->texts();
        // A further sheet begins with the lines that name the entry.
        while (s > 0 && i < runs.size() &&
               (runs[i].text.trimmed().isEmpty() || runs[i].text.startsWith(QStringLiteral("Blatt ")) ||
                entryLines.contains(runs[i].text.trimmed()) || waffennummer.contains(runs[i].text.trimmed())))
            ++i;
        for (; i < runs.size(); ++i) {
            const QString text = runs[i].text.trimmed();
            if (text.isEmpty() || text.startsWith(QStringLiteral("Blatt ")))
                continue;
            flow.push_back(runs[i]);
            if (text == texts.closing)
                break;
        }
        if (flow.empty())
            continue;
        if (s > 0 && flow.size() == 1 && flow.front().text.trimmed() == texts.closing)
            faults << QStringLiteral("sheet %1: \"%2\" alone").arg(s + 1).arg(texts.closing);
        if (s + 1 < sheets.size()) {
            const auto last =
                std::max_element(flow.begin(), flow.end(), [](const Run& a, const Run& b) { return a.y < b.y; });
            const QString text = last->text.trimmed();
            for (const QString& leadIn : {texts.opening, texts.sentence}) {
                if (text.size() > 3 && leadIn.contains(text))
                    faults << QStringLiteral("sheet %1 ends with \"%2\"").arg(s + 1).arg(text);
            }
        }
    }
    return faults;
}

// The text pdftotext extracts from each page of a PDF file.
QStringList pdfPages(const QString& path) {
    QProcess process;
    process.start("pdftotext", {"-raw", path, "-"});
    if (!process.waitForFinished(testwait::kHangGuardMs))
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// An installation whose texts are as long as they come: a book with a long name, the dealer's full data with
// the licence in the sender line, a head of nine lines, long subjects, a 761-character footnote, and a layout
// table "Journal" with a stored 200-character footer.
struct LongFixture : SheetFixture {
    QString footer = words(200, 3);
    QString footnote = words(761, 5);
    LongFixture() {
        makeLayout();
        writeDealer("Hallmann-Oberreuther", "Ute-Charlotte", "Lindenallee 4 (Hinterhaus, Eingang Hofseite)", "54290",
                    "Trier-Innenstadt", "Waffenhandelserlaubnis Nr. 32.1-2019-0042 der Stadt Trier", "Blatt 12");
        for (int row = 0; row < 4; ++row)
            writeTexts(row, kHead, words(255, row), "0;", footnote, "1;", words(200, row + 7));
        QList<QStringList> journal;
        const QList<QStringList> builtIn = {
            {"", "22", "25", "120", "19", "Times New Roman", "-18", "900"},
            {"", "22", "35", "120", "6", "Times New Roman", "-8", "900"},
            {"Waffe", "22", "45", "120", "6", "Times New Roman", "-12", "400"},
            {"", "0", "55", "0", "5", "Times New Roman", "0", "0"},
            {"Vorbesitzer", "22", "105", "120", "6", "Times New Roman", "-12", "400"},
            {"", "0", "115", "0", "5", "Times New Roman", "0", "0"},
            {QString::fromUtf8("Käufer"), "22", "175", "120", "6", "Times New Roman", "-12", "400"},
            {"", "0", "185", "0", "5", "Times New Roman", "0", "0"},
            {footer, "22", "272", "120", "6", "Times New Roman", "-12", "400"}};
        layoutRows(QStringLiteral("Journal"), builtIn);
        printing::RegisterListRenderers();
        records::RegisterSheetRenderers();
        CurrentBookName = QStringLiteral("Korvalisto 2026 Hauptgeschäft Trier-Innenstadt und Zweigstelle Konz");
        JournalBookPath = StockBookPath = PeriodBookPath = CurrentBookPath;
        JournalBookName = StockBookName = PeriodBookName = CurrentBookName;
    }

    // An entry in stock or given out with a 255-character value in each block (`seed` picks which) and long
    // remarks; returns the long values: the weapon's, the previous owner's, the buyer's (empty when the buyer
    // block is the one an entry in stock clears) and the three remarks.
    QStringList longEntry(int seed, bool givenOut, bool longRemarks = true) const {
        const QList<F::Field> weapon = {F::Modellbezeichnung, F::Waffenhersteller, F::Waffennummer, F::Waffenart,
                                        F::Waffenkaliber};
        const QList<F::Field> owner = {F::VorbesitzerName,    F::VorbesitzerVorname, F::VorbesitzerStrasse,
                                       F::VorbesitzerOrt,     F::VorbesitzerWbk,     F::VorbesitzerLfdNummer,
                                       F::VorbesitzerBehoerde};
        const QList<F::Field> buyer = {F::AustragungName,     F::AustragungVorname, F::AustragungStrasse,
                                       F::AustragungOrt,      F::AustragungWbk,     F::AustragungLfdNummer,
                                       F::AustragungBehoerde, F::AustragungPlz};
        const int position = fullEntry(QStringLiteral("WN-%1").arg(seed), true);
        F e;
        e.Read(CurrentBookPath, position);
        const QList<F::Field> fields = {weapon[seed % weapon.size()], owner[seed % owner.size()],
                                        buyer[seed % buyer.size()],   F::WaffeBemerkung,
                                        F::VorbesitzerBemerkung,      F::AustragungBemerkung};
        QStringList values;
        for (F::Field field : fields) {
            const bool remark =
                field == F::WaffeBemerkung || field == F::VorbesitzerBemerkung || field == F::AustragungBemerkung;
            const QString value = remark && !longRemarks ? e.value(field) : words(255, seed + int(field));
            e.setValue(field, value);
            values << value;
        }
        e.setValue(F::Temp1, words(120, seed));
        e.setValue(F::Temp2, words(120, seed + 1));
        if (!givenOut) {
            e.setValue(F::Ausgangsdatum, QString());
            e.setValue(F::AustragungName, QString());
            if (fields[2] == F::AustragungName)
                values[2].clear();
        }
        e.Write(CurrentBookPath, position, 1, 1, 1, 1, 1);
        return values;
    }

    // An entry with every field at its limit: each value as long as its column holds. Returns its position.
    static int entryAtLimits() {
        const int position = CWaffenDaten::AppendNew(CurrentBookPath);
        F e;
        for (int field = 0; field < F::FieldCount; ++field)
            e.setValue(F::Field(field), words(F::FieldSize(F::Field(field)), field));
        e.Write(CurrentBookPath, position, 1, 1, 1, 1, 1);
        return position;
    }

    // Every text the receipt or letter of `kind` prints for the entry at `position`: the sender line, the head,
    // the address, the subject, the fixed texts, each value of the weapon and the person, and the footnote.
    QStringList printedTexts(int kind, int position) const {
        F e;
        e.Read(CurrentBookPath, position);
        const bool buyer = kind == printing::RemovalReceipt || kind == printing::SaleLetter;
        const bool letter = kind == printing::PurchaseLetter || kind == printing::SaleLetter;
        auto joined = [](const QString& first, const QString& second) {
            return first.isEmpty() ? second : first + u' ' + second;
        };
        QStringList texts = {
            QStringLiteral("Abs.: Ute-Charlotte Hallmann-Oberreuther,Lindenallee 4 (Hinterhaus, Eingang Hofseite),"
                           "54290 Trier-Innenstadt Waffenhandelserlaubnis Nr. 32.1-2019-0042 der Stadt Trier,Blatt 12"),
            kHead,
            words(255, kind == printing::EntryReceipt     ? 1
                       : kind == printing::RemovalReceipt ? 0
                                                          : kind),
            footnote};
        if (letter) {
            texts << e.value(buyer ? F::Temp1 : F::Temp2);
        } else if (buyer) {
            texts << e.value(F::AustragungAnrede) + u'\n' +
                         joined(e.value(F::AustragungVorname), e.value(F::AustragungName)) + u'\n' + u'\n' +
                         e.value(F::AustragungStrasse) + u'\n' + u'\n' +
                         joined(e.value(F::AustragungPlz), e.value(F::AustragungOrt));
        } else {
            texts << e.value(F::VorbesitzerAnrede) + u'\n' +
                         joined(e.value(F::VorbesitzerVorname), e.value(F::VorbesitzerName)) + u'\n' + u'\n' +
                         e.value(F::VorbesitzerStrasse) + u'\n' + u'\n' +
                         joined(e.value(F::VorbesitzerPlz), e.value(F::VorbesitzerOrt));
        }
        const FixedTexts fixed = fixedTextsOf(kind);
        texts << fixed.opening << fixed.sentence << fixed.closing;
        QList<F::Field> fields = {F::Waffenart,     F::Modellbezeichnung, F::Waffenhersteller,
                                  F::Waffenkaliber, F::Waffennummer,      buyer ? F::Ausgangsdatum : F::Eingangsdatum,
                                  F::WaffeBemerkung};
        if (buyer)
            fields << F::AustragungName << F::AustragungVorname << F::AustragungGeburtsdatum << F::AustragungStrasse
                   << F::AustragungPlz << F::AustragungOrt << F::AustragungWbk << F::AustragungGueltigkeitEwb
                   << F::AustragungLfdNummer << F::AustragungBehoerde << F::AustragungBemerkung;
        else
            fields << F::VorbesitzerName << F::VorbesitzerVorname << F::VorbesitzerStrasse << F::VorbesitzerPlz
                   << F::VorbesitzerOrt << F::VorbesitzerWbk << F::VorbesitzerLfdNummer << F::VorbesitzerBehoerde
                   << F::VorbesitzerBemerkung;
        for (F::Field field : fields)
            texts << e.value(field);
        return texts;
    }
};

} // namespace

class TestLongValues : public QObject {
    Q_OBJECT
private slots:
    void everyValueWholeOnEverySheet_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("dotsPerInch");
        for (int kind = printing::RemovalReceipt; kind <= printing::PeriodPage; ++kind) {
            QTest::addRow("kind %d on paper", kind) << kind << kPrinterScale << 600;
            QTest::addRow("kind %d in the preview", kind) << kind << 2.0 << 96;
        }
    }
    void everyValueWholeOnEverySheet() {
        QFETCH(int, kind);
        QFETCH(double, scale);
        QFETCH(int, dotsPerInch);
        LongFixture f;
        const bool stock = kind == printing::StockPage;
        // A letter has one sheet: its values are long in each block, its remarks as a dealer writes them.
        const QStringList values = f.longEntry(kind, !stock, !printing::IsEntryForm(kind));
        printing::PageInputs inputs;
        inputs.PageCount = 1;
        inputs.PeriodFrom = QStringLiteral("01.01.2026");
        inputs.PeriodTo = QStringLiteral("31.12.2026");
        inputs.PeriodMode = 3;
        const std::vector<Sheet> sheets = drawSheets(kind, inputs, scale, dotsPerInch);
        QVERIFY(!sheets.empty());
        for (size_t i = 0; i < sheets.size(); ++i) {
            const QStringList faults = faultsOf(sheets[i]);
            QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("sheet %1:\n").arg(i + 1) + faults.join(u'\n')));
        }
        // The letters and receipts print the weapon and one person, the lists all three blocks.
        QStringList expected;
        if (printing::IsEntryForm(kind)) {
            const bool buyer = kind == printing::RemovalReceipt || kind == printing::SaleLetter;
            expected << values[0] << values[3] << (buyer ? values[2] : values[1]) << (buyer ? values[5] : values[4])
                     << kHead << f.footnote;
        } else {
            expected = values;
            expected << f.footer;
            const QString title = kind == printing::JournalPage ? CurrentBookName
                                  : stock                       ? "Aktuelle Waffen aus " + CurrentBookName
                                          : QString::fromUtf8("Ein- und Ausgänge im Zeitraum von 01.01.2026 bis "
                                                              "31.12.2026 Waffen aus ") +
                                                CurrentBookName;
            expected << title;
        }
        expected.removeAll(QString());
        for (const QString& value : expected)
            QVERIFY2(drawnWhole(sheets, value), qPrintable(value));
    }

    // Each receipt and letter of an entry whose every field is at its limit: it goes on on further sheets, every
    // text of it is whole, none is cut, off the sheet or over another, and each sheet says which of how many it
    // is; the further ones name the entry by its running number and Waffennummer; no block is parted from the
    // text that leads into it or ends it.
    void everyFieldAtItsLimitPrintsWhole_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("dotsPerInch");
        for (int kind = printing::RemovalReceipt; kind <= printing::SaleLetter; ++kind) {
            QTest::addRow("kind %d on paper", kind) << kind << kPrinterScale << 600;
            QTest::addRow("kind %d in the preview", kind) << kind << 2.0 << 96;
            QTest::addRow("kind %d on paper at 300 dpi", kind) << kind << 300 / 25.4 << 300;
        }
    }
    void everyFieldAtItsLimitPrintsWhole() {
        QFETCH(int, kind);
        QFETCH(double, scale);
        QFETCH(int, dotsPerInch);
        LongFixture f;
        f.longEntry(1, true);
        const int position = f.entryAtLimits();
        printing::PageInputs inputs;
        inputs.Position = position;
        const std::vector<Sheet> sheets = drawSheets(kind, inputs, scale, dotsPerInch);
        QVERIFY(sheets.size() > 1);
        QVERIFY(sheets.size() < 8);
        for (size_t i = 0; i < sheets.size(); ++i) {
            const QStringList faults = faultsOf(sheets[i]);
            QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("sheet %1:\n").arg(i + 1) + faults.join(u'\n')));
        }
        for (const QString& text : f.printedTexts(kind, position))
            QVERIFY2(drawnWhole(sheets, text), qPrintable(text));
        F e;
        e.Read(CurrentBookPath, position);
        const QStringList unplaced = unplacedSheets(sheets, position + 1, e.value(F::Waffennummer));
        QVERIFY2(unplaced.isEmpty(), qPrintable(unplaced.join(u'\n')));
        const QStringList apart = blocksApart(sheets, fixedTextsOf(kind), position + 1, e.value(F::Waffennummer));
        QVERIFY2(apart.isEmpty(), qPrintable(apart.join(u'\n')));
    }

    // A remark of 1 to 50 short lines (as many as the field holds), in the weapon's and in the person's block,
    // on each receipt and letter: where the page goes on on a further sheet, what leads into a block goes with
    // its first line and the closing text with the last person line.
    void blocksStayTogetherAtEveryRemarkLength() {
        SheetFixture f;
        makeLayout();
        writeDealer("Hallmann", "Ute", "Lindenallee 4", "54290", "Trier", "WBK-Händler 1/2001", "12");
        for (int row = 0; row < 4; ++row)
            writeTexts(row, "Kopf", "Betreff", "0;", "Fusszeile", "0;", "Ordnungsamt\r\nWaffenrecht");
        records::RegisterSheetRenderers();
        const int position = fullEntry("WN-12");
        QStringList faults;
        for (F::Field remark : {F::WaffeBemerkung, F::VorbesitzerBemerkung}) {
            for (int count = 1; count <= 50; ++count) {
                QStringList lines;
                for (int i = 1; i <= count; ++i)
                    lines << QString::number(i);
                F e;
                e.Read(CurrentBookPath, position);
                e.setValue(remark, lines.join("\r\n"));
                e.setValue(remark == F::WaffeBemerkung ? F::VorbesitzerBemerkung : F::WaffeBemerkung, QString());
                e.setValue(F::AustragungBemerkung, e.value(F::VorbesitzerBemerkung));
                e.Write(CurrentBookPath, position, 1, 1, 1, 0, 0);
                for (int kind = printing::RemovalReceipt; kind <= printing::SaleLetter; ++kind) {
                    printing::PageInputs inputs;
                    inputs.Position = position;
                    const std::vector<Sheet> sheets = drawSheets(kind, inputs, kPrinterScale, 600);
                    for (const QString& fault : blocksApart(sheets, fixedTextsOf(kind), position + 1, "WN-12"))
                        faults << QStringLiteral("%1, kind %2, %3 lines: %4")
                                      .arg(remark == F::WaffeBemerkung ? "weapon" : "person")
                                      .arg(kind)
                                      .arg(count)
                                      .arg(fault);
                }
            }
        }
        for (const QString& fault : faults)
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
    }

    // The head that does not fit even in the smallest font is reported by the settings page's check.
    void headOfNineLinesPrintsWholeAndAnEndlessOneDoesNot() {
        LongFixture f;
        for (int briefArt = 0; briefArt < 4; ++briefArt) {
            QVERIFY(printing::PrintsWhole(briefArt, 1, kHead));
            QVERIFY(printing::PrintsWhole(briefArt, 5, f.footnote));
            QVERIFY(!printing::PrintsWhole(briefArt, 1, kHead + "\r\n" + kHead + "\r\n" + kHead));
        }
    }

    // A book of entries with long values printed to a PDF file: each sheet's text checked on the recording
    // device as the PDF was drawn, and every value whole in the text the PDF reader extracts.
    void bookOfLongEntriesPrintedToPdf() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        LongFixture f;
        bool ok = false;
        int count = qEnvironmentVariableIntValue("KORVALISTO_LONG_BOOK", &ok);
        if (!ok || count <= 0)
            count = 12;
        QList<QStringList> values;
        for (int i = 0; i < count; ++i)
            values << f.longEntry(i, i % 3 != 0);
        int sheetCount = 0;
        QList<int> sheetsOfPage;
        for (int page = 0; page < count; ++page) {
            printing::PageInputs inputs;
            inputs.Position = page;
            inputs.PageCount = count;
            const std::vector<Sheet> sheets = drawSheets(printing::JournalPage, inputs, kPrinterScale, 600);
            sheetCount += int(sheets.size());
            for (size_t s = 0; s < sheets.size(); ++s) {
                const QStringList faults = faultsOf(sheets[s]);
                QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("page %1 sheet %2:\n").arg(page + 1).arg(s + 1) +
                                                      faults.join('\n')));
            }
            for (const QString& value : values[page]) {
                if (!value.isEmpty())
                    QVERIFY2(drawnWhole(sheets, value), qPrintable(QStringLiteral("page %1: ").arg(page + 1) + value));
            }
            // A loose sheet of the page says whose it is and which of how many.
            F e;
            e.Read(CurrentBookPath, page);
            const QStringList unplaced = unplacedSheets(sheets, page + 1, e.value(F::Waffennummer));
            QVERIFY2(unplaced.isEmpty(), qPrintable(QStringLiteral("page %1: ").arg(page + 1) + unplaced.join(u'\n')));
            sheetsOfPage << int(sheets.size());
        }
        QVERIFY(*std::max_element(sheetsOfPage.begin(), sheetsOfPage.end()) > 1);
        const QString path = f.temp.path() + "buch.pdf";
        {
            auto target = printing::PrintTarget::pdfFile(path);
            printing::PageInputs inputs;
            inputs.PageCount = count;
            QVERIFY(printing::PrintFormPages(*target, printing::JournalPage, inputs));
            QCOMPARE(target->pagesStarted(), sheetCount);
        }
        QProcess process;
        process.start("pdftotext", {"-raw", path, "-"});
        QVERIFY(process.waitForFinished(testwait::kHangGuardMs));
        const QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
        QVERIFY(pages.size() >= sheetCount);
        const QString all = withoutBlanks(pages.join(QString()));
        for (int page = 0; page < count; ++page) {
            for (const QString& value : values[page])
                QVERIFY2(all.contains(withoutBlanks(value)), qPrintable(value));
        }
        QVERIFY(all.contains(withoutBlanks(f.footer)));
        QVERIFY(all.contains(withoutBlanks(CurrentBookName)));
        // On paper too, every sheet of a page of several names its place among them.
        int sheetOfBook = 0;
        for (int page = 0; page < count; ++page) {
            for (int s = 0; s < sheetsOfPage[page] && sheetsOfPage[page] > 1; ++s) {
                const QString text = withoutBlanks(pages[sheetOfBook + s]);
                QVERIFY2(text.contains(QStringLiteral("Blatt%1von%2").arg(s + 1).arg(sheetsOfPage[page])),
                         qPrintable(pages[sheetOfBook + s]));
                if (s > 0)
                    QVERIFY(text.contains(QStringLiteral("LaufendeNummer:%1").arg(page + 1)));
            }
            sheetOfBook += sheetsOfPage[page];
        }
        qInfo("%d entries, %d sheets", count, sheetCount);
        const QString keep = qEnvironmentVariable("KORVALISTO_SAMPLE_PDF");
        if (!keep.isEmpty()) {
            QFile::remove(keep + "_buch.pdf");
            QVERIFY(QFile::copy(path, keep + "_buch.pdf"));
        }
    }

    // Each letter and receipt printed to a PDF file, of an entry of long values and of one whose every field is
    // at its limit: as many pages as the sheets drawn, every text whole in what the PDF reader extracts, and on
    // each page of a letter of more than one its place among them and, from the second on, the entry's number.
    void lettersPrintedToPdf() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        LongFixture f;
        f.longEntry(0, true, false);
        const int atLimits = LongFixture::entryAtLimits();
        for (int position : {0, atLimits}) {
            for (int kind = printing::RemovalReceipt; kind <= printing::SaleLetter; ++kind) {
                const QString name = QStringLiteral("brief%1_%2.pdf").arg(kind).arg(position);
                const QString path = f.temp.path() + name;
                printing::PageInputs inputs;
                inputs.Position = position;
                const size_t sheets = drawSheets(kind, inputs, kPrinterScale, 600).size();
                {
                    auto target = printing::PrintTarget::pdfFile(path);
                    QVERIFY(printing::PrintFormPages(*target, kind, inputs, printing::TextFlagsOf(kind)));
                    QCOMPARE(target->pagesStarted(), int(sheets));
                }
                const QStringList pages = pdfPages(path);
                QCOMPARE(pages.size(), qsizetype(sheets));
                const QString text = withoutBlanks(pages.join(QString()));
                for (const QString& printed : f.printedTexts(kind, position))
                    QVERIFY2(text.contains(withoutBlanks(printed)),
                             qPrintable(QStringLiteral("kind %1: ").arg(kind) + printed));
                F e;
                e.Read(CurrentBookPath, position);
                for (qsizetype s = 0; s < pages.size() && pages.size() > 1; ++s) {
                    const QString page = withoutBlanks(pages[s]);
                    QVERIFY(page.contains(QStringLiteral("Blatt%1von%2").arg(s + 1).arg(pages.size())));
                    if (s > 0) {
                        QVERIFY(page.contains(QStringLiteral("LaufendeNummer:%1").arg(position + 1)));
                        QVERIFY(page.contains(withoutBlanks(e.value(F::Waffennummer))));
                    }
                }
                const QString keep = qEnvironmentVariable("KORVALISTO_SAMPLE_PDF");
                if (!keep.isEmpty()) {
                    QFile::remove(keep + u'_' + name);
                    QVERIFY(QFile::copy(path, keep + u'_' + name));
                }
            }
        }
    }
};

QTEST_MAIN(TestLongValues)
#include "test_long_values.moc"
