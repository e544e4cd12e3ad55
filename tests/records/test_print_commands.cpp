// Printing from the record sheets and the main view: "Druck Vorschau" opens the preview of the sheet's form,
// its "Drucken" and the sheets' "Drucken" print through the print dialog; the receipts of the main view; and
// receipts and letters that come out of PDF files with their texts.
#include "controls/SheetToolbars.h"
#include "printing/CDruck_Vorschau.h"
#include "printing/PreviewKind.h"
#include "printing/PrintDialog.h"
#include "records/CSheetEingabe.h"
#include "records/CSheet_austrag.h"
#include "records/CSheet_behoerde_kauf.h"
#include "records/CSheet_behoerde_verkauf.h"
#include "resources/StringTable.h"
#include "shell/CommandIds.h"
#include "tests/printing/PdfAnswer.h"
#include "tests/printing/TestPageRenderer.h"
#include "tests/records/PrintFixture.h"
#include "tests/records/SheetFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Waits.h"

#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace printfixture;

namespace {

QString pdfText(const QString& path) {
    // Runs pdftotext with "-" as the output, so the extracted text arrives on standard output; if
    // it does not finish within the hang guard the result is an empty string, which makes every
    // later contains() check fail and print the empty text.
    QProcess process;
    process.start("pdftotext", {path, "-"});
    if (!process.waitForFinished(testwait::kHangGuardMs))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Shows and activates the window, then waits up to the hang guard for it to become active; a
// failed QVERIFY here records the failure and returns from this helper only, so the calling test
// goes on.
void activate(QWidget* window) {
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window, testwait::kHangGuardMs));
}

// The record sheet of each printed form, opened on the entry at `position`.
std::unique_ptr<CRecordSheet> openSheet(int kind, int position) {
    // Picks the sheet class by printed form: removal receipt, purchase letter and sale letter get
    // their own sheets, and every other kind, the entry receipt included, gets the entry sheet.
    std::unique_ptr<CRecordSheet> sheet;
    switch (kind) {
    case printing::RemovalReceipt:
        sheet = std::make_unique<CSheet_austrag>();
        break;
    case printing::PurchaseLetter:
        sheet = std::make_unique<CSheet_behoerde_kauf>();
        break;
    case printing::SaleLetter:
        sheet = std::make_unique<CSheet_behoerde_verkauf>();
        break;
    default:
        sheet = std::make_unique<CSheetEingabe>();
        break;
    }
    // Position is set before the sheet is shown and activated.
    sheet->Position = position;
    activate(sheet.get());
    return sheet;
}

QLineEdit* waffennummerOf(CRecordSheet* sheet) {
    // Looks the field up by its object name; the result is null when no such child exists, which
    // is why the callers QVERIFY it.
    return sheet->findChild<QLineEdit*>("id1000");
}

// What a preview showed when it opened.
struct Shown {
    // The defaults match no kind or position the tests expect, so a handler that never ran makes
    // the comparisons fail.
    int kind = -1;
    int position = -2;
    QString storedNummer;
};

// Acts on the next preview: paints it, notes what it shows, then ends it with "Drucken" or "Schließen".
std::shared_ptr<bool> onPreview(Shown& shown, bool print) {
    // Shown is captured by reference, so it must outlive the preview; the tests keep it as a local
    // in the same scope as the command that opens the preview. The returned flag is what the tests
    // check after the command, to show that the handler ran.
    return onModal<CDruck_Vorschau>([&shown, print](CDruck_Vorschau* preview) {
        preview->grab(); // paints the page once
        shown.kind = preview->PreviewKind;
        shown.position = preview->Position;
        // Reads the stored row at the preview's position, not the sheet's edit field, so a typed
        // but unsaved number only shows up here if the sheet stored it first.
        shown.storedNummer = SheetFixture::row(preview->Position).value(CWaffenDaten::Waffennummer);
        // "id1081" is the preview's Drucken button and "id2" its Schließen button.
        QTest::mouseClick(preview->findChild<QPushButton*>(print ? "id1081" : "id2"), Qt::LeftButton);
    });
}

// Keeps the flags in call order, so one list comparison checks both the count of calls and each
// call's flags.
QList<int> flagsOf(const QList<RendererCall>& calls) {
    QList<int> flags;
    for (const RendererCall& call : calls)
        flags << call.textFlags;
    return flags;
}

} // namespace

