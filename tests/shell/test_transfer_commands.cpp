/*
 * Drives the main window's data export and restore commands end to end. Each test builds a book
 * with MainWindowFixture and starts the window, then registers an onModal handler that fills the
 * dialog's fields and clicks its button. Only then is the command's action triggered, and the test
 * checks the written file or the reloaded list. UiScript collects the message boxes shown and
 * supplies their answers, so the messages can be compared with string table entries.
 */
#include "base/FolderCopy.h"
#include "base/Globals.h"
#include "resources/StringTable.h"
#include "shell/CommandIds.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/UiScript.h"
#include "transfer/CExpotExcel.h"
#include "transfer/CSicherung.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The main window's "&Datensicherung" (666) and "Daten&export" (667).
class TestTransferCommands : public QObject {
    Q_OBJECT
private slots:
    // The onModal handler is registered before the action is triggered, because the dialog opens
    // inside that trigger call; `done` is set only if the handler actually ran.
    void exportCommandWritesTheCurrentBook() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", {{"01.02.2006", "Büchse", "7x64", "Hersteller", "M1", "W1", "", "neu"}});
        QVERIFY(fx.start());
        UiScript script;
        const QString out = fx.temp.path() + "buch.csv";
        auto done = onModal<CExpotExcel>([&](CExpotExcel* dialog) {
            // The target path goes into the line edit id1273 before id1270 is clicked; rejecting
            // afterwards ends the dialog so that trigger() returns.
            dialog->findChild<QLineEdit*>("id1273")->setText(out);
            dialog->findChild<QPushButton*>("id1270")->click();
            dialog->reject();
        });
        QList<QAction*> actions = fx.frame()->commandActions(cmd::ID_DATENEXPORT);
        QVERIFY(!actions.isEmpty() && actions.first()->isEnabled());
        actions.first()->trigger();
        QVERIFY(*done);
        // Exactly one message is expected, the string table's entry 171; a second message or a
        // different one fails the comparison.
        QCOMPARE(script.messages(), QStringList{resources::LoadString(171)});
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The literal is split after \xbc because "c" is a hex digit and would otherwise be read
        // into the escape. The empty seventh field of the row does not appear between W1 and neu.
        QVERIFY(file.readAll().contains("01.02.2006;B\xc3\xbc"
                                        "chse;7x64;Hersteller;M1;W1;neu;"));
    }

    void aRestoreFromTheMainWindowReloadsTheList() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", {{"01.02.2006", "Büchse", "", "", "", "W1"}});
        QVERIFY(fx.start());
        const QString backup = fx.folder("stick/15_12_2026_10_00_00/");
        // The copy is taken while the book holds only W1; the row W2 is appended afterwards, so
        // restoring this copy must drop it again.
        QVERIFY(folders::CopyDirectory(DataFolder, QString(), fx.folder("stick/15_12_2026_10_00_00/Data/"), {}).ok);
        MainWindowFixture::appendEntries(fx.book("Korvalisto 2006"), {{"02.02.2006", "Flinte", "", "", "", "W2"}});
        // RefreshList shows W2 before the restore, so the final W1-only column proves a reload and
        // not a stale view.
        fx.view()->RefreshList();
        QCOMPARE(fx.column(6), QStringList({"W1", "W2"}));
        UiScript script;
        // Queues a yes for the question box the restore shows.
        script.answer(ui::IDYES);
        auto done = onModal<CSicherung>([&](CSicherung* dialog) {
            dialog->findChild<QLineEdit*>("id1274")->setText(backup);
            dialog->findChild<QPushButton*>("id1185")->click();
            dialog->reject();
        });
        // Every action registered for the command must be enabled, not only the one that is
        // triggered.
        for (QAction* action : fx.frame()->commandActions(cmd::ID_DATENSICHERUNG))
            QVERIFY(action->isEnabled());
        fx.frame()->commandActions(cmd::ID_DATENSICHERUNG).first()->trigger();
        QVERIFY(*done);
        // The closing message names the safety copy beside the data folder.
        const QString named = resources::LoadString(5333);
        // cleanPath drops a trailing slash, so absolutePath gives the data folder's parent:
        // /x/Data/ becomes /x/Data, and the expected prefix is /x/Recover_.
        const QString safety = QFileInfo(QDir::cleanPath(DataFolder)).absolutePath() + "/Recover_";
        // Only the part of string 5333 before its %1 is compared, followed by the path prefix,
        // since the rest of the copy's name is not known in advance.
        QVERIFY2(script.messages().last().startsWith(resources::LoadString(167) + "\n\n" +
                                                     named.left(named.indexOf("%1")) + safety),
                 qPrintable(script.messages().last()));
        QCOMPARE(fx.column(6), QStringList{"W1"});
    }
};

QTEST_MAIN(TestTransferCommands)
#include "test_transfer_commands.moc"
