/*
 * Qt Test cases for the search dialog CSuche, opened through the main window's search command or
 * built on its own. SearchFixture builds a book of five entries and writes two pick-list files
 * into the program's template data folder. fillPair drives one field and text pair as a user
 * would, and onModal scripts the dialog while the command holds it open. The tests check the rows
 * listed afterwards, the filter and settings the view keeps, cancel and Escape, F1 help, the
 * refusals that keep the dialog open, and the dialog's field lists and options.
 */
#include "resources/StringTable.h"
#include "shell/CSuche.h"
#include "shell/CommandIds.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/UiScript.h"
#include "tests/support/Waits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// The makers repeat one name in three cases and add one with a quote and one other. The
// Waffennummer values W1, W2, W3, B1 and O1 identify the listed rows in the checks.
const QList<Entry> kMakers = {
    {"02.01.2006", "Pistole", "9 mm Luger", "Walther", "P99", "W1", "", ""},
    {"03.01.2006", "Pistole", ".22 lfB", "walther", "P22", "W2", "", ""},
    {"04.01.2006", "Flinte", "12/70", "Beretta", "686", "B1", "", ""},
    {"05.01.2006", "Revolver", ".38 Spec.", "O'Neil", "Ranger", "O1", "", ""},
    {"07.01.2006", "Flinte", "20/76", "WALTHER", "F2", "W3", "", ""},
};

// Controls carry "id" plus their resource number as object name; findChild gives null when the
// dialog has no such child.
template <class T> T* child(QWidget* dialog, int id) {
    return dialog->findChild<T*>(QStringLiteral("id%1").arg(id));
}

// Chooses `field` in field combo `fieldId` as the user would and types `text` into text combo `textId`.
void fillPair(CSuche* dialog, int fieldId, const QString& field, int textId, const QString& text) {
    auto* combo = child<QComboBox>(dialog, fieldId);
    // findText gives -1 for a missing text, and index -1 leaves no entry selected. An empty text
    // picks the empty first item that fields 2 and 3 have.
    combo->setCurrentIndex(combo->findText(field));
    // The matching OnSelchangeFeld handler is called directly after the index is set, so the text
    // combo's pick list follows the chosen field. Any id other than 1035 and 1039 goes to field 3.
    if (fieldId == 1035)
        dialog->OnSelchangeFeld1();
    else if (fieldId == 1039)
        dialog->OnSelchangeFeld2();
    else
        dialog->OnSelchangeFeld3();
    // keyClicks types key by key into the combo's line edit. Input limits therefore apply, the
    // text is added to whatever is there, and an empty text types nothing.
    QTest::keyClicks(child<QComboBox>(dialog, textId)->lineEdit(), text);
}

// A settings file of a test of its own with the pick list of makers in the data folder.
struct SearchFixture : MainWindowFixture {
    // Only Waffenhersteller and Waffenkaliber get pick lists, written unsorted;
    // fieldListsPickListsAndOptions checks that the combo shows them sorted.
    SearchFixture() {
        makeBook("Korvalisto 2006", kMakers);
        write("prog/DATA/Waffenhersteller.ini", "[Eintrag]\nAnzahl=3\n1=Walther\n2=Beretta\n3=Anschütz\n");
        write("prog/DATA/Waffenkaliber.ini", "[Eintrag]\nAnzahl=2\n1=9 mm Luger\n2=.22 lfB\n");
    }
};

} // namespace

