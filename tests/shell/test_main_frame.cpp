/*
 * Drives the main window through MainWindowFixture and covers the toolbar, the dialog bar and the
 * status bar. It also covers how the year-book selector picks the current book, both at start and
 * when the user chooses one, and how context help and F1 open help pages in the frame and its
 * dialogs. Each slot builds its own fixture and starts the frame, optionally with settings text.
 * It then checks the globals CurrentBookName and CurrentBookPath, the stored Jahr key, the list
 * columns and the help requests recorded in fx.shown. UiScript records message boxes and gives
 * their answers. onModal installs a handler for the next modal dialog of a type and returns a
 * shared bool that the test checks afterwards.
 */
#include "base/Clock.h"
#include "controls/CKalender.h"
#include "records/CSheetEingabe.h"
#include "records/CTextEditList.h"
#include "records/CTextEingabe.h"
#include "resources/StringTable.h"
#include "shell/CToolbarDialog.h"
#include "shell/CommandIds.h"
#include "shell/MainPictures.h"
#include "tests/records/PrintFixture.h"
#include "tests/records/SheetFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestClock.h"
#include "tests/support/UiScript.h"
#include "tests/support/Waits.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

// The values "A1" here and "B1", "B2" below are what the tests read back from column 6, to tell
// which book's rows the list shows.
const QList<Entry> kOne = {{"05.01.2006", "Pistole", "9 mm Luger", "Walther", "P99", "A1", "", ""}};
// Both rows fall in 2007, so once this book is loaded the list holds exactly two rows, B1 and B2.
const QList<Entry> kTwo = {{"06.01.2007", "Flinte", "12/70", "Beretta", "686", "B1", "", ""},
                           {"07.01.2007", "Flinte", "20/76", "Beretta", "687", "B2", "", ""}};

// Collects the texts in index order, so the selector's sort order can be compared as one list.
QStringList items(QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// One weapon in stock, one given out (the letter after the sale needs one).
const QList<Entry> kStock = {{"04.02.2006", "Pistole", "9 mm Luger", "Walther", "P99", "N3", "", ""},
                             {"05.02.2006", "Revolver", ".357", "Ortwin", "R1", "N4", "10.03.2006", ""}};

// F1 in `dialog`, from the field that has the focus, as the dealer presses it; the pages it opened.
QStringList pressF1(MainWindowFixture& fx, QDialog* dialog) {
    // On failure the reason is returned in place of the page list, so the caller's QCOMPARE prints
    // which dialog never became active.
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog, testwait::kHangGuardMs))
        return {QStringLiteral("not active: ") + dialog->metaObject()->className()};
    // On a busy machine a dialog opened from another modal one can be active before the focus has moved into
    // it, and an F1 sent then reached no help; the dealer presses it once the dialog has the focus.
    const auto focusInside = [dialog] {
        // focusWidget is null while no widget has the focus; that case counts as not inside the
        // dialog.
        QWidget* focus = QApplication::focusWidget();
        return focus && dialog->isAncestorOf(focus);
    };
    if (!QTest::qWaitFor(focusInside, testwait::kHangGuardMs))
        return {QStringLiteral("no focus in: ") + dialog->metaObject()->className()};
    // Clearing first means only the pages opened by this one key press are returned.
    fx.shown.clear();
    // The key goes to the focus widget, so help is looked up from the field the dealer is in, not
    // from the dialog as a whole.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    return fx.shown;
}

