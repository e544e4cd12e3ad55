// The main view's list print commands: the book print without year end, the journal and year-end dialog
// (refused for an empty book), the stock and period prints.
#include "printing/CAktulleWaffenlDrucken.h"
#include "printing/CDruck_Vorschau.h"
#include "printing/CJournalDruck.h"
#include "printing/CZeitraumWaffenlDrucken.h"
#include "printing/ListBooks.h"
#include "printing/PrintDialog.h"
#include "resources/StringTable.h"
#include "shell/CommandIds.h"
#include "tests/records/PrintFixture.h"
#include "tests/records/SheetFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/UiScript.h"

#include <QAction>
#include <QPointer>
#include <QtTest>

namespace {

// The preview draws the page with the dealer's data and the layout (the installation's eigentum.mdb is only
// a stand-in file).
void usePrintData(const MainWindowFixture& fx) {
    QFile::remove(fx.prog + "DATA/eigentum.mdb");
    SheetFixture::makeEigentum();
    printfixture::makeLayout();
}

const QList<QStringList> kOneEntry = {{"01.02.2006", "Pistole", "9mm", "Berkel", "P1", "N1", ""}};

} // namespace

class TestListCommands : public QObject {
    Q_OBJECT
private slots:
    void commandsAreEnabled() {
        MainWindowFixture fx;
        CMainFrame* frame = fx.start();
        QVERIFY(frame);
        for (int id : {cmd::ID_JOURNAL_OHNE_ABSCHLUSS, cmd::ID_JAHRESABSCHLUSS, cmd::ID_AKTUELLE_WAFFEN_DRUCKEN,
                       cmd::ID_ZEITRAUM_DRUCKEN}) {
            for (QAction* action : frame->commandActions(id))
                QVERIFY2(action->isEnabled(), qPrintable(QString::number(id)));
        }
    }

    void emptyBook() {
        MainWindowFixture fx;
        UiScript script;
        CMainFrame* frame = fx.start();
        QVERIFY(frame);
        usePrintData(fx);
        frame->commandActions(cmd::ID_JAHRESABSCHLUSS).first()->trigger();
        QCOMPARE(script.messages(), QStringList{resources::LoadString(554)});
        // Without year end the preview opens all the same, with no pages.
        int pages = -1;
        int kind = -1;
        auto done = onModal<CDruck_Vorschau>([&](CDruck_Vorschau* preview) {
            pages = preview->PageCount;
            kind = preview->PreviewKind;
            preview->reject();
        });
        frame->commandActions(cmd::ID_JOURNAL_OHNE_ABSCHLUSS).first()->trigger();
        QVERIFY(*done);
        QCOMPARE(kind, 4);
        QCOMPARE(pages, 0);
        QCOMPARE(JournalBookName, QStringLiteral("Korvalisto 2006"));
    }

    // The book printed without the year end asks for the printer over the main window, as the other prints
    // do, not over the hidden print dialog (which would put it in the screen's corner).
    void bookPrintAsksForThePrinterOverTheMainWindow() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kOneEntry);
        UiScript script;
        CMainFrame* frame = fx.start();
        QVERIFY(frame);
        usePrintData(fx);
        QList<QPointer<QWidget>> owners;
        auto previous = printing::setPrintDialogHandler([&](const printing::PrintRequest& request, QPrinter&) {
            owners << request.owner;
            return false;
        });
        auto done = onModal<CDruck_Vorschau>([](CDruck_Vorschau* preview) { preview->accept(); });
        frame->commandActions(cmd::ID_JOURNAL_OHNE_ABSCHLUSS).first()->trigger();
        printing::setPrintDialogHandler(std::move(previous));
        QVERIFY(*done);
        QCOMPARE(owners.size(), 1);
        QVERIFY(owners.first());
        QVERIFY(owners.first()->isVisible());
        QCOMPARE(owners.first()->window(), frame);
    }

    void dialogsOpen() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kOneEntry);
        UiScript script;
        CMainFrame* frame = fx.start();
        QVERIFY(frame);
        int journalCount = -1;
        auto journal = onModal<CJournalDruck>([&](CJournalDruck* dialog) {
            journalCount = dialog->EntryCount;
            dialog->reject();
        });
        frame->commandActions(cmd::ID_JAHRESABSCHLUSS).first()->trigger();
        QVERIFY(*journal);
        QCOMPARE(journalCount, 1);
        int stockCount = -1;
        auto stock = onModal<CAktulleWaffenlDrucken>([&](CAktulleWaffenlDrucken* dialog) {
            stockCount = dialog->EntryCount;
            dialog->reject();
        });
        frame->commandActions(cmd::ID_AKTUELLE_WAFFEN_DRUCKEN).first()->trigger();
        QVERIFY(*stock);
        QCOMPARE(stockCount, 1);
        int mode = -1;
        auto period = onModal<CZeitraumWaffenlDrucken>([&](CZeitraumWaffenlDrucken* dialog) {
            mode = dialog->PeriodMode;
            dialog->reject();
        });
        frame->commandActions(cmd::ID_ZEITRAUM_DRUCKEN).first()->trigger();
        QVERIFY(*period);
        QCOMPARE(mode, 1);
        QVERIFY(script.messages().isEmpty());
    }
};

QTEST_MAIN(TestListCommands)
#include "test_list_commands.moc"