class TestSearch : public QObject {
    Q_OBJECT
private slots:
    // The listed numbers are compared sorted, so each row gives them in sorted order whatever the
    // view's sort. With OR, Revolver finds O1 and 12/70 finds B1. With AND, Pistole finds W1 and
    // W2, and only W2's .22 lfB holds 22.
    void searchCommandFiltersTheList_data() {
        QTest::addColumn<QStringList>("pairs"); // field 1, text 1, field 2, text 2
        QTest::addColumn<bool>("exactCase");
        QTest::addColumn<bool>("oder");
        QTest::addColumn<QStringList>("listed"); // Waffennummer of the listed rows
        QTest::newRow("maker in any case")
            << QStringList{"Waffenhersteller", "walther"} << false << false << QStringList{"W1", "W2", "W3"};
        QTest::newRow("maker in exact case")
            << QStringList{"Waffenhersteller", "walther"} << true << false << QStringList{"W2"};
        QTest::newRow("text with a quote")
            << QStringList{"Waffenhersteller", "O'Neil"} << false << false << QStringList{"O1"};
        QTest::newRow("OR with two pairs") << QStringList{"Waffenart", "Revolver", "Waffenkaliber", "12/70"} << false
                                           << true << QStringList{"B1", "O1"};
        QTest::newRow("AND with two pairs")
            << QStringList{"Waffenart", "Pistole", "Waffenkaliber", "22"} << false << false << QStringList{"W2"};
    }
    void searchCommandFiltersTheList() {
        QFETCH(QStringList, pairs);
        QFETCH(bool, exactCase);
        QFETCH(bool, oder);
        QFETCH(QStringList, listed);
        SearchFixture fx;
        QVERIFY(fx.start());
        UiScript script;
        QVERIFY(fx.view()->list()->isHidden());
        // Box 1030 takes the exact-case choice and box 1031 the OR choice, as the filter's
        // GrossKlein and Oder show below; button 1 runs the search.
        auto done = onModal<CSuche>([&](CSuche* dialog) {
            fillPair(dialog, 1035, pairs[0], 1071, pairs[1]);
            if (pairs.size() > 2)
                fillPair(dialog, 1039, pairs[2], 1072, pairs[3]);
            child<QCheckBox>(dialog, 1030)->setChecked(exactCase);
            child<QCheckBox>(dialog, 1031)->setChecked(oder);
            child<QPushButton>(dialog, 1)->click();
        });
        // SendCommand opens the dialog; the handler fills it while it is open.
        fx.frame()->SendCommand(cmd::ID_SUCHEN);
        QVERIFY(*done);
        // A complete pair is taken without any message.
        QVERIFY(script.messages().isEmpty());
        QStringList numbers = fx.column(6);
        // The list's order depends on the view's current sort, so the numbers are sorted before
        // the comparison.
        numbers.sort();
        QCOMPARE(numbers, listed);
        // The view took the dialog's results, pressed the search button and showed the list.
        const SuchFilter& filter = fx.view()->filter();
        QCOMPARE(filter.feldstr1, pairs[0]);
        QCOMPARE(filter.suchstr1, pairs[1]);
        QCOMPARE(filter.GrossKlein, exactCase ? 1 : 0);
        QCOMPARE(filter.Oder, oder ? 1 : 0);
        QVERIFY(fx.frame()->IsButtonPressed(cmd::ID_SUCHEN));
        QVERIFY(!fx.frame()->IsButtonPressed(cmd::ID_ALLE_ANZEIGEN));
        QVERIFY(!fx.view()->list()->isHidden());
        // Only pair 1 is remembered.
        QCOMPARE(fx.setting("Suche", "feldstr1"), pairs[0]);
        QCOMPARE(fx.setting("Suche", "suchstr1"), pairs[1]);
    }