class TestPrintCommands : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before each test function, so the recorded renderer calls start empty in
    // every test and data row.
    void init() { rendererCalls().clear(); }

    void entrySheetPrintsOnlyASavedEntry() {
        SheetFixture f;
        makeLayout();
        ScopedTestRenderer renderer(printing::EntryReceipt, "Eintragung");
        PdfAnswer answer(f.temp.path() + "eingabe.pdf");
        auto sheet = openSheet(printing::EntryReceipt, 0);
        clickSheetTool(sheet.get(), controls::SheetCommand::DruckVorschau);
        clickSheetTool(sheet.get(), controls::SheetCommand::Drucken);
        // The same message appears twice, once for the preview click and once for the print click.
        QCOMPARE(f.script.messages(), QStringList(2, resources::LoadString(2007)));
        QVERIFY(rendererCalls().isEmpty());
        QVERIFY(answer.requests.isEmpty());

        // Saved (an incomplete entry, confirmed), it previews and prints its receipt.
        f.script.answer(ui::IDYES);
        clickSheetTool(sheet.get(), controls::SheetCommand::Speichern);
        QCOMPARE(sheet->Position, 0);
        Shown shown;
        // The handler is armed before the command that opens the preview, so it acts on that
        // preview.
        auto done = onPreview(shown, true);
        clickSheetTool(sheet.get(), controls::SheetCommand::DruckVorschau);
        QVERIFY(*done);
        QCOMPARE(shown.kind, int(printing::EntryReceipt));
        QCOMPARE(shown.position, 0);
        QCOMPARE(answer.requests.size(), 1);
        QCOMPARE(rendererCalls().last().textFlags, 0x10);
        QCOMPARE(rendererCalls().last().Position, 0);
    }

    void sheetsPreviewAndPrintTheirForm_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("storesFirst");
        QTest::newRow("removal receipt") << int(printing::RemovalReceipt) << false;
        QTest::newRow("purchase letter") << int(printing::PurchaseLetter) << true;
        QTest::newRow("sale letter") << int(printing::SaleLetter) << true;
    }
    void sheetsPreviewAndPrintTheirForm() {
        QFETCH(int, kind);
        QFETCH(bool, storesFirst);
        SheetFixture f;
        makeLayout();
        // A stocked entry comes first, so S-1 is not the only row and the position handed to the
        // preview has to pick it out.
        SheetFixture::stockEntry("S-0");
        const int position = fullEntry("S-1");
        ScopedTestRenderer renderer(kind, "Formular");
        PdfAnswer answer(f.temp.path() + "formular.pdf");
        auto sheet = openSheet(kind, position);
        QLineEdit* nummer = waffennummerOf(sheet.get());
        QVERIFY(nummer);
        // The new number is only in the edit field; whether it reaches the stored row depends on
        // the form, as the storedNummer check below shows.
        nummer->setText("S-1-neu"); // typed, not stored

        // Schließen ends the preview and prints nothing.
        Shown shown;
        auto done = onPreview(shown, false);
        clickSheetTool(sheet.get(), controls::SheetCommand::DruckVorschau);
        QVERIFY(*done);
        QCOMPARE(shown.kind, kind);
        QCOMPARE(shown.position, position);
        // The letters store their pages before they show them; the receipt shows the entry as last stored.
        QCOMPARE(shown.storedNummer, QString(storesFirst ? "S-1-neu" : "S-1"));
        QVERIFY(answer.requests.isEmpty());
        QVERIFY(!rendererCalls().isEmpty());
        // The preview draws with the printer's flags, so that it shows the lines that print.
        QCOMPARE(flagsOf(rendererCalls()), QList<int>(rendererCalls().size(), 0x10));
        QCOMPARE(rendererCalls().first().Position, position);

        // "Drucken" of the preview prints the page once, with its long texts wrapping.
        rendererCalls().clear();
        done = onPreview(shown, true);
        clickSheetTool(sheet.get(), controls::SheetCommand::DruckVorschau);
        QVERIFY(*done);
        QCOMPARE(answer.requests.size(), 1);
        // The print request offers no page range and at most one page.
        QVERIFY(!answer.requests[0].pageRange);
        QCOMPARE(answer.requests[0].maxPage, 1);
        QCOMPARE(answer.requests[0].owner, sheet.get());
        QCOMPARE(rendererCalls().last().textFlags, 0x10);
        QCOMPARE(rendererCalls().last().Position, position);
        QVERIFY(QFile::exists(f.temp.path() + "formular.pdf"));

        // The sheet's own "Drucken" prints without a preview.
        rendererCalls().clear();
        clickSheetTool(sheet.get(), controls::SheetCommand::Drucken);
        // The answer's request list is never reset, so two requests means this command added
        // exactly one; the single recorded call means the page was drawn once and no preview was
        // painted.
        QCOMPARE(answer.requests.size(), 2);
        QCOMPARE(flagsOf(rendererCalls()), QList<int>{0x10});
    }

    void mainViewReceipts() {
        MainWindowFixture fx;
        UiScript script;
        // The first weapon has no give-out date and stays in stock, while the second was given out
        // on 05.02.2006; row order gives the positions 0 and 1 checked below.
        fx.makeBook("Korvalisto 2006", {{"02.01.2006", "Pistole", "9 mm", "Berkel", "P1", "V-1", "", ""},
                                        {"03.01.2006", "Flinte", "12/70", "Ortwin", "F2", "V-2", "05.02.2006", ""}});
        QVERIFY(fx.start());
        ScopedTestRenderer removal(printing::RemovalReceipt, "Käufer");
        ScopedTestRenderer entry(printing::EntryReceipt, "Verkäufer");
        PdfAnswer answer(fx.temp.path() + "beleg.pdf");
        fx.view()->OnTabelleAnzeigen();

        // The seller's receipt of a weapon in stock; Schließen prints nothing.
        fx.view()->SelectItem(fx.column(6).indexOf("V-1"));
        Shown shown;
        auto done = onPreview(shown, false);
        fx.frame()->SendCommand(cmd::ID_AUSDRUCK_VERKAEUFER);
        QVERIFY(*done);
        QCOMPARE(shown.kind, int(printing::EntryReceipt));
        QCOMPARE(shown.position, 0);
        QVERIFY(answer.requests.isEmpty());

        // The buyer's receipt needs the weapon given out.
        fx.frame()->SendCommand(cmd::ID_AUSDRUCK_KAEUFER);
        QCOMPARE(script.messages(), QStringList{resources::LoadString(545)});

        fx.view()->SelectItem(fx.column(6).indexOf("V-2"));
        rendererCalls().clear();
        done = onPreview(shown, true);
        fx.frame()->SendCommand(cmd::ID_AUSDRUCK_KAEUFER);
        QVERIFY(*done);
        QCOMPARE(shown.kind, int(printing::RemovalReceipt));
        QCOMPARE(shown.position, 1);
        QCOMPARE(answer.requests.size(), 1);
        QVERIFY(!answer.requests[0].pageRange);
        QCOMPARE(answer.requests[0].owner, fx.frame());
        QCOMPARE(rendererCalls().last().form, QString("Käufer"));
        QCOMPARE(rendererCalls().last().textFlags, 0x10);
        QCOMPARE(rendererCalls().last().Position, 1);
        // Still one message: printing the buyer's receipt for the given-out weapon adds none.
        QCOMPARE(script.messages().size(), 1);
    }

    void printedPagesReadRightInPdf_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("date");
        QTest::newRow("removal receipt") << int(printing::RemovalReceipt) << "Quast"
                                         << "15.04.2026";
        QTest::newRow("purchase letter") << int(printing::PurchaseLetter) << "Lindqvist"
                                         << "02.03.2026";
        QTest::newRow("sale letter") << int(printing::SaleLetter) << "Quast"
                                     << "15.04.2026";
    }
    void printedPagesReadRightInPdf() {
        QFETCH(int, kind);
        QFETCH(QString, person);
        QFETCH(QString, date);
        // Without pdftotext the text of the PDF cannot be read, so the test is skipped rather than
        // failed.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        SheetFixture f;
        makeLayout();
        writeDealer("Hallmann", "Ute", "Lindenallee 4", "54290", "Trier", "WBK 1/2001", "12");
        // The real sheet renderers are registered here instead of a ScopedTestRenderer, so the PDF
        // holds the actual page text together with the dealer written just above.
        records::RegisterSheetRenderers();
        const int position = fullEntry("WN-4711");
        // Each data row writes its own file, named by kind, so the rows cannot read each other's
        // output.
        const QString path = f.temp.path() + QString("form%1.pdf").arg(kind);
        PdfAnswer answer(path);
        auto sheet = openSheet(kind, position);
        clickSheetTool(sheet.get(), controls::SheetCommand::Drucken);
        QCOMPARE(answer.requests.size(), 1);
        const QString text = pdfText(path);
        // The dealer is expected as a single comma-joined line; on a miss the message shows the
        // whole extracted text.
        for (const QString& expected : {person, QString("WN-4711"), date, QString("überlassen."),
                                        QString("Ute Hallmann,Lindenallee 4,54290 Trier"), resources::LoadString(1013)})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in:\n" + text));
    }
};

QTEST_MAIN(TestPrintCommands)
#include "test_print_commands.moc"