// Chooses item `index` of the selector as the user does.
void choose(QComboBox* combo, int index) {
    // setCurrentIndex alone does not emit activated, which is the signal a user's choice sends.
    // Emitting it by hand runs the frame's handler even when the index does not change, as when
    // the current book is chosen again.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name, which reads them with QFETCH.
class TestMainFrame : public QObject {
    Q_OBJECT
private slots:
    void toolbarDialogBarAndStatusBarAreBuilt() {
        MainWindowFixture fx;
        CMainFrame* frame = fx.start();
        QVERIFY(frame);
        // Toolbar 129 in its order, pictures drawn, tooltip and status text from each command's string.
        QToolBar* toolbar = frame->toolBar();
        // The toolbar and the status bar are looked up by these object names, here and in the
        // context-help rows.
        QCOMPARE(toolbar->objectName(), QString("id59392"));
        QStringList layout;
        for (QAction* action : toolbar->actions())
            layout << (action->isSeparator() ? QString("-") : action->data().toString());
        QCOMPARE(layout, QStringList({"32775", "-", "32781", "32782", "-", "32797", "32798", "-", "32772", "32786", "-",
                                      "57664", "57669"}));
        QCOMPARE(toolbar->iconSize(), QSize(16, 16));
        QCOMPARE(frame->toolbarAction(32775)->toolTip(), QString("Einstellung Eigentümer"));
        // The status tip is the command's string resource up to its first newline; section('\n',
        // 0, 0) takes just that part.
        QCOMPARE(frame->toolbarAction(32781)->statusTip(), resources::LoadString(32781).section('\n', 0, 0));
        for (int id : {32775, 32781, 32782, 32797, 32798, 32772, 32786, 57664, 57669}) {
            // Every button needs both a picture in mainpictures and a non-empty icon on its
            // action; a null picture would leave an empty button.
            QVERIFY(!mainpictures::ToolbarPicture(id).isNull());
            QVERIFY(!frame->toolbarAction(id)->toolTip().isEmpty());
            QVERIFY(!frame->toolbarAction(id)->icon().isNull());
        }
        // The view handles the toolbar's commands, the settings sheet's 32775 among them.
        QVERIFY(frame->toolbarAction(32781)->isEnabled());
        QVERIFY(frame->toolbarAction(32775)->isEnabled());
        auto* eintragung = frame->findChild<QPushButton*>("id32771");
        auto* austragung = frame->findChild<QPushButton*>("id1032");
        QVERIFY(eintragung && austragung);
        QCOMPARE(eintragung->text(), QString("Waffen Eintragung"));
        QCOMPARE(austragung->text(), QString("Waffen Austragung"));
        // The view handles both dialog-bar commands.
        QVERIFY(eintragung->isEnabled() && austragung->isEnabled());
        for (int icon : {141, 142, 146}) {
            QVERIFY(!mainpictures::DialogBarPicture(icon).isNull());
            QVERIFY(frame->findChild<QLabel*>(QString("icon%1").arg(icon)));
        }
        // A handler installed later takes the button over and is run by its click.
        int runs = 0;
        // The handler replaces the view's handler after start. The button click and the menu
        // action both reach it, so runs ends at 2.
        frame->setCommandHandler(cmd::ID_WAFFE_EINTRAGEN, [&] { ++runs; });
        QVERIFY(eintragung->isEnabled());
        eintragung->click();
        frame->commandActions(cmd::ID_WAFFE_EINTRAGEN).first()->trigger();
        QCOMPARE(runs, 2);
        // The status bar: text pane, then UF, NUM, RF; the offscreen platform cannot tell the lock keys, so
        // the panes show their names.
        QStatusBar* status = frame->statusBar();
        QCOMPARE(status->objectName(), QString("id59393"));
        // The offscreen platform reports no lock key as on, so each indicator shows its own name
        // and not an empty pane.
        QCOMPARE(frame->findChild<QLabel*>("statusText")->text(), QString("Bereit"));
        QCOMPARE(frame->indicatorText(cmd::ID_INDICATOR_CAPS), QString("UF"));
        QCOMPARE(frame->indicatorText(cmd::ID_INDICATOR_NUM), QString("NUM"));
        QCOMPARE(frame->indicatorText(cmd::ID_INDICATOR_SCRL), QString("RF"));
        // Toolbar and dialog bar side by side at the top.
        QCOMPARE(frame->toolBarArea(toolbar), Qt::TopToolBarArea);
        // The dialog bar sits inside a toolbar band. If its parent were not a QToolBar,
        // qobject_cast would give null and the area checks would fail.
        QWidget* band = frame->dialogBar()->parentWidget();
        QCOMPARE(frame->toolBarArea(qobject_cast<QToolBar*>(band)), Qt::TopToolBarArea);
        // No break before the band keeps it on the same row as the toolbar, side by side.
        QVERIFY(!frame->toolBarBreak(qobject_cast<QToolBar*>(band)));
    }

    void barTogglesHideAndShowWithTheirCheckMarks() {
        MainWindowFixture fx;
        CMainFrame* frame = fx.start();
        QVERIFY(frame);
        // The same pair of checks runs for the toolbar and the status bar: the first trigger hides
        // the bar and clears its check mark, the second undoes both.
        for (auto [id, bar] : {std::pair<int, QWidget*>{cmd::ID_VIEW_TOOLBAR, frame->toolBar()},
                               std::pair<int, QWidget*>{cmd::ID_VIEW_STATUS_BAR, frame->statusBar()}}) {
            QAction* item = frame->commandActions(id).first();
            QVERIFY(item->isEnabled() && item->isCheckable() && item->isChecked());
            item->trigger();
            QVERIFY(bar->isHidden());
            QVERIFY(!frame->isMenuItemChecked(id));
            item->trigger();
            QVERIFY(!bar->isHidden());
            QVERIFY(frame->isMenuItemChecked(id));
        }
    }

    void selectorIsSortedAndTakesTheStoredBook_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("current");
        // The stored key and the catalogue differ only in case. They still match, and the selector
        // shows the catalogue's spelling, "korvalisto 2007".
        QTest::newRow("stored, other case") << QByteArray("[Korvalisto]\nJahr=KORVALISTO 2007\n") << "korvalisto 2007";
        // A stored book the catalogue lacks falls back to item 0 of the sorted list, not to the
        // stored name.
        QTest::newRow("not listed: item 0") << QByteArray("[Korvalisto]\nJahr=Korvalisto 1999\n") << "Korvalisto 2006";
        QTest::newRow("default Korvalisto 2006") << QByteArray() << "Korvalisto 2006";
    }
    void selectorIsSortedAndTakesTheStoredBook() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, current);
        MainWindowFixture fx;
        // The catalogue is given unsorted. The expected order, 2006, then "korvalisto 2007", then
        // 2008, shows the sort ignores case; a case-sensitive sort would put the lowercase name
        // last.
        fx.catalogue({"Korvalisto 2008", "korvalisto 2007", "Korvalisto 2006"});
        QVERIFY(fx.start(stored));
        QComboBox* combo = fx.frame()->findChild<QComboBox*>("id1071");
        QVERIFY(combo);
        // The selector is not editable, so only catalogue names can become the current book.
        QVERIFY(!combo->isEditable());
        QCOMPARE(items(combo), QStringList({"Korvalisto 2006", "korvalisto 2007", "Korvalisto 2008"}));
        QCOMPARE(combo->currentText(), current);
        QCOMPARE(CurrentBookName, current);
        // The path is the program folder, then "DATA/", then the book name, then ".MDB"; for
        // example prog + "DATA/Korvalisto 2006.MDB".
        QCOMPARE(CurrentBookPath, fx.prog + "DATA/" + current + ".MDB");
        // The missing book was created without a question; the stored key is not written at start.
        QVERIFY(QFileInfo::exists(CurrentBookPath));
        // "[Korvalisto]\nJahr=" is 18 characters, so mid(18) is the stored value and trimmed drops
        // its newline. "?" is what fx.setting gives for a key that was never written.
        QCOMPARE(fx.setting("Korvalisto", "Jahr"), stored.isEmpty() ? QString("?") : QString(stored.mid(18).trimmed()));
    }

    // Settings that name no book (a new dealer's first start): the current book is the catalogue's book of
    // the register's year, else the default, else item 0; a book the settings name stays current.
    void firstStartTakesTheBookOfTheYear_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("catalogue");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("current");
        // The rows name this instant in2026 and expect the 2026 book, so the fixed test clock lies
        // in 2026.
        const QDateTime in2026 = testclock::Instant();
        const QDateTime in2040(QDate(2040, 6, 1), QTime(10, 0), Qt::UTC);
        // The list is unsorted and holds the default book 2006, so one set of books can test the
        // year, the default and the fallback.
        const QStringList books = {"Korvalisto 2025", "Korvalisto 2027", "Korvalisto 2006", "Korvalisto 2026"};
        QTest::newRow("2026, in the catalogue") << in2026 << books << QByteArray() << "Korvalisto 2026";
        QTest::newRow("2026, other case")
            << in2026 << QStringList({"Korvalisto 2006", "KORVALISTO 2026"}) << QByteArray() << "KORVALISTO 2026";
        // An empty Jahr value counts as no stored book, so the book of the year is chosen.
        QTest::newRow("an empty key names no book")
            << in2026 << books << QByteArray("[Korvalisto]\nJahr=\n") << "Korvalisto 2026";
        // The register's dates are UTC dates: the last half hour of 2026 in UTC is 2027 in Berlin.
        QTest::newRow("31.12.2026 23:30 UTC")
            << QDateTime(QDate(2026, 12, 31), QTime(23, 30), Qt::UTC) << books << QByteArray() << "Korvalisto 2026";
        // Exactly midnight UTC already belongs to 2027, so the year comes from the UTC date.
        QTest::newRow("01.01.2027 00:00 UTC")
            << QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC) << books << QByteArray() << "Korvalisto 2027";
        // 2040 has no book in this catalogue, so the default "Korvalisto 2006" is taken.
        QTest::newRow("a year the catalogue lacks: the default")
            << in2040 << books << QByteArray() << "Korvalisto 2006";
        // Neither 2040 nor 2006 is listed. Sorting puts 2025 before 2026, so item 0 is 2025.
        QTest::newRow("lacks the year and the default: item 0")
            << in2040 << QStringList({"Korvalisto 2026", "Korvalisto 2025"}) << QByteArray() << "Korvalisto 2025";
        QTest::newRow("a stored book stays")
            << in2026 << books << QByteArray("[Korvalisto]\nJahr=Korvalisto 2025\n") << "Korvalisto 2025";
        // The stored book is missing, so item 0 of the sorted catalogue is taken. That is 2006,
        // which here is also the default.
        QTest::newRow("a stored book the catalogue lacks: item 0")
            << in2026 << books << QByteArray("[Korvalisto]\nJahr=Korvalisto 1999\n") << "Korvalisto 2006";
    }
    void firstStartTakesTheBookOfTheYear() {
        QFETCH(QDateTime, now);
        QFETCH(QStringList, catalogue);
        QFETCH(QByteArray, stored);
        QFETCH(QString, current);
        MainWindowFixture fx;
        fx.catalogue(catalogue);
        // The clock is set before start, because the book of the year is chosen while the frame
        // starts.
        Clock::setNow(now);
        const bool started = fx.start(stored) != nullptr;
        // The clock is reset before the QVERIFY, which returns from the slot on failure, so the
        // reset runs on every path.
        testclock::Fix();
        QVERIFY(started);
        QCOMPARE(fx.frame()->dialogBar()->combo()->currentText(), current);
        QCOMPARE(CurrentBookName, current);
        QCOMPARE(CurrentBookPath, fx.prog + "DATA/" + current + ".MDB");
        QVERIFY(QFileInfo::exists(CurrentBookPath));
        // Nothing is written at start: the next start decides anew.
        QCOMPARE(fx.setting("Korvalisto", "Jahr"), stored.isEmpty() ? QString("?") : QString(stored.mid(18).trimmed()));
    }

    void choosingAnotherBookReloadsAllRows() {
        MainWindowFixture fx;
        fx.catalogue({"Korvalisto 2006", "Korvalisto 2007"});
        fx.makeBook("Korvalisto 2006", kOne);
        fx.makeBook("Korvalisto 2007", kTwo);
        CMainFrame* frame = fx.start();
        QVERIFY(frame);
        UiScript script;
        // The search filter limits the list to pistols, and the search button is pressed. Both
        // must be undone by the change of book.
        fx.view()->filter().feldstr1 = "Waffenart";
        fx.view()->filter().suchstr1 = "Pistole";
        frame->PressButton(cmd::ID_SUCHEN, true);
        choose(frame->dialogBar()->combo(), 1);
        QCOMPARE(CurrentBookName, QString("Korvalisto 2007"));
        // Unlike the choice at start, a choice made in the selector writes the Jahr key at once.
        QCOMPARE(fx.setting("Korvalisto", "Jahr"), QString("Korvalisto 2007"));
        // The reload comes through the posted "Tabelle alle anzeigen".
        QTRY_COMPARE_WITH_TIMEOUT(fx.column(6), QStringList({"B1", "B2"}), testwait::kHangGuardMs);
        // The list is shown again, the search button is released and "Alle anzeigen" is pressed,
        // so the book opens unfiltered.
        QVERIFY(!fx.view()->list()->isHidden());
        QVERIFY(!frame->IsButtonPressed(cmd::ID_SUCHEN));
        QVERIFY(frame->IsButtonPressed(cmd::ID_ALLE_ANZEIGEN));
        QVERIFY(fx.view()->filter().suchstr1.isEmpty());
        QVERIFY(script.messages().isEmpty());
    }

    void missingBookAnsweredNoSelectsItem0_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("current");
        QTest::newRow("No") << int(ui::IDNO) << "Korvalisto 2006";
        QTest::newRow("Yes") << int(ui::IDYES) << "Korvalisto 2008";
    }
    void missingBookAnsweredNoSelectsItem0() {
        QFETCH(int, answer);
        QFETCH(QString, current);
        MainWindowFixture fx;
        fx.catalogue({"Korvalisto 2006", "Korvalisto 2007", "Korvalisto 2008"});
        fx.makeBook("Korvalisto 2006", kOne);
        fx.makeBook("Korvalisto 2007", kTwo);
        // The stored 2007 book is current. 2008 is in the catalogue but has no file, so choosing
        // it asks whether to create it.
        QVERIFY(fx.start("[Korvalisto]\nJahr=Korvalisto 2007\n"));
        UiScript script;
        script.answer(answer);
        QComboBox* combo = fx.frame()->dialogBar()->combo();
        choose(combo, 2);
        QCOMPARE(script.messages(), QStringList{"Möchten sie Korvalisto 2008 erstellen ?"});
        QCOMPARE(script.requests().first().caption, QString("Hinweis"));
        // The question box is requested with Yes and No buttons and the information icon.
        QCOMPARE(script.requests().first().type, unsigned(ui::MB_YESNO | ui::MB_ICONINFORMATION));
        // On No the selector falls back to item 0, 2006, not to the 2007 book that was current
        // before.
        QCOMPARE(combo->currentText(), current);
        QCOMPARE(CurrentBookName, current);
        // Either answer writes the book that ends up current to the Jahr key.
        QCOMPARE(fx.setting("Korvalisto", "Jahr"), current);
        QCOMPARE(QFileInfo::exists(fx.book("Korvalisto 2008")), answer == ui::IDYES);
        // A new 2008 book has no rows, while the fallback to 2006 lists its one entry, A1.
        QTRY_COMPARE_WITH_TIMEOUT(fx.column(6), answer == ui::IDYES ? QStringList() : QStringList{"A1"},
                                  testwait::kHangGuardMs);
    }

    void singleBookChosenAgainDoesNothing() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kOne);
        QVERIFY(fx.start());
        // Choosing the only book, which is already current, reloads nothing: the key stays
        // unwritten and the list stays hidden.
        choose(fx.frame()->dialogBar()->combo(), 0);
        // Events are processed so that any posted reload would have run before the checks.
        QCoreApplication::processEvents();
        QCOMPARE(fx.setting("Korvalisto", "Jahr"), QString("?"));
        QVERIFY(fx.view()->list()->isHidden());
    }

    void emptyCatalogueLeavesTheSelectorEmpty() {
        MainWindowFixture fx;
        fx.catalogue({});
        UiScript script;
        QVERIFY(fx.start());
        QCOMPARE(fx.frame()->dialogBar()->combo()->count(), 0);
        QCOMPARE(CurrentBookName, QString());
        // With no catalogue entry the name is empty, so the path ends in "DATA/.MDB". No such file
        // is created.
        QCOMPARE(CurrentBookPath, fx.prog + "DATA/.MDB");
        QVERIFY(!QFileInfo::exists(CurrentBookPath));
        QCOMPARE(fx.view()->model()->rowCount(), 0);
        // Showing all rows with no book opens nothing and reports no error.
        fx.view()->OnAlleAnzeigen();
        QCOMPARE(fx.view()->model()->rowCount(), 0);
        QVERIFY(script.messages().isEmpty());
    }

    void missingCatalogueIsReportedAndStartUpGoesOn() {
        MainWindowFixture fx;
        // Without the catalogue file start-up reports one message, leaves the selector empty and
        // still shows the window.
        QFile::remove(fx.prog + "Korvalisto.mdb");
        UiScript script;
        QVERIFY(fx.start());
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(fx.frame()->dialogBar()->combo()->count(), 0);
        QVERIFY(fx.frame()->isVisible());
    }

    void contextHelpShowsThePageOfTheNextClick_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("page");
        QTest::newRow("year-book selector") << "id1071"
                                            << "Korvalisto_auswahl.htm";
        QTest::newRow("toolbar button") << "id32781"
                                        << "Tabelle_anzeigen.htm";
        // A disabled button still answers a help click with its page.
        QTest::newRow("disabled toolbar button") << "id32797"
                                                 << "Behörde_kauf.htm";
        QTest::newRow("dialog-bar button") << "id1032"
                                           << "Austragung.htm";
        QTest::newRow("status bar") << "id59393"
                                    << "Statusleiste.htm";
        QTest::newRow("list area") << "CKorvalistoView"
                                   << "Korvalisto.htm";
    }
    void contextHelpShowsThePageOfTheNextClick() {
        QFETCH(QString, target);
        QFETCH(QString, page);
        MainWindowFixture fx;
        // A placeholder archive is written, so help has a file to name. fx.shown records each
        // request as "archive|page".
        fx.write("prog/Korvalisto.chm", "chm");
        fx.makeBook("Korvalisto 2006", kOne);
        CMainFrame* frame = fx.start();
        QVERIFY(frame);
        // The mode lasts for exactly one click: the click shows the target's page and ends the
        // mode.
        frame->toolbarAction(cmd::ID_CONTEXT_HELP)->trigger();
        QVERIFY(frame->inContextHelpMode());
        QWidget* widget = frame->findChild<QWidget*>(target);
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton);
        QVERIFY(!frame->inContextHelpMode());
        QCOMPARE(fx.shown, QStringList{fx.prog + "Korvalisto.chm|" + page});
        // The click did not run the command: the list is still hidden.
        QVERIFY(fx.view()->list()->isHidden());
        // Outside help mode the same click works as usual.
        if (target == "id32781") {
            QTest::mouseClick(widget, Qt::LeftButton);
            QVERIFY(!fx.view()->list()->isHidden());
        }
    }

    // F1 opens the main window's own help page, as it opens the page of a dialog.
    void f1OpensTheMainWindowsHelp() {
        MainWindowFixture fx;
        fx.write("prog/Korvalisto.chm", "chm");
        CMainFrame* frame = fx.start();
        QVERIFY(frame);
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame, testwait::kHangGuardMs));
        // The key goes to the frame itself, with no dialog open, so its own page is shown and
        // context-help mode is not entered.
        QTest::keyClick(frame, Qt::Key_F1);
        QCOMPARE(fx.shown, QStringList{fx.prog + "Korvalisto.chm|Korvalisto.htm"});
        QVERIFY(!frame->inContextHelpMode());
    }

    // F1 opens a help page in every dialog that the main window's menus and toolbar open, and in the dialogs
    // that open from theirs: the calendar and the pick-list editor (with its text input) of the entry sheet;
    // the dialog stays open.
    void f1OpensAPageInEveryDialog_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("row");        // the entry selected in the list
        QTest::addColumn<QString>("nested"); // the dialog opened from the entry sheet's weapon page, if any
        QTest::addColumn<QString>("page");
        // fromUtf8 keeps the umlauts in page names such as "Einstellung_Eigentümer.htm".
        const auto file = [](const char* page) { return QString("Korvalisto.chm|") + QString::fromUtf8(page); };
        QTest::newRow("Austragung") << cmd::ID_WAFFE_AUSTRAGEN << 0 << "" << file("Austragung_Austragung.htm");
        QTest::newRow("Eintragung") << cmd::ID_WAFFE_EINTRAGEN << 0 << "" << file("Eingabe_Waffe.htm");
        QTest::newRow("Mitteilung Kauf") << cmd::ID_MITTEILUNG_KAUF << 0 << "" << file("Behörde_Waffe.htm");
        // Row 1 is the weapon given out in kStock. The sale notice and the buyer print need an
        // entry with a removal date.
        QTest::newRow("Mitteilung Verkauf") << cmd::ID_MITTEILUNG_VERKAUF << 1 << "" << file("Behörde_Waffe.htm");
        QTest::newRow("Ausdruck Verkäufer")
            << cmd::ID_AUSDRUCK_VERKAEUFER << 0 << "" << file("Eingabe_Druck_Vorschau.htm");
        QTest::newRow("Ausdruck Käufer") << cmd::ID_AUSDRUCK_KAEUFER << 1 << ""
                                         << file("Austragung_Druck_Vorschau.htm");
        QTest::newRow("Einstellung") << cmd::ID_EINSTELLUNG_EIGENTUEMER << 0 << ""
                                     << file("Einstellung_Eigentümer.htm");
        QTest::newRow("Sammelaustragung") << cmd::ID_SAMMELAUSTRAGUNG << 0 << "" << file("Sammelaustragung.htm");
        QTest::newRow("Suche") << cmd::ID_SUCHEN << 0 << "" << file("Suche.htm");
        QTest::newRow("Datensicherung") << cmd::ID_DATENSICHERUNG << 0 << "" << file("DatenSicherung.htm");
        QTest::newRow("Datenexport") << cmd::ID_DATENEXPORT << 0 << "" << file("ExportExcel.htm");
        QTest::newRow("Daten-Verzeichnis") << cmd::ID_DATEN_VERZEICHNIS << 0 << "" << file("Daten_Verzeichnis.htm");
        QTest::newRow("Journal") << cmd::ID_JOURNAL_OHNE_ABSCHLUSS << 0 << "" << file("Journal_Druck_Vorschau.htm");
        QTest::newRow("Jahresabschluss") << cmd::ID_JAHRESABSCHLUSS << 0 << "" << file("Journal.htm");
        QTest::newRow("aktuelle Waffen") << cmd::ID_AKTUELLE_WAFFEN_DRUCKEN << 0 << ""
                                         << file("aktuelle_Waffen_drucken.htm");
        QTest::newRow("Zeitraum") << cmd::ID_ZEITRAUM_DRUCKEN << 0 << "" << file("Zeitraum_Waffen_drucken.htm");
        QTest::newRow("Info") << cmd::ID_APP_ABOUT << 0 << "" << file("Info.htm");
        // These three rows open the entry sheet and then, from its weapon page, the calendar, the
        // pick-list editor, or the text input opened from that editor.
        QTest::newRow("Kalender") << cmd::ID_WAFFE_EINTRAGEN << 0 << "Kalender" << file("Kalender.htm");
        QTest::newRow("Tabelle Liste") << cmd::ID_WAFFE_EINTRAGEN << 0 << "Liste" << file("Liste_bearbeiten.htm");
        QTest::newRow("Texteingabe") << cmd::ID_WAFFE_EINTRAGEN << 0 << "Texteingabe" << file("Text_eingabe.htm");
    }

    void f1OpensAPageInEveryDialog() {
        QFETCH(int, command);
        QFETCH(int, row);
        QFETCH(QString, nested);
        QFETCH(QString, page);
        MainWindowFixture fx;
        UiScript script;
        fx.write("prog/Korvalisto.chm", "chm");
        fx.makeBook("Korvalisto 2006", kStock);
        CMainFrame* frame = fx.start();
        QVERIFY(frame);
        // The owner data and the print layout let the print previews open with a page to show.
        QFile::remove(fx.prog + "DATA/eigentum.mdb");
        SheetFixture::makeEigentum();
        printfixture::makeLayout();
        fx.view()->OnTabelleAnzeigen();
        // The list is shown first, so that an entry can be selected for the commands that act on
        // it.
        fx.view()->SelectItem(row);
        QStringList pages;
        bool stayed = false;
        // Closing with Rejected ends the dialog's modal loop, so the command returns. stayed
        // records that F1 did not close the dialog.
        const auto f1 = [&](QDialog* dialog) {
            pages = pressF1(fx, dialog);
            stayed = dialog->isVisible();
            dialog->done(QDialog::Rejected);
        };
        std::shared_ptr<bool> opened;
        if (nested.isEmpty()) {
            opened = onModal<QDialog>(f1);
        } else {
            // Each hook is installed before the click that opens its dialog, since that click
            // blocks in the modal loop until the dialog is closed.
            opened = onModal<CSheetEingabe>([&](CSheetEingabe* sheet) {
                QWidget* weapon = &sheet->waffe();
                std::shared_ptr<bool> inner;
                if (nested == "Kalender") {
                    inner = onModal<CKalender>(f1);
                    QTest::mouseClick(weapon->findChild<QPushButton*>("id1031"), Qt::LeftButton);
                } else if (nested == "Liste") {
                    inner = onModal<CTextEditList>(f1);
                    QTest::mouseClick(weapon->findChild<QPushButton*>("id1038"), Qt::LeftButton);
                } else {
                    // The text input opens from the pick-list editor's button id1085, one level
                    // deeper than the editor itself.
                    inner = onModal<CTextEditList>([&](CTextEditList* list) {
                        auto input = onModal<CTextEingabe>(f1);
                        QTest::mouseClick(list->findChild<QPushButton*>("id1085"), Qt::LeftButton);
                        QVERIFY(*input);
                        list->done(QDialog::Rejected);
                    });
                    QTest::mouseClick(weapon->findChild<QPushButton*>("id1038"), Qt::LeftButton);
                }
                QVERIFY(*inner);
                // The sheet is closed only after its nested dialog ran, so the outer command can
                // return.
                sheet->done(QDialog::Rejected);
            });
        }
        frame->SendCommand(command);
        // On failure the recorded messages are printed; a refusal box in place of the dialog would
        // show up here.
        QVERIFY2(*opened, qPrintable(script.messages().join('|')));
        QCOMPARE(pages, QStringList{fx.prog + page});
        QVERIFY(stayed);
    }

    void contextHelpOnAMenuCommandChosenByKeyboardAndEscape() {
        MainWindowFixture fx;
        fx.write("prog/Korvalisto.chm", "chm");
        CMainFrame* frame = fx.start();
        QVERIFY(frame);
        frame->OnContextHelp();
        // In help mode the menu action shows the page of "Alle anzeigen" and does not run it, so
        // the list stays hidden.
        frame->commandActions(cmd::ID_ALLE_ANZEIGEN).first()->trigger();
        QCOMPARE(fx.shown, QStringList{fx.prog + "Korvalisto.chm|Alle_anzeigen.htm"});
        QVERIFY(fx.view()->list()->isHidden());
        frame->OnContextHelp();
        // Escape leaves help mode without a page, so fx.shown still holds only the one earlier
        // request.
        QTest::keyClick(frame, Qt::Key_Escape);
        QVERIFY(!frame->inContextHelpMode());
        QCOMPARE(fx.shown.size(), 1);
    }
};

// QTEST_MAIN builds main around the test class. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestMainFrame)
#include "test_main_frame.moc"
