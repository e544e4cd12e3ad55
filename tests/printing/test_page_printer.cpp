// The print path: the print dialog behind its test hook, the page loop at the printer's resolution with the
// page's corner at the sheet's corner, and pages that come out of a PDF file with their text.
#include "platform/gdi/PrintJob.h"
#include "printing/CDruck_Vorschau.h"
#include "printing/PagePrinter.h"
#include "printing/PreviewKind.h"
#include "printing/PrintDialog.h"
#include "resources/StringTable.h"
#include "tests/printing/PdfAnswer.h"
#include "tests/printing/TestPageRenderer.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OwnerOnlyCheck.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScript.h"
#include "tests/support/Waits.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace printing;

namespace {

// Starts the tool and waits at most testwait::kHangGuardMs for it to end; a tool that cannot start
// or does not finish in time yields an empty string, so the caller's checks fail instead of the
// test hanging. Only standard output is returned, read as UTF-8.
QString run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(testwait::kHangGuardMs))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of each page of a PDF file.
QStringList pdfPages(const QString& path) {
    // pdftotext writes to standard output ("-") and ends each page with a form feed, so splitting
    // on it leaves an empty piece after the last page: "A\fB\f" splits into "A", "B" and "", and
    // dropping that last piece gives two pages.
    QStringList pages = run("pdftotext", {"-layout", path, "-"}).split(u'\f');
    // Only a trailing piece that is blank after trimming is dropped, so a real last page with text
    // is always kept.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace

class TestPagePrinter : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function: without pdftotext no printout can be read back, and the
    // renderer calls are cleared so each test sees only the pages it drew itself.
    void init() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        rendererCalls().clear();
    }

    // With page ranges offered, a cancelled dialog must yield no print target and must leave no
    // file behind.
    void dialogIsAskedAndCancelPrintsNothing() {
        TempFolder folder;
        const QString path = folder.path() + "nie.pdf";
        // The answer has no printer setup and is built with false; the checks below expect the
        // dialog to be cancelled, so the PDF path must stay absent.
        PdfAnswer answer(path, {}, false);
        QWidget owner;
        PrintRequest request;
        request.owner = &owner;
        request.pageRange = true;
        request.maxPage = 7;
        request.toPage = 7;
        QVERIFY(!ShowPrintDialog(request));
        // The dialog hook is asked once and gets the request unchanged: the same owner and the
        // page count offered.
        QCOMPARE(answer.requests.size(), 1);
        QCOMPARE(answer.requests[0].owner, &owner);
        QCOMPARE(answer.requests[0].maxPage, 7);
        QVERIFY(!QFile::exists(path));
    }

    void theDialogsPrinterIsA4FullPageAtTheRangeAsked() {
        TempFolder folder;
        QPrinter* seen = nullptr;
        QPageLayout layout;
        bool fullPage = false;
        int from = -1, to = -1, copies = -1;
        QPrinter::PrintRange range = QPrinter::Selection;
        // The hook sees the printer as the dialog set it up; its address is kept so the target can
        // be shown to print on that same QPrinter.
        PdfAnswer answer(folder.path() + "a.pdf", [&](QPrinter& p) {
            seen = &p;
            from = p.fromPage();
            to = p.toPage();
            range = p.printRange();
            copies = p.copyCount();
        });
        PrintRequest request;
        request.pageRange = true;
        request.maxPage = 5;
        request.fromPage = 2;
        request.toPage = 9; // beyond the pages: held to the last one
        auto target = ShowPrintDialog(request);
        QVERIFY(target);
        // The target prints on the very printer the dialog configured, not on a copy with other
        // settings.
        QCOMPARE(&target->printer(), seen);
        layout = target->printer().pageLayout();
        fullPage = target->printer().fullPage();
        QCOMPARE(layout.pageSize().id(), QPageSize::A4);
        QCOMPARE(layout.orientation(), QPageLayout::Portrait);
        QVERIFY(fullPage);
        QCOMPARE(from, 2);
        // The request's toPage of 9 is held to maxPage 5.
        QCOMPARE(to, 5);
        QCOMPARE(range, QPrinter::AllPages); // the user picks a range; the offer alone prints everything
        QCOMPARE(copies, 1);
    }

    void listPagesComeOutOfThePdfWithTheirText() {
        // The test renderer for JournalPage titles its pages "Journal" while this object lives.
        ScopedTestRenderer journal(JournalPage, "Journal");
        TempFolder folder;
        const QString path = folder.path() + "journal.pdf";
        // The dialog's answer sets 600 dpi, so the renderer should get 600 / 25.4, about 23.62
        // device units per millimetre.
        PdfAnswer answer(path, [](QPrinter& p) { p.setResolution(600); });
        auto target = ShowPrintDialog(PrintRequest{});
        QVERIFY(target);
        // Printing starts wherever the preview was: every page goes out.
        QVERIFY(PrintFormPages(*target, JournalPage, PageInputs{2, 3, {}, {}, 0}));
        // Position 2 does not shorten the job: all 3 pages are started.
        QCOMPARE(target->pagesStarted(), 3);

        QCOMPARE(rendererCalls().size(), 3);
        for (int page = 0; page < 3; ++page) {
            const RendererCall& call = rendererCalls()[page];
            // Pages are rendered in order 0, 1, 2, one renderer call each, each told the full
            // count of 3.
            QCOMPARE(call.Position, page);
            QCOMPARE(call.EntryCount, 3);
            // A full-page printer puts the page's corner at device origin 0,0, the sheet's own
            // corner.
            QCOMPARE(call.originX, 0);
            QCOMPARE(call.originY, 0);
            QCOMPARE(call.scale, 600 / 25.4);
            QCOMPARE(call.textFlags, 0);
        }
        const QStringList pages = pdfPages(path);
        QCOMPARE(pages.size(), 3);
        for (int page = 0; page < 3; ++page) {
            // The title drawn by the test renderer names the page and the count; the page text is
            // shown when it is missing.
            QVERIFY2(pages[page].contains(testPageTitle("Journal", page, 3)), qPrintable(pages[page]));
            // The fixed line with ö and ß must survive into the PDF's extracted text.
            QVERIFY(pages[page].contains(QString::fromUtf8("Größe, Kaliber und Hersteller")));
        }
    }

    // pdfinfo is needed to read the page size of the written file.
    void thePageStandsAtThePapersCornerOnA4() {
        if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
            QSKIP("pdfinfo is not installed");
        ScopedTestRenderer receipt(EntryReceipt, "Eingang");
        TempFolder folder;
        const QString path = folder.path() + "beleg.pdf";
        // The PDF file target is made directly at 300 dpi, with no dialog.
        auto target = PrintTarget::pdfFile(path, 300);
        // A receipt prints one page for its entry's row; the entry count of 0 does not stop it.
        QVERIFY(PrintFormPages(*target, EntryReceipt, PageInputs{17, 0, {}, {}, 0}));
        // The target is released first so the tools below read the file after printing is over.
        target.reset();
        QCOMPARE(rendererCalls().size(), 1);
        QCOMPARE(rendererCalls()[0].Position, 17); // the entry's row
        // 300 dpi gives 300 / 25.4, about 11.81 device units per millimetre.
        QCOMPARE(rendererCalls()[0].scale, 300 / 25.4);

        // A4 in points, and the title's first word 25 mm from the left, 30 mm from the top of the paper.
        const QString info = run("pdfinfo", {path});
        // A4 is about 595.28 x 841.89 points; the pattern accepts 595 by 841 or 842 with or
        // without decimals so rounding in pdfinfo's output does not matter.
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")),
                 qPrintable(info));
        const QString bbox = run("pdftotext", {"-bbox", path, "-"});
        // With -bbox pdftotext emits each word with its box in points; the left and top of the
        // word "Eingang" are captured.
        const QRegularExpression word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Eingang</word>");
        const auto m = word.match(bbox);
        QVERIFY2(m.hasMatch(), qPrintable(bbox.left(2000)));
        // 25.4 / 72 is about 0.3528 mm per point, so an xMin of 70.87 points is 25.0 mm.
        const double mmPerPoint = 25.4 / 72;
        QVERIFY(qAbs(m.captured(1).toDouble() * mmPerPoint - 25) < 1.0);
        // The top is allowed 2 mm of tolerance against 1 mm for the left.
        QVERIFY(qAbs(m.captured(2).toDouble() * mmPerPoint - 30) < 2.0);
    }

    void aChosenRangePrintsOnlyThosePages() {
        ScopedTestRenderer stock(StockPage, "Bestand");
        TempFolder folder;
        const QString path = folder.path() + "bestand.pdf";
        // The answer picks pages 2 to 9 of a 4-page list.
        PdfAnswer answer(path, [](QPrinter& p) {
            p.setPrintRange(QPrinter::PageRange);
            p.setFromTo(2, 9);
        });
        PrintRequest request;
        request.pageRange = true;
        request.maxPage = 4;
        auto target = ShowPrintDialog(request);
        QVERIFY(target);
        // ChosenPages clamps the one-based choice 2 to 9 to the 4 pages and returns it zero-based:
        // 2..4 becomes 1..3.
        QCOMPARE(ChosenPages(*target, 4), std::make_pair(1, 3));
        // The inputs start at position 0, yet only the chosen pages are drawn.
        QVERIFY(PrintFormPages(*target, StockPage, PageInputs{0, 4, {}, {}, 0}));
        QList<int> printed;
        for (const auto& call : rendererCalls())
            printed << call.Position;
        // Page 1 of the list (the second) is the first one rendered; page 0 is skipped.
        QCOMPARE(printed, QList<int>({1, 2, 3}));
        const QStringList pages = pdfPages(path);
        QCOMPARE(pages.size(), 3);
        // The PDF's first sheet is the list's second page, titled as page 1 of 4.
        QVERIFY(pages[0].contains(testPageTitle("Bestand", 1, 4)));
    }

    void copiesThePrinterCannotMakeArePrintedInTurn() {
        ScopedTestRenderer period(PeriodPage, "Zeitraum");
        TempFolder folder;
        const QString path = folder.path() + "zeitraum.pdf";
        bool collate = true;
        // collate is captured by reference, so each round's dialog answer sets the value of that
        // round.
        PdfAnswer answer(path, [&](QPrinter& p) {
            p.setCopyCount(2);
            p.setCollateCopies(collate);
        });
        for (bool collated : {true, false}) {
            collate = collated;
            rendererCalls().clear();
            auto target = ShowPrintDialog(PrintRequest{});
            // A printer that makes its own copies would not get every page drawn twice, so the
            // counts below would not hold.
            if (target->printer().supportsMultipleCopies())
                QSKIP("this printer makes its copies itself");
            // Two list pages with a period and period mode 1; the period fields must reach every
            // rendered page.
            QVERIFY(PrintFormPages(*target, PeriodPage, PageInputs{0, 2, "01.01.2026", "30.06.2026", 1}));
            QList<int> printed;
            for (const auto& call : rendererCalls()) {
                printed << call.Position;
                QCOMPARE(call.PeriodFrom, QString("01.01.2026"));
                QCOMPARE(call.PeriodMode, 1);
            }
            // Collated, each copy goes out whole in turn (0, 1, 0, 1); uncollated, each page goes
            // out twice before the next (0, 0, 1, 1).
            QCOMPARE(printed, collated ? QList<int>({0, 1, 0, 1}) : QList<int>({0, 0, 1, 1}));
            // The second round writes the same path and still finds 4 sheets, not 8.
            QCOMPARE(pdfPages(path).size(), 4);
        }
    }

    void theRealDialogIsAskedWithTheRequest_data() {
        QTest::addColumn<bool>("pageRange");
        QTest::addColumn<int>("maxPage");
        // A receipt offers no page range and one page; a list offers a range of six.
        QTest::newRow("receipt") << false << 1;
        QTest::newRow("list") << true << 6;
    }
    void theRealDialogIsAskedWithTheRequest() {
        QFETCH(bool, pageRange);
        QFETCH(int, maxPage);
        // An empty handler removes the test hook, so the real QPrintDialog is shown.
        setPrintDialogHandler({});
        QWidget owner;
        // Starts at the opposite of the expected value, so a dialog that never appears cannot pass
        // the comparison below.
        bool rangeOffered = !pageRange;
        int min = 0, max = 0;
        QWidget* parent = nullptr;
        // Runs on the modal dialog once it is open: reads what it offers and who owns it, then
        // rejects it.
        auto done = onModal<QPrintDialog>([&](QPrintDialog* d) {
            rangeOffered = d->testOption(QAbstractPrintDialog::PrintPageRange);
            min = d->minPage();
            max = d->maxPage();
            parent = d->parentWidget();
            d->reject();
        });
        PrintRequest request;
        request.owner = &owner;
        request.pageRange = pageRange;
        request.maxPage = maxPage;
        // A rejected dialog gives no target.
        QVERIFY(!ShowPrintDialog(request));
        QVERIFY(*done);
        QCOMPARE(rangeOffered, pageRange);
        // The lowest page offered is always 1, whatever the request.
        QCOMPARE(min, 1);
        QCOMPARE(max, maxPage);
        QCOMPARE(parent, &owner);
    }

    // "Drucken" in the preview ends it with OK; the caller then prints the form's pages through the dialog.
    void druckenInThePreviewPrintsTheForm_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("pageRange");
        QTest::newRow("journal shown at page 2")
            << int(JournalPage) << 1 << 2 << QStringList{testPageTitle("Form", 0, 2), testPageTitle("Form", 1, 2)}
            << true;
        // A sale letter for row 5 prints one page titled with row 5 and count 0, and offers no
        // page range.
        QTest::newRow("letter of row 5") << int(SaleLetter) << 5 << 0 << QStringList{testPageTitle("Form", 5, 0)}
                                         << false;
    }
    void druckenInThePreviewPrintsTheForm() {
        QFETCH(int, kind);
        QFETCH(int, position);
        QFETCH(int, pageCount);
        ScopedTestRenderer form(kind, "Form");
        TempFolder folder;
        const QString path = folder.path() + "form.pdf";
        PdfAnswer answer(path);
        QWidget owner;
        // The preview's parent is the owner that the print request must carry on.
        CDruck_Vorschau preview(&owner);
        preview.PreviewKind = kind;
        preview.Position = position;
        preview.PageCount = pageCount;
        auto done = onModal<CDruck_Vorschau>(
            [](CDruck_Vorschau* d) { QTest::mouseClick(d->findChild<QPushButton*>("id1081"), Qt::LeftButton); });
        QCOMPARE(preview.exec(), int(QDialog::Accepted));
        QVERIFY(*done);
        // The caller prints with the kind and inputs the preview ended with.
        QVERIFY(PrintForm(&owner, preview.PreviewKind, preview.inputs()));

        QCOMPARE(answer.requests.size(), 1);
        const PrintRequest& request = answer.requests[0];
        QCOMPARE(request.owner, &owner);
        QTEST(request.pageRange, "pageRange");
        // A letter with PageCount 0 still offers one page: maxPage is never below 1.
        QCOMPARE(request.maxPage, std::max(1, preview.PageCount));
        QCOMPARE(request.copies, 1);
        const QStringList pages = pdfPages(path);
        QFETCH(QStringList, titles);
        QCOMPARE(pages.size(), titles.size());
        for (int i = 0; i < titles.size(); ++i)
            QVERIFY2(pages[i].contains(titles[i]), qPrintable(pages[i]));
    }

    // A printout into a file, made directly or through the print dialog, is the owner's alone whatever
    // the umask.
    void aPrintoutIntoAFileIsTheOwnersAlone() {
        // Umask 022 alone would leave a new file readable by all (0644); the printout must still
        // come out 0600.
        const ScopedUmask umask(022);
        ScopedTestRenderer receipt(EntryReceipt, "Eingang");
        TempFolder folder;
        const QString direct = folder.path() + "direkt.pdf";
        auto target = PrintTarget::pdfFile(direct, 300);
        QVERIFY(PrintFormPages(*target, EntryReceipt, PageInputs{0, 0, {}, {}, 0}));
        target.reset();
        // The directly written PDF is readable and writable by its owner only.
        QCOMPARE(permissionsOf(direct), 0600);
        const QString chosen = folder.path() + "gewaehlt.pdf";
        // The second printout goes through the dialog hook, which answers with this path.
        PdfAnswer answer(chosen);
        UiScript script;
        // Without an owner the dialog is still asked once, and its file must also come out 0600.
        QVERIFY(PrintForm(nullptr, EntryReceipt, PageInputs{0, 0, {}, {}, 0}));
        QCOMPARE(answer.requests.size(), 1);
        QCOMPARE(permissionsOf(chosen), 0600);
    }

    void anEmptyListPrintsNoSheet() {
        ScopedTestRenderer journal(JournalPage, "Journal");
        TempFolder folder;
        const QString path = folder.path() + "leer.pdf";
        auto target = PrintTarget::pdfFile(path);
        UiScript script;
        // An entry count of 0 is success, not an error: true is returned, no page is started and
        // no message is shown.
        QVERIFY(PrintFormPages(*target, JournalPage, PageInputs{0, 0, {}, {}, 0}));
        QCOMPARE(target->pagesStarted(), 0);
        QVERIFY(rendererCalls().isEmpty());
        QVERIFY(script.messages().isEmpty());
        // "Drucken" of an empty list asks for no printer.
        PdfAnswer answer(path);
        // Default PageInputs are an empty list: "Drucken" returns true without asking the dialog
        // hook at all.
        QVERIFY(PrintForm(nullptr, JournalPage, PageInputs{}));
        QVERIFY(answer.requests.isEmpty());
    }

    void aFileThatCannotBeWrittenIsReported() {
        ScopedTestRenderer journal(JournalPage, "Journal");
        TempFolder folder;
        QWidget owner;
        // The folders "fehlt/ordner" are never created, so the file cannot be written.
        auto target = PrintTarget::pdfFile(folder.path() + "fehlt/ordner/seiten.pdf", 600, &owner);
        UiScript script;
        // The failure is found before any page is drawn, and the print reports false.
        QVERIFY(!PrintFormPages(*target, JournalPage, PageInputs{0, 2, {}, {}, 0}));
        QVERIFY(rendererCalls().isEmpty());
        // One message is shown, owned by the widget given to pdfFile.
        QCOMPARE(script.requests().size(), 1);
        QCOMPARE(script.requests()[0].owner, &owner);
        QCOMPARE(script.messages(),
                 QStringList{QString::fromUtf8("Der Druck konnte nicht ausgeführt werden. Bitte prüfen Sie den "
                                               "Drucker oder den Dateinamen.")});
    }

    // A print queue: the pages go out as one PDF job under the form's name, on A4 also when the queue's own
    // paper is Letter, and a job the queue refuses is reported (message 4400) instead of passing for printed.
    // The print service is stood in for at the hand-over of the job.
    void aQueueGetsOneNamedA4JobAndARefusalIsReported_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("jobName");
        // The job is named by the form and the row counted from 1: RemovalReceipt at position 11
        // becomes "Austragung 12", EntryReceipt at 4 becomes "Eintragung 5".
        QTest::newRow("receipt taken") << int(RemovalReceipt) << 11 << true << "Austragung 12";
        QTest::newRow("letter taken") << int(PurchaseLetter) << 0 << true << QString::fromUtf8("Behörde beim Kauf 1");
        QTest::newRow("receipt refused") << int(EntryReceipt) << 4 << false << "Eintragung 5";
    }
    void aQueueGetsOneNamedA4JobAndARefusalIsReported() {
        QFETCH(int, kind);
        QFETCH(int, position);
        QFETCH(bool, accepted);
        QFETCH(QString, jobName);
        ScopedTestRenderer form(kind, "Formular");
        TempFolder folder;
        // The user picks the queue "Buero", whose default paper is Letter.
        PrintDialogHandler previous = setPrintDialogHandler([](const PrintRequest&, QPrinter& printer) {
            printer.setPageSize(QPageSize(QPageSize::Letter));
            return true;
        });
        // The dialog's answer names the queue "Buero".
        setAnsweredQueue("Buero");
        QList<gdi::PrintJob> jobs;
        QString pageSize;
        QStringList pages;
        // Stands in for the print service: the job's file is read inside the handler, because it
        // is gone once the print returns.
        gdi::PrintJobHandler previousJobs = gdi::setPrintJobHandler([&](const gdi::PrintJob& job) {
            jobs << job;
            pageSize = run("pdfinfo", {job.file});
            pages = pdfPages(job.file);
            gdi::PrintJobOutcome outcome;
            outcome.accepted = accepted;
            // An accepted job gets an id; a refused one gets id 0 and a reason.
            outcome.jobId = accepted ? 42 : 0;
            outcome.reason = accepted ? QString() : QStringLiteral("Printer not accepting jobs.");
            return outcome;
        });
        UiScript script;
        PageInputs inputs;
        inputs.Position = position;
        // Only the position is set; the other inputs keep their defaults.
        const bool printed = PrintForm(nullptr, kind, inputs);
        // The hooks are restored before any check, since a failed comparison leaves the function
        // and would leave them installed for later tests.
        setPrintDialogHandler(std::move(previous));
        setAnsweredQueue({});
        gdi::setPrintJobHandler(std::move(previousJobs));
        // PrintForm reports true only when the queue took the job.
        QCOMPARE(printed, accepted);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].queue, QStringLiteral("Buero"));
        QCOMPARE(jobs[0].title, jobName);
        // The job asks for A4 although the dialog left the printer on Letter.
        QCOMPARE(jobs[0].media, QStringLiteral("A4"));
        QVERIFY2(pageSize.contains("(A4)"), qPrintable(pageSize));
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages[0].contains(testPageTitle("Formular", position, 0)), qPrintable(pages[0]));
        // Message 4400 is shown only for a refused job; an accepted one shows nothing.
        QCOMPARE(script.messages(), accepted ? QStringList() : QStringList{resources::LoadString(4400)});
        // The job's file is not left behind.
        QVERIFY(!QFile::exists(jobs[0].file));
    }
};

// Builds the test runner's main function for these slots.
QTEST_MAIN(TestPagePrinter)
#include "test_page_printer.moc"
