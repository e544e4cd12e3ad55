/*
 * Qt Test cases for the main window's list view and its search filter. Each test builds a year
 * book with MainWindowFixture, starts the window (sometimes with a [Sort] section in its settings)
 * and reads back the listed columns, the header's arrow images and the stored settings. Column 6
 * holds each entry's Waffennummer and shows the row order. Column 0 holds the row's zero-based
 * position in the table, and column 1 its one-based running number. In [Sort], Col names the
 * column and UP is 0 for ascending, anything else for descending. Header image 1 is the up arrow,
 * 2 the down arrow, 0 none.
 */
#include "base/Settings.h"
#include "controls/SortArrowHeader.h"
#include "resources/StringTable.h"
#include "shell/CDaten_Verzeichnis.h"
#include "shell/CommandIds.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/UiScript.h"

#include <QAction>
#include <QLabel>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Three entries whose every column sorts differently (natural order N3, N1, N2).
const QList<Entry> kThree = {
    {"04.02.2006", "Pistole", "9 mm Luger", "walther", "P99", "N3", "", "b"},
    {"05.01.2006", "Flinte", "12/70", "Beretta", "686", "N1", "01.03.2007", "C"},
    {"31.12.2005", "revolver", ".357 Magnum", "Smith & Wesson", "Model 10", "N2", "15.02.2006", "a"},
};

// Entries for the searches: makers in several cases, a maker with a quote, a maker that holds the name
// inside it.
const QList<Entry> kMakers = {
    {"02.01.2006", "Pistole", "9 mm Luger", "Walther", "P99", "W1", "", ""},
    {"03.01.2006", "Pistole", ".22 lfB", "walther", "P22", "W2", "", ""},
    {"04.01.2006", "Flinte", "12/70", "Beretta", "686", "B1", "", ""},
    {"05.01.2006", "Revolver", ".38 Spec.", "O'Neil", "Ranger", "O1", "", ""},
    {"06.01.2006", "Büchse", "8x57 IS", "Sauer & Walther", "S 90", "S1", "", ""},
    {"07.01.2006", "Flinte", "20/76", "WALTHER", "F2", "W3", "", ""},
};

} // namespace

