// The main view's list print commands: the book print without year end and the journal and year-end dialog
// (both refused for an empty book; the list reloaded after a carry-over), the stock and period prints.
#include "base/Clock.h"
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
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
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
        // Neither the year-end dialog nor the book print has a page to show: both say so, no preview opens.
        // A preview would open while its command runs; what the commands posted is handled before the check.
        const auto previewed = onModal<CDruck_Vorschau>([](CDruck_Vorschau* shown) { shown->reject(); });
        frame->commandActions(cmd::ID_JAHRESABSCHLUSS).first()->trigger();
        frame->commandActions(cmd::ID_JOURNAL_OHNE_ABSCHLUSS).first()->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(script.messages(), QStringList(2, resources::LoadString(554)));
        QVERIFY(!*previewed);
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

    // After a carry-over out of the listed book its carried rows show their removal date at once.
    void carryOverReloadsTheList() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", {{"01.02.2006", "Pistole", "9mm", "Berkel", "P1", "N1", ""},
                                        {"03.02.2006", "Revolver", "357", "Berkel", "R1", "N2", "04.05.2006"}});
        Clock::setNow(QDateTime(QDate(2007, 1, 15), QTime(10, 0), Qt::UTC));
        UiScript script;
        CMainFrame* frame = fx.start();
        QVERIFY(frame);
        fx.catalogue({"Korvalisto 2006", "Korvalisto 2007"});
        QCOMPARE(fx.column(8), QStringList({"", "04.05.2006"}));
        auto journal = onModal<CJournalDruck>([&](CJournalDruck* dialog) {
            auto* nach = dialog->findChild<QComboBox*>("id1086");
            nach->setCurrentIndex(nach->findText("Korvalisto 2007"));
            dialog->findChild<QPushButton*>("id1087")->click();
            dialog->reject();
        });
        frame->commandActions(cmd::ID_JAHRESABSCHLUSS).first()->trigger();
        QVERIFY(*journal);
        QCOMPARE(script.messages(), QStringList{"Es wurden 1 Einträge übernommen!"});
        QCOMPARE(fx.column(8), QStringList({QStringLiteral("15.01.2007"), "04.05.2006"}));
        // Closing the dialog without a carry-over leaves the list as it is.
        auto closed = onModal<CJournalDruck>([](CJournalDruck* dialog) { dialog->reject(); });
        frame->commandActions(cmd::ID_JAHRESABSCHLUSS).first()->trigger();
        QVERIFY(*closed);
        QCOMPARE(fx.column(8), QStringList({QStringLiteral("15.01.2007"), "04.05.2006"}));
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