    // The first search ticks box 1028 and finds only B1 by its whole maker text. The second dialog
    // is filled and then left through button 2.
    void cancelEmptiesTheTextsWithoutReload() {
        SearchFixture fx;
        QVERIFY(fx.start());
        UiScript script;
        auto first = onModal<CSuche>([&](CSuche* dialog) {
            fillPair(dialog, 1035, "Waffenhersteller", 1071, "Beretta");
            child<QCheckBox>(dialog, 1028)->click();
            child<QPushButton>(dialog, 1)->click();
        });
        fx.frame()->SendCommand(cmd::ID_SUCHEN);
        QVERIFY(*first);
        QCOMPARE(fx.column(6), QStringList{"B1"});
        auto second = onModal<CSuche>([&](CSuche* dialog) {
            fillPair(dialog, 1035, "Waffenart", 1071, "Pistole");
            child<QPushButton>(dialog, 2)->click();
        });
        fx.frame()->SendCommand(cmd::ID_SUCHEN);
        QVERIFY(*second);
        // Fields and texts are empty, the flags stay, the rows stay until the next reload.
        const SuchFilter& filter = fx.view()->filter();
        QVERIFY(filter.feldstr1.isEmpty() && filter.suchstr1.isEmpty());
        QCOMPARE(filter.GanzesFeld, 1);
        QCOMPARE(fx.column(6), QStringList{"B1"});
        // Only a reload applies the emptied filter, listing all five entries again.
        fx.view()->RefreshList();
        QCOMPARE(fx.column(6).size(), kMakers.size());
        // Escape cancels as "Abbrechen" does.
        CSuche dialog;
        dialog.show();
        // Though x is typed into text 1, the dialog left by Escape keeps no text.
        QTest::keyClicks(child<QComboBox>(&dialog, 1071)->lineEdit(), "x");
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.suchstr1.isEmpty());
    }

    // F1 opens the search page, as the "Hilfe" button does, and leaves the dialog open.
    void f1OpensTheHelpPage() {
        SearchFixture fx;
        // The help file must exist in the program folder for the page to open; fx.shown records
        // each opened file and page joined by "|".
        fx.write("prog/Korvalisto.chm", "chm");
        QVERIFY(fx.start());
        UiScript script;
        bool stillOpen = false;
        auto done = onModal<CSuche>(
            [&](CSuche* dialog) {
                // The dialog is made the active window so that the F1 key reaches it. The key goes
                // to the focus widget when there is one, as a user's key would.
                dialog->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(dialog, testwait::kHangGuardMs));
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_F1);
                // Visibility is read before the handler rejects the dialog.
                stillOpen = dialog->isVisible();
                dialog->reject();
            },
            120000);
        fx.frame()->SendCommand(cmd::ID_SUCHEN);
        QVERIFY(*done);
        QVERIFY(stillOpen);
        QCOMPARE(fx.shown, QStringList{fx.prog + "Korvalisto.chm|Suche.htm"});
    }

    // Each refusal shows a message and moves the focus to the control to fix. The four cases run
    // in one dialog, so each later case keeps what the earlier ones typed; the messages run 2001,
    // 2000, 2000, 2001.
    void checksKeepTheDialogOpen() {
        SearchFixture fx;
        QVERIFY(fx.start());
        UiScript script;
        CSuche dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, testwait::kHangGuardMs));
        dialog.activateWindow();
        auto* text1 = child<QComboBox>(&dialog, 1071);
        auto* text2 = child<QComboBox>(&dialog, 1072);
        auto* text3 = child<QComboBox>(&dialog, 1073);
        auto* search = child<QPushButton>(&dialog, 1);
        // No text 1.
        search->click();
        QCOMPARE(script.messages(), QStringList{resources::LoadString(2001)});
        QCOMPARE(script.requests().last().caption, QString("Hinweis"));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), text1, testwait::kHangGuardMs);
        // Text 2 without field 2.
        QTest::keyClicks(text1->lineEdit(), "Walther");
        QTest::keyClicks(text2->lineEdit(), "P99");
        search->click();
        QCOMPARE(script.messages().last(), resources::LoadString(2000));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), child<QWidget>(&dialog, 1039), testwait::kHangGuardMs);
        // Text 3 without field 3.
        fillPair(&dialog, 1039, "Modellbezeichnung", 1072, "");
        // Field 2 is now set, and the P99 typed before stays in text 2, so pair 2 is complete and
        // only text 3 lacks its field.
        QTest::keyClicks(text3->lineEdit(), "F");
        search->click();
        QCOMPARE(script.messages().last(), resources::LoadString(2000));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), child<QWidget>(&dialog, 1043), testwait::kHangGuardMs);
        // OR with only text 1.
        text2->clearEditText();
        text3->clearEditText();
        // With texts 2 and 3 empty, OR has nothing to join text 1 with. That is refused with 2001,
        // and the focus goes to text 2.
        child<QCheckBox>(&dialog, 1031)->setChecked(true);
        search->click();
        // Four messages so far, one for each refusal.
        QCOMPARE(script.messages().size(), 4);
        QCOMPARE(script.messages().last(), resources::LoadString(2001));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), text2, testwait::kHangGuardMs);
        QVERIFY(dialog.isVisible());
        // Nothing stored while the dialog refuses.
        QCOMPARE(fx.setting("Suche", "suchstr1"), QString("?"));
    }

    void fieldListsPickListsAndOptions() {
        SearchFixture fx;
        // The stored field is written as waffenKALIBER, so the preselection below shows it is
        // matched without case.
        QVERIFY(fx.start("[Suche]\nfeldstr1=waffenKALIBER\n"));
        UiScript script;
        CSuche dialog;
        dialog.show();
        auto* field1 = child<QComboBox>(&dialog, 1035);
        auto* field2 = child<QComboBox>(&dialog, 1039);
        auto* field3 = child<QComboBox>(&dialog, 1043);
        // Field 1 holds 29 names; fields 2 and 3 hold 30, starting with an empty item, so a pair
        // there can be left unset.
        QCOMPARE(field1->count(), 29);
        QCOMPARE(field2->count(), 30);
        QCOMPARE(field2->itemText(0), QString());
        const auto items = [](QComboBox* combo) {
            QStringList texts;
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
            return texts;
        };
        // The four Austragung names come in a different order in field 1 than in fields 2 and 3,
        // which are also offset by the empty item; the checks pin both orders.
        QCOMPARE(items(field1).mid(20, 4),
                 (QStringList{"Austragung Geburtsdatum", "Austragung Strasse", "Austragung PLZ", "Austragung Ort"}));
        QCOMPARE(items(field2).mid(21, 4),
                 (QStringList{"Austragung Geburtsdatum", "Austragung PLZ", "Austragung Ort", "Austragung Strasse"}));
        QCOMPARE(items(field3), items(field2));
        QCOMPARE(field2->currentIndex(), -1);
        // The stored field is preselected, found without regard to case, with its pick list sorted.
        QCOMPARE(field1->currentText(), QString("Waffenkaliber"));
        auto* text1 = child<QComboBox>(&dialog, 1071);
        // The stored field brings its pick list sorted: .22 lfB comes before 9 mm Luger, though
        // the file lists them the other way round. The text itself stays empty.
        QCOMPARE(items(text1), (QStringList{".22 lfB", "9 mm Luger"}));
        QVERIFY(text1->currentText().isEmpty());
        // Another field of pair 2 fills and empties its list.
        fillPair(&dialog, 1039, "Waffenhersteller", 1072, "");
        QCOMPARE(items(child<QComboBox>(&dialog, 1072)), (QStringList{"Anschütz", "Beretta", "Walther"}));
        // Choosing the empty item of field 2 leaves its text combo with no entries.
        fillPair(&dialog, 1039, "", 1072, "");
        QCOMPARE(child<QComboBox>(&dialog, 1072)->count(), 0);
        // The pick list needs the exact field name.
        QCOMPARE(CSuche::PickListFile("Waffenhersteller"), QString("Waffenhersteller.ini"));
        // A name that differs only in case gives an empty file name.
        QVERIFY(CSuche::PickListFile("waffenhersteller").isEmpty());
        // At most 75 characters.
        QTest::keyClicks(text1->lineEdit(), QString(80, u'x'));
        QCOMPARE(text1->currentText().size(), 75);
        // "Ganzes Feld" and "vom Anfang des Feld" exclude each other.
        auto* whole = child<QCheckBox>(&dialog, 1028);
        auto* start = child<QCheckBox>(&dialog, 1029);
        whole->click();
        start->click();
        QVERIFY(start->isChecked() && !whole->isChecked());
        whole->click();
        QVERIFY(whole->isChecked() && !start->isChecked());
    }
};

QTEST_MAIN(TestSearch)
#include "test_search.moc"