class TestMainView : public QObject {
    Q_OBJECT
private slots:
    // With no [Sort] section the rows come in the order kThree holds them. So column 6 reads N3,
    // N1, N2, while columns 0 and 1 count 0 to 2 and 1 to 3 down the list.
    void startsHiddenWithEveryRowListed() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kThree);
        QVERIFY(fx.start());
        QTableView* list = fx.view()->list();
        QCOMPARE(list->objectName(), QString("id111"));
        QVERIFY(list->isHidden());
        QCOMPARE(fx.column(6), QStringList({"N3", "N1", "N2"}));
        QCOMPARE(fx.column(0), QStringList({"0", "1", "2"}));
        QCOMPARE(fx.column(1), QStringList({"1", "2", "3"}));
        // Ten columns, "Record" hidden, the captions from the string table, headers movable.
        QCOMPARE(list->model()->columnCount(), 10);
        // The Record column stays in the model as column 0, but its header section is hidden, so
        // the user sees nine columns.
        QVERIFY(list->horizontalHeader()->isSectionHidden(0));
        QCOMPARE(list->model()->headerData(7, Qt::Horizontal).toString(), QString("Eingetragen"));
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QString("Record"));
        QVERIFY(list->horizontalHeader()->sectionsMovable());
        QVERIFY(list->showGrid());
        QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
        // The ID column grey, the others white.
        QCOMPARE(list->model()->index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(198, 198, 198));
        QCOMPARE(list->model()->index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
        // Default sort: running number ascending, its arrow up.
        QCOMPARE(fx.view()->header()->image(1), 1);
        QCOMPARE(fx.view()->sortColumn(), 1);
    }

    // Each row gives the Waffennummer order expected after one ascending click. For column 2 the
    // kinds are Pistole (N3), Flinte (N1) and revolver (N2); compared without case that is F, P,
    // r, hence N1, N3, N2. For column 3 the calibres start with '9', '1' and '.', and '.' sorts
    // before digits, hence N2, N1, N3.
    void columnClicksSortEveryKind_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("ascending");
        // Record and ID both follow insertion order here, so both give the order of the unsorted
        // list.
        QTest::newRow("Record") << 0 << QStringList{"N3", "N1", "N2"};
        QTest::newRow("ID") << 1 << QStringList{"N3", "N1", "N2"};
        QTest::newRow("Waffenart, no case") << 2 << QStringList{"N1", "N3", "N2"};
        QTest::newRow("Waffenkaliber") << 3 << QStringList{"N2", "N1", "N3"};
        QTest::newRow("Waffenhersteller, no case") << 4 << QStringList{"N1", "N2", "N3"};
        QTest::newRow("Modellbezeichnung") << 5 << QStringList{"N1", "N2", "N3"};
        QTest::newRow("Waffennummer") << 6 << QStringList{"N1", "N2", "N3"};
        // 05.01.2006 before 04.02.2006: January before February.
        QTest::newRow("Eingetragen by date") << 7 << QStringList{"N2", "N1", "N3"};
        // Ausgetragen is empty for N3, 15.02.2006 for N2 and 01.03.2007 for N1. The empty value
        // leads, and the dates then go by year, month and day, hence N3, N2, N1.
        QTest::newRow("Ausgetragen, empty first") << 8 << QStringList{"N3", "N2", "N1"};
        // Bemerkung holds b, C and a; without case that is a, b, C, hence N2, N3, N1.
        QTest::newRow("Bemerkung, no case") << 9 << QStringList{"N2", "N3", "N1"};
    }
    void columnClicksSortEveryKind() {
        QFETCH(int, column);
        QFETCH(QStringList, ascending);
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kThree);
        // Started sorted by another column, so that the first click on this one sorts it ascending.
        QVERIFY(fx.start(column == 6 ? "[Sort]\nCol=1\n" : "[Sort]\nCol=6\n"));
        // A click on a column other than the sorted one sorts it ascending, stores its number as
        // Col and 0 as UP, and moves the arrow there.
        fx.view()->OnColumnClick(column);
        QCOMPARE(fx.column(6), ascending);
        QCOMPARE(fx.setting("Sort", "Col"), QString::number(column));
        QCOMPARE(fx.setting("Sort", "UP"), QString("0"));
        QCOMPARE(fx.view()->header()->image(column), 1);
        // Every other column's arrow must be cleared, not just the new one set.
        for (int other = 0; other < 10; ++other)
            QCOMPARE(fx.view()->header()->image(other), other == column ? 1 : 0);
        // The numbers move with their rows.
        QCOMPARE(fx.column(1).size(), 3);
        // A second click on the same column turns the direction round: the order reverses, UP
        // becomes 1 and the arrow turns to image 2.
        fx.view()->OnColumnClick(column);
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(fx.column(6), descending);
        QCOMPARE(fx.setting("Sort", "UP"), QString("1"));
        QCOMPARE(fx.view()->header()->image(column), 2);
        QCOMPARE(fx.view()->sortColumn(), column);
    }

    // Sorting keeps the selected entry selected. N3 is selected at list row 0; after the sort by
    // Waffennummer it is the last of the three rows. So SelectedItem moves to 2, while
    // SelectedPosition still reports table position 0.
    void headerClickSortsInPlaceKeepingTheSelection() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kThree);
        QVERIFY(fx.start());
        // The list starts hidden; it is shown before its header is clicked.
        fx.view()->OnTabelleAnzeigen();
        fx.view()->SelectItem(0); // N3, position 0
        // sectionViewportPosition gives section 6's current place in the header, so the click
        // lands 5 pixels into that section in both directions.
        QTest::mouseClick(fx.view()->header()->viewport(), Qt::LeftButton, {},
                          QPoint(fx.view()->header()->sectionViewportPosition(6) + 5, 5));
        QCOMPARE(fx.column(6), QStringList({"N1", "N2", "N3"}));
        QCOMPARE(fx.view()->SelectedItem(), 2);
        QCOMPARE(fx.view()->SelectedPosition(), std::optional<int>(0));
    }

    // Each row gives the stored [Sort] lines, the order expected at start, the column that should
    // carry the arrow, and its image. Col=3 with UP=1 takes the Waffenkaliber order N2, N1, N3 and
    // reverses it to N3, N1, N2. A Col outside 0 to 9 gives the unsorted order N3, N1, N2 and an
    // arrow column of -1, so no column shows one.
    void storedSortIsRestoredWithItsArrow_data() {
        QTest::addColumn<QByteArray>("sort");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("arrowColumn");
        QTest::addColumn<int>("image");
        QTest::newRow("Waffenkaliber descending")
            << QByteArray("Col=3\nUP=1\n") << QStringList{"N3", "N1", "N2"} << 3 << 2;
        QTest::newRow("Eingetragen ascending")
            << QByteArray("Col=7\nUP=0\n") << QStringList{"N2", "N1", "N3"} << 7 << 1;
        QTest::newRow("UP other than 0 or 1 is descending")
            << QByteArray("Col=6\nUP=5\n") << QStringList{"N3", "N2", "N1"} << 6 << 2;
        QTest::newRow("Col outside 0 to 9: running order, no arrow")
            << QByteArray("Col=12\nUP=1\n") << QStringList{"N3", "N1", "N2"} << -1 << 0;
        QTest::newRow("negative Col") << QByteArray("Col=-3\nUP=0\n") << QStringList{"N3", "N1", "N2"} << -1 << 0;
    }
    void storedSortIsRestoredWithItsArrow() {
        QFETCH(QByteArray, sort);
        QFETCH(QStringList, order);
        QFETCH(int, arrowColumn);
        QFETCH(int, image);
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kThree);
        QVERIFY(fx.start("[Sort]\n" + sort));
        QCOMPARE(fx.column(6), order);
        for (int c = 0; c < 10; ++c)
            QCOMPARE(fx.view()->header()->image(c), c == arrowColumn ? image : 0);
        // Without a valid stored column there is nothing to click, so the test ends after checking
        // that no arrow shows.
        if (arrowColumn < 0)
            return;
        // The next click turns the direction round and stores the sort just done.
        fx.view()->OnColumnClick(arrowColumn);
        QStringList reversed = order;
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(fx.column(6), reversed);
        // A stored descending sort (image 2) becomes ascending and is stored as UP=0; an ascending
        // one becomes UP=1.
        QCOMPARE(fx.setting("Sort", "UP"), QString(image == 2 ? "0" : "1"));
        // Every reload applies the stored sort again.
        fx.view()->RefreshList();
        QCOMPARE(fx.column(6), reversed);
    }

    // The running number is the default sort column, so the first click on it counts as a second
    // click on the current column and sorts descending. Running numbers 3, 2, 1 belong to N2, N1,
    // N3.
    void defaultSortIsTheRunningNumberAndAClickTurnsItRound() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kThree);
        QVERIFY(fx.start());
        QCOMPARE(fx.column(6), QStringList({"N3", "N1", "N2"}));
        fx.view()->OnColumnClick(1);
        QCOMPARE(fx.column(6), QStringList({"N2", "N1", "N3"}));
        QCOMPARE(fx.setting("Sort", "UP"), QString("1"));
        QCOMPARE(fx.view()->header()->image(1), 2);
    }

    // An empty book still takes the stored sort, so column 4 shows the up arrow with no rows below
    // it.
    void emptyBookListsNothingButShowsTheArrow() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", {});
        QVERIFY(fx.start("[Sort]\nCol=4\nUP=0\n"));
        QCOMPARE(fx.view()->model()->rowCount(), 0);
        QCOMPARE(fx.view()->header()->image(4), 1);
    }

    // 10005 entries go beyond four digits: the last row must read position 10004 and running
    // number 10005, with no row dropped.
    void bookOfMoreThan9999EntriesListsEveryRow() {
        MainWindowFixture fx;
        QList<Entry> many;
        for (int i = 0; i < 10005; ++i)
            many.append({"01.01.2006", "Pistole", "9 mm", "Walther", "P99", QString("SN%1").arg(i), "", ""});
        fx.makeBook("Korvalisto 2006", many);
        QVERIFY(fx.start());
        QCOMPARE(fx.view()->model()->rowCount(), 10005);
        QCOMPARE(fx.view()->ItemText(10004, 0), QString("10004"));
        QCOMPARE(fx.view()->ItemText(10004, 1), QString("10005"));
    }

    // Each row gives up to three field and text pairs, the GanzesFeld, VomAnfang and Oder flags,
    // and the criteria text SuchFilter::Criteria must build. GanzesFeld compares with =, VomAnfang
    // with Like 'text*', and neither flag with Like '*text*'. Pairs join with AND unless Oder is
    // set. A single quote in the text is doubled, and so is a ] in a field name.
    void criteriaFromTheFilter_data() {
        QTest::addColumn<QStringList>("pairs"); // field, text, field, text, field, text
        QTest::addColumn<int>("ganzes");
        QTest::addColumn<int>("anfang");
        QTest::addColumn<int>("oder");
        QTest::addColumn<QString>("criteria");
        QTest::newRow("quote doubled") << QStringList{"Waffenhersteller", "O'Neil"} << 1 << 0 << 0
                                       << "[Waffenhersteller] = 'O''Neil'";
        QTest::newRow("prefix") << QStringList{"Waffenart", "Pis"} << 0 << 1 << 0 << "[Waffenart] Like 'Pis*'";
        QTest::newRow("contains, AND") << QStringList{"Waffenart", "Flinte", "Waffenkaliber", "12"} << 0 << 0 << 0
                                       << "[Waffenart] Like '*Flinte*' AND [Waffenkaliber] Like '*12*'";
        QTest::newRow("OR of three") << QStringList{"A", "1", "B", "2", "C", "3"} << 1 << 0 << 1
                                     << "[A] = '1' OR [B] = '2' OR [C] = '3'";
        // Pair 3 counts only when pair 2 is there; with pair 2's text empty, only pair 1 is left.
        QTest::newRow("pair 3 only after pair 2")
            << QStringList{"A", "1", "B", "", "C", "3"} << 1 << 0 << 0 << "[A] = '1'";
        QTest::newRow("bracket in a field name") << QStringList{"A]B", "x"} << 1 << 0 << 0 << "[A]]B] = 'x'";
        // Without a field for pair 1 the criteria are empty, even though pair 2 is filled.
        QTest::newRow("no pair 1") << QStringList{"", "x", "B", "y"} << 1 << 0 << 0 << "";
    }
    void criteriaFromTheFilter() {
        QFETCH(QStringList, pairs);
        QFETCH(int, ganzes);
        QFETCH(int, anfang);
        QFETCH(int, oder);
        QFETCH(QString, criteria);
        // Rows may give fewer than three pairs; the missing fields and texts are padded with empty
        // strings so that pairs[5] always exists.
        while (pairs.size() < 6)
            pairs << QString();
        SuchFilter filter;
        filter.feldstr1 = pairs[0], filter.suchstr1 = pairs[1];
        filter.feldstr2 = pairs[2], filter.suchstr2 = pairs[3];
        filter.feldstr3 = pairs[4], filter.suchstr3 = pairs[5];
        filter.GanzesFeld = ganzes, filter.VomAnfang = anfang, filter.Oder = oder;
        QCOMPARE(filter.Criteria(), criteria);
    }

    // Rows run the filter against kMakers, whose makers repeat one name in three cases, include
    // one with a quote, and include one (S1) that holds the name after other words. A whole-field
    // search in any case finds the three that equal the text.
    void searchListsTheMatchingRows_data() {
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QList<int>>("flags"); // GrossKlein, Oder, GanzesFeld, VomAnfang
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("O'Neil whole field")
            << QStringList{"Waffenhersteller", "O'Neil"} << QList<int>{0, 0, 1, 0} << QStringList{"O1"};
        QTest::newRow("whole field, any case")
            << QStringList{"Waffenhersteller", "walther"} << QList<int>{0, 0, 1, 0} << QStringList{"W1", "W2", "W3"};
        QTest::newRow("whole field, exact case")
            << QStringList{"Waffenhersteller", "walther"} << QList<int>{1, 0, 1, 0} << QStringList{"W2"};
        QTest::newRow("prefix") << QStringList{"Waffenhersteller", "wal"} << QList<int>{0, 0, 0, 1}
                                << QStringList{"W1", "W2", "W3"};
        // Contains also finds S1. With exact case, only W1 and S1 hold the capitalised spelling.
        QTest::newRow("contains") << QStringList{"Waffenhersteller", "Walther"} << QList<int>{0, 0, 0, 0}
                                  << QStringList{"W1", "W2", "S1", "W3"};
        QTest::newRow("contains, exact case")
            << QStringList{"Waffenhersteller", "Walther"} << QList<int>{1, 0, 0, 0} << QStringList{"W1", "S1"};
        QTest::newRow("AND") << QStringList{"Waffenhersteller", "walther", "Waffenart", "Flinte"}
                             << QList<int>{0, 0, 0, 0} << QStringList{"W3"};
        // Beretta is found through pair 2 and does not hold "walther" at all: it stays.
        QTest::newRow("OR, exact case keeps rows of pair 2")
            << QStringList{"Waffenhersteller", "walther", "Waffenart", "Flinte"} << QList<int>{1, 1, 0, 0}
            << QStringList{"W2", "B1"};
        QTest::newRow("nothing found") << QStringList{"Waffennummer", "X"} << QList<int>{0, 0, 0, 0} << QStringList{};
    }
    void searchListsTheMatchingRows() {
        QFETCH(QStringList, pairs);
        QFETCH(QList<int>, flags);
        QFETCH(QStringList, listed);
        while (pairs.size() < 6)
            pairs << QString();
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kMakers);
        QVERIFY(fx.start());
        // filter() gives the view's own filter by reference, so the changes take effect at the
        // next RefreshList.
        SuchFilter& filter = fx.view()->filter();
        filter.feldstr1 = pairs[0], filter.suchstr1 = pairs[1];
        filter.feldstr2 = pairs[2], filter.suchstr2 = pairs[3];
        filter.feldstr3 = pairs[4], filter.suchstr3 = pairs[5];
        filter.GrossKlein = flags[0], filter.Oder = flags[1], filter.GanzesFeld = flags[2], filter.VomAnfang = flags[3];
        fx.view()->RefreshList();
        QCOMPARE(fx.column(6), listed);
        // Listed rows are numbered 1, 2, 3, ... and keep their positions in the table.
        QStringList numbers;
        for (int i = 1; i <= listed.size(); ++i)
            numbers << QString::number(i);
        QCOMPARE(fx.column(1), numbers);
        // The position from column 0 indexes kMakers, and entry field 5 is the Waffennummer. So
        // each listed row must come from the entry at its position.
        for (int i = 0; i < listed.size(); ++i) {
            const int position = fx.column(0)[i].toInt();
            QCOMPARE(kMakers[position][5], listed[i]);
        }
        // "Tabelle alle anzeigen" empties the texts and lists every row again; the flags stay.
        fx.view()->OnAlleAnzeigen();
        QCOMPARE(fx.view()->model()->rowCount(), kMakers.size());
        QVERIFY(fx.view()->filter().suchstr1.isEmpty() && fx.view()->filter().feldstr1.isEmpty());
        QCOMPARE(fx.view()->filter().GrossKlein, flags[0]);
    }

    // SelectedPosition maps the selected list row to the row's position in the table, not to its
    // place in the list.
    void selectedRowRule() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kThree);
        QVERIFY(fx.start());
        UiScript script;
        // Nothing selected, list hidden: message 2000, then the list is shown as by 32781.
        QCOMPARE(fx.view()->SelectedPosition(), std::nullopt);
        QCOMPARE(script.messages(), QStringList{resources::LoadString(2000)});
        QCOMPARE(script.requests().first().caption, QString("Hinweis"));
        QVERIFY(!fx.view()->list()->isHidden());
        // The list shown this way also leaves the show command's toolbar button pressed and its
        // menu item checked.
        QVERIFY(fx.frame()->IsButtonPressed(cmd::ID_TABELLE_ANZEIGEN));
        QVERIFY(fx.frame()->isMenuItemChecked(cmd::ID_TABELLE_ANZEIGEN));
        // A selected row gives its position in the table, also after a sort.
        fx.view()->OnColumnClick(6); // N1, N2, N3 = positions 1, 2, 0
        // After the sort, N1, N2, N3 sit in list rows 0 to 2. So row 2 is N3 at table position 0,
        // and row 0 is N1 at position 1.
        fx.view()->SelectItem(2);
        QCOMPARE(fx.view()->SelectedPosition(), std::optional<int>(0));
        fx.view()->SelectItem(0);
        QCOMPARE(fx.view()->SelectedPosition(), std::optional<int>(1));
        // ItemText reads by list row and column: row 0 is now N1, whose Ausgetragen is 01.03.2007.
        QCOMPARE(fx.view()->ItemText(0, 8), QString("01.03.2007"));
        // A call with a row selected shows no message; the one message is still the one from the
        // empty selection.
        QCOMPARE(script.messages().size(), 1);
    }

    // The show and hide commands exclude each other. states() reads the list's visibility, then
    // the pressed state of the show and hide toolbar buttons, then the check on the show and hide
    // menu items. At start the list is hidden and the hide command is the active one.
    void showAndHideCommands() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kThree);
        CMainFrame* frame = fx.start();
        QVERIFY(frame);
        auto states = [&] {
            return QList<bool>{!fx.view()->list()->isHidden(), frame->IsButtonPressed(cmd::ID_TABELLE_ANZEIGEN),
                               frame->IsButtonPressed(cmd::ID_TABELLE_AUSBLENDEN),
                               frame->isMenuItemChecked(cmd::ID_TABELLE_ANZEIGEN),
                               frame->isMenuItemChecked(cmd::ID_TABELLE_AUSBLENDEN)};
        };
        QCOMPARE(states(), QList<bool>({false, false, true, false, true}));
        // Triggering an action bound to the show command shows the list and turns all four states
        // over.
        frame->commandActions(cmd::ID_TABELLE_ANZEIGEN).first()->trigger();
        QCOMPARE(states(), QList<bool>({true, true, false, true, false}));
        // Clicking the pressed toolbar button again keeps it pressed.
        frame->toolbarAction(cmd::ID_TABELLE_ANZEIGEN)->trigger();
        QCOMPARE(states(), QList<bool>({true, true, false, true, false}));
        frame->toolbarAction(cmd::ID_TABELLE_AUSBLENDEN)->trigger();
        QCOMPARE(states(), QList<bool>({false, false, true, false, true}));
        // All rows: search button released, its own pressed, list shown.
        frame->PressButton(cmd::ID_SUCHEN, true);
        // The search button is pressed by hand first, so that the all-rows command can be seen
        // releasing it.
        frame->commandActions(cmd::ID_ALLE_ANZEIGEN).first()->trigger();
        QVERIFY(!frame->IsButtonPressed(cmd::ID_SUCHEN));
        QVERIFY(frame->IsButtonPressed(cmd::ID_ALLE_ANZEIGEN));
        QCOMPARE(states(), QList<bool>({true, true, false, true, false}));
    }

    // The data folder command takes a folder chosen in its dialog and reloads the current book
    // from there. The new folder gets eigentum.mdb, so it counts as holding data, and a book of
    // the same name with the single entry W1.
    void dataFolderCommandReloadsFromTheNewFolder() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kThree);
        QVERIFY(fx.start());
        const QString other = fx.folder("other/");
        fx.write("other/eigentum.mdb");
        CWaffenDaten::CreateYearDatabase(other + "Korvalisto 2006.MDB");
        MainWindowFixture::appendEntries(other + "Korvalisto 2006.MDB", {kMakers[0]});
        // While the command holds the dialog open, the handler puts the folder into label id1093
        // and clicks button id1 to accept.
        auto done = onModal<CDaten_Verzeichnis>([&](CDaten_Verzeichnis* dialog) {
            dialog->findChild<QLabel*>("id1093")->setText(other);
            dialog->findChild<QPushButton*>("id1")->click();
        });
        fx.frame()->commandActions(cmd::ID_DATEN_VERZEICHNIS).first()->trigger();
        QVERIFY(*done);
        // The globals follow: DataFolder becomes the new folder, the book keeps its name, its path
        // points into the new folder, and the list shows the one entry of the new book.
        QCOMPARE(DataFolder, other);
        QCOMPARE(CurrentBookName, QString("Korvalisto 2006"));
        QCOMPARE(CurrentBookPath, other + "Korvalisto 2006.MDB");
        QCOMPARE(fx.column(6), QStringList{"W1"});
        // Cancelled: nothing changes.
        auto cancelled = onModal<CDaten_Verzeichnis>([](CDaten_Verzeichnis* dialog) { dialog->reject(); });
        // OnDatenVerzeichnis opens the same dialog directly; rejected, it leaves the book path as
        // it was.
        fx.view()->OnDatenVerzeichnis();
        QVERIFY(*cancelled);
        QCOMPARE(CurrentBookPath, other + "Korvalisto 2006.MDB");
    }
};

QTEST_MAIN(TestMainView)
#include "test_main_view.moc"
