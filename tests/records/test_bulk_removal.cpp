/*
 * Drives the bulk removal dialog CSammelaustragung and its buyer dialog CSammelaustragung_Eingabe
 * against a five-entry book built by MainWindowFixture, then reads the entries back with
 * CWaffenDaten to see what was written. Each case starts the fixture with an optional [Sort] block
 * and resets the stored sort directions. It moves candidates to the chosen list with selectRows
 * and OnHinzufuegen, then calls OnAustragen. The handler for the buyer dialog is registered
 * through onModal beforehand, because that dialog runs modally inside OnAustragen. UiScript
 * records the message boxes shown and supplies answers to questions, while dao fault hooks and a
 * second open CDaoDatabase make the engine refuse writes.
 */
#include "BookFixture.h"
#include "controls/CDateEdit.h"
#include "controls/SheetToolbars.h"
#include "controls/SortArrowHeader.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoFaultHook.h"
#include "records/CSammelaustragung.h"
#include "records/CSammelaustragung_Eingabe.h"
#include "resources/StringTable.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/UiScript.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Waffenart, Waffenhersteller, Waffennummer; the third is given out already.
const QList<Entry> kStock = {
    {"02.01.2006", "Pistole", "9 mm", "Walther", "P99", "N1", "", ""},
    {"03.01.2006", "Flinte", "12/70", "Beretta", "686", "N2", "", ""},
    {"04.01.2006", "Büchse", "8x57", "Sauer", "S90", "N3", "05.05.2006", ""},
    {"05.01.2006", "Revolver", ".38", "Colt", "Python", "N4", "", ""},
    {"06.01.2006", "Armbrust", "-", "Anschütz", "A1", "N5", "", ""},
};

// Keeps the entries' order, so a list can be compared with a literal such as {"N1", "N2", "N4",
// "N5"}.
QStringList numbers(const std::vector<WaffenEintrag>& entries) {
    QStringList texts;
    for (const WaffenEintrag& entry : entries)
        texts << entry.Waffennummer;
    return texts;
}

// The earlier selection is cleared first, so each call replaces it rather than adding to it; one
// index per row with the Rows flag selects the whole row.
void selectRows(QTableView* list, std::initializer_list<int> rows) {
    list->clearSelection();
    for (int row : rows)
        list->selectionModel()->select(list->model()->index(row, 1),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The removal block a buyer dialog filled by fillBuyer() returns, in the order of kBuyerFields.
const QStringList kBuyer = {"03.07.2006", "Frau",       "Muster",     "Erika", "12.08.1970", "Hauptstr. 1", "12345",
                            "Berlin",     "WBK 1/2001", "31.12.2010", "17",    "LRA Berlin", "bar bezahlt"};
// Same order as kBuyer, so removalBlock of an entry filled by fillBuyer(buyer, true) compares
// equal to kBuyer, and that of an untouched entry to a list of kBuyer.size() empty strings.
const CWaffenDaten::Field kBuyerFields[] = {
    CWaffenDaten::Ausgangsdatum,          CWaffenDaten::AustragungAnrede,
    CWaffenDaten::AustragungName,         CWaffenDaten::AustragungVorname,
    CWaffenDaten::AustragungGeburtsdatum, CWaffenDaten::AustragungStrasse,
    CWaffenDaten::AustragungPlz,          CWaffenDaten::AustragungOrt,
    CWaffenDaten::AustragungWbk,          CWaffenDaten::AustragungGueltigkeitEwb,
    CWaffenDaten::AustragungLfdNummer,    CWaffenDaten::AustragungBehoerde,
    CWaffenDaten::AustragungBemerkung};

// Types the removal date and the five address fields of kBuyer into the buyer dialog; with `complete`,
// every other field too. Then "Speichern".
void fillBuyer(CSammelaustragung_Eingabe* buyer, bool complete) {
    // Selecting the whole text first makes the typed digits replace the old date instead of being
    // inserted; the comparisons with kBuyer then rely on "03072006" ending as kBuyer[0].
    auto* date = buyer->findChild<QLineEdit*>("id1017");
    date->selectAll();
    QTest::keyClicks(date, "03072006");
    // Edit, its value in kBuyer, whether it is one of the five address fields.
    const std::tuple<const char*, int, bool> edits[] = {
        {"id1019", 2, true}, {"id1021", 3, true},  {"id1038", 4, false}, {"id1027", 5, true},   {"id1071", 6, true},
        {"id1072", 7, true}, {"id1029", 8, false}, {"id1040", 9, false}, {"id1031", 10, false}, {"id1036", 11, false}};
    // Worked example: with complete false only indices 2, 3, 5, 6 and 7 (name, first name, street,
    // postcode, town) are filled, so the date of birth, licence and remark keep what the dialog
    // shows.
    for (const auto& [id, value, address] : edits) {
        if (!complete && !address)
            continue;
        auto* widget = buyer->findChild<QWidget*>(id);
        auto* edit = qobject_cast<QLineEdit*>(widget);
        // Some ids name a container such as an editable combo box rather than a QLineEdit; the
        // line edit inside it then takes the text.
        if (!edit)
            edit = widget->findChild<QLineEdit*>();
        edit->setText(kBuyer[value]);
    }
    if (complete) {
        // Index 1 has to yield kBuyer[1] for the full-block comparisons to hold; without
        // `complete` the combo stays as opened, which austragenWritesTheBuyerOfEveryChosenEntry
        // reads back as "Herr".
        buyer->findChild<QComboBox*>("id1092")->setCurrentIndex(1);
        buyer->findChild<QPlainTextEdit*>("id1033")->setPlainText(kBuyer[12]);
    }
    buyer->onCommand(controls::BulkBuyerCommand::Speichern);
}

// The removal block of the entry at `position`.
QStringList removalBlock(const QString& book, int position) {
    CWaffenDaten data;
    data.Read(book, position);
    QStringList values;
    for (CWaffenDaten::Field field : kBuyerFields)
        values << data.value(field);
    return values;
}

} // namespace

class TestBulkRemoval : public QObject {
    Q_OBJECT
private slots:
    void snapshot() {
        // The candidate list sorted by Waffenart with two entries chosen, saved for a look
        // (KORVALISTO_SNAPSHOT_DIR keeps it).
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kStock);
        // The sort block is stored before the dialog is built, so the candidate list opens in that
        // order.
        QVERIFY(fx.start("[Sort]\nCol=2\nUP=0\n"));
        // The picture goes to KORVALISTO_SNAPSHOT_DIR when it is set, otherwise into the fixture's
        // temporary folder.
        const QString folder = qEnvironmentVariable("KORVALISTO_SNAPSHOT_DIR", fx.temp.path());
        // SortDirections() is reached through the class rather than a dialog, so it is reset to
        // keep directions clicked in earlier cases out of this one.
        CSammelaustragung::SortDirections().reset();
        CSammelaustragung dialog;
        dialog.resize(900, 560);
        dialog.show();
        // Rows 0 and 2 move to the chosen list, and row 0 of the remaining candidates is selected
        // again, so the picture shows both lists filled and a selection.
        selectRows(dialog.candidateList(), {0, 2});
        dialog.OnHinzufuegen();
        selectRows(dialog.candidateList(), {0});
        QVERIFY(dialog.grab().save(folder + "/sammelaustragung.png"));
    }

    void movesEntriesKeepingTheirOwnSortData() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kStock);
        QVERIFY(fx.start("[Sort]\nCol=1\nUP=0\n"));
        UiScript script;
        CSammelaustragung::SortDirections().reset();
        CSammelaustragung dialog;
        dialog.show();
        // N3 carries a removal date in kStock, so only the four entries in stock are candidates.
        QCOMPARE(numbers(dialog.candidates()), (QStringList{"N1", "N2", "N4", "N5"}));
        // Position is the entry's index in the book, not its row: N4 is row 2 but book entry 3.
        QCOMPARE(dialog.candidates()[2].Position, 3);
        // Three selected candidates move in list order.
        selectRows(dialog.candidateList(), {3, 0, 1});
        dialog.OnHinzufuegen();
        QCOMPARE(numbers(dialog.chosen()), (QStringList{"N1", "N2", "N5"}));
        // Only N4 stays a candidate, and the chosen view shows the same three rows as chosen().
        QCOMPARE(numbers(dialog.candidates()), QStringList{"N4"});
        QCOMPARE(dialog.chosenList()->model()->rowCount(), 3);
        // N5 (Armbrust) moved back falls in place by its own Waffenart.
        selectRows(dialog.chosenList(), {2});
        dialog.OnHerausnehmen();
        QCOMPARE(numbers(dialog.candidates()), (QStringList{"N4", "N5"}));
        dialog.OnColumnClick(2);
        // Clicking column 2 sorts by it ascending, so Armbrust (N5) comes before Revolver (N4).
        QCOMPARE(numbers(dialog.candidates()), (QStringList{"N5", "N4"}));
        QCOMPARE(dialog.candidateList()->model()->index(0, 2).data().toString(), QString("Armbrust"));
        // The click is written back to [Sort] as Col 2, UP 0, and the header shows image 1 on that
        // column; a stored UP=1 shows image 2 instead (see storedSortOfTheMainList).
        QCOMPARE(fx.setting("Sort", "Col"), QString("2"));
        QCOMPARE(fx.setting("Sort", "UP"), QString("0"));
        QCOMPARE(dialog.candidateHeader()->image(2), 1);
        // Nothing selected: message 2000.
        dialog.candidateList()->clearSelection();
        dialog.OnHinzufuegen();
        // script.messages() holds every box shown since the UiScript was made; there is only this
        // one, because the earlier moves raised none.
        QCOMPARE(script.messages(), QStringList{resources::LoadString(2000)});
    }

    void storedSortOfTheMainList_data() {
        QTest::addColumn<QByteArray>("sort");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("arrowColumn");
        // An arrowColumn of -1 matches no column index, so the loop below expects image 0 on every
        // header column.
        QTest::newRow("column 9 of the main list: by number")
            << QByteArray("Col=9\nUP=1\n") << QStringList{"N1", "N2", "N4", "N5"} << -1;
        // Worked example: sorting by maker descending gives Walther (N1), Colt (N4), Beretta (N2),
        // Anschütz (N5), with image 2 on column 4.
        QTest::newRow("maker descending") << QByteArray("Col=4\nUP=1\n") << QStringList{"N1", "N4", "N2", "N5"} << 4;
    }
    void storedSortOfTheMainList() {
        QFETCH(QByteArray, sort);
        QFETCH(QStringList, order);
        QFETCH(int, arrowColumn);
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kStock);
        // The row's bytes are appended after the "[Sort]" line, so each key in them ends with its
        // own newline.
        QVERIFY(fx.start("[Sort]\n" + sort));
        CSammelaustragung::SortDirections().reset();
        CSammelaustragung dialog;
        dialog.show();
        QCOMPARE(numbers(dialog.candidates()), order);
        // Every column is checked, so an arrow left on a second column also fails.
        for (int c = 0; c < CSammelaustragung::ColumnCount; ++c)
            QCOMPARE(dialog.candidateHeader()->image(c), c == arrowColumn ? 2 : 0);
        if (arrowColumn >= 0) {
            // The next click on that column sorts ascending.
            dialog.OnColumnClick(arrowColumn);
            // The expected order after the click is the reverse of the order the list opened in.
            std::reverse(order.begin(), order.end());
            QCOMPARE(numbers(dialog.candidates()), order);
        }
    }

    void austragenWritesTheBuyerOfEveryChosenEntry() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kStock);
        QVERIFY(fx.start());
        UiScript script;
        CSammelaustragung::SortDirections().reset();
        CSammelaustragung dialog;
        dialog.show();
        // Nothing chosen: message 170.
        dialog.OnAustragen();
        QCOMPARE(script.messages(), QStringList{resources::LoadString(170)});
        // Rows 0 and 2 are N1 and N4, book positions 0 and 3, which the loop below reads back.
        selectRows(dialog.candidateList(), {0, 2});
        dialog.OnHinzufuegen();
        // The handler is registered before OnAustragen because the buyer dialog opens modally
        // inside that call; QVERIFY(*done) fails the case when it never ran.
        auto done =
            onModal<CSammelaustragung_Eingabe>([](CSammelaustragung_Eingabe* buyer) { fillBuyer(buyer, false); });
        dialog.OnAustragen();
        QVERIFY(*done);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Written, 2);
        for (int position : {0, 3}) {
            CWaffenDaten data;
            data.Read(fx.book("Korvalisto 2006"), position);
            QCOMPARE(data.value(CWaffenDaten::AustragungName), QString("Muster"));
            QCOMPARE(data.value(CWaffenDaten::AustragungOrt), QString("Berlin"));
            QCOMPARE(data.value(CWaffenDaten::Ausgangsdatum), QString("03.07.2006"));
            // fillBuyer(buyer, false) leaves the Anrede combo as it opened, and that default is
            // what gets written.
            QCOMPARE(data.value(CWaffenDaten::AustragungAnrede), QString("Herr"));
        }
        // Position 1 (N2) stayed a candidate, so its removal fields must still be empty.
        CWaffenDaten untouched;
        untouched.Read(fx.book("Korvalisto 2006"), 1);
        QVERIFY(untouched.value(CWaffenDaten::AustragungName).isEmpty());
        QVERIFY(untouched.value(CWaffenDaten::Ausgangsdatum).isEmpty());
    }

    void engineErrorStopsTheRemovalAtThatEntry_data() {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("written");
        // The engine fails the second write, that of N5, as a full disk would: N1 is given out before it.
        QTest::newRow("second entry refused") << false << 1;
        // Another program holds the book for writing: not even the first entry can be written.
        QTest::newRow("book locked") << true << 0;
    }
    void engineErrorStopsTheRemovalAtThatEntry() {
        QFETCH(bool, locked);
        QFETCH(int, written);
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kStock);
        QVERIFY(fx.start());
        const QString book = fx.book("Korvalisto 2006");
        UiScript script;
        CSammelaustragung::SortDirections().reset();
        CSammelaustragung dialog;
        dialog.show();
        // Chosen in this order: N1, N5, N2 (positions 0, 4, 1).
        selectRows(dialog.candidateList(), {0, 3});
        dialog.OnHinzufuegen();
        // After the first move the candidates are N2 and N4, so row 0 is now N2, which is chosen
        // third.
        selectRows(dialog.candidateList(), {0});
        dialog.OnHinzufuegen();
        QCOMPARE(numbers(dialog.chosen()), (QStringList{"N1", "N5", "N2"}));

        // In the locked case this second connection keeps the book open until holder->Close()
        // below.
        std::unique_ptr<CDaoDatabase> holder;
        if (locked) {
            holder = std::make_unique<CDaoDatabase>();
            holder->Open(book, false, false, store::ConnectText(store::PasswordRole::YearBook));
        } else {
            // As the data row says, the fault hits N5's write after N1 is given out, which leaves
            // written at 1.
            dao::failWriteAfter(2, dao::ErrDiskFull);
        }
        auto done =
            onModal<CSammelaustragung_Eingabe>([](CSammelaustragung_Eingabe* buyer) { fillBuyer(buyer, true); });
        dialog.OnAustragen();
        QVERIFY(*done);

        // Message 3700 counts the entries given out and carries the engine's text; the dialog stays.
        QCOMPARE(script.messages().size(), 1);
        // The empty third argument takes the place of the engine's text, so `counted` is the
        // message's fixed start; the size check that follows requires the engine's text after it.
        const QString counted = resources::LoadString(3700).arg(written).arg(3).arg(QString());
        QVERIFY2(script.messages()[0].startsWith(counted), qPrintable(script.messages()[0]));
        QVERIFY(script.messages()[0].size() > counted.size());
        QVERIFY(dialog.isVisible());
        // Written counts entries given out across calls; it reaches 3 only after the second
        // OnAustragen.
        QCOMPARE(dialog.Written, written);
        // Those given out leave the chosen list.
        const QStringList order = {"N1", "N5", "N2"};
        // Entries leave the chosen list from the front, so order.mid(written) remains: N5 and N2
        // after one write, all three after none. Column 6 of the chosen view shows the same
        // numbers.
        QCOMPARE(numbers(dialog.chosen()), order.mid(written));
        QCOMPARE(columnTexts(dialog.chosenList(), 6), order.mid(written));
        QCOMPARE(numbers(dialog.candidates()), QStringList{"N4"});

        // The cause goes away (the book can be read again); each entry is given out whole or not at all.
        if (locked)
            holder->Close();
        // Called in both cases; in the locked case no fault was set, so clearing it has no effect.
        dao::clearWriteFault();
        // One empty string per removal field, matching removalBlock of an entry never given out.
        const QStringList untouched(kBuyer.size(), QString());
        const int positions[] = {0, 4, 1};
        // Worked example: with written 1, position 0 must hold kBuyer while positions 4 and 1 stay
        // empty; a partly written block at the failing entry breaks this comparison.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(removalBlock(book, positions[i]), i < written ? kBuyer : untouched);

        // "Austragen" again gives out the rest and ends the dialog.
        done = onModal<CSammelaustragung_Eingabe>([](CSammelaustragung_Eingabe* buyer) { fillBuyer(buyer, true); });
        dialog.OnAustragen();
        QVERIFY(*done);
        // The count is still 1, so the second run raised no message.
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Written, 3);
        for (int position : positions)
            QCOMPARE(removalBlock(book, position), kBuyer);
        // Position 3 is N4, never chosen, so its block stays empty.
        QVERIFY(removalBlock(book, 3) == untouched);
    }

    void lockedBookEndsTheOpening() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kStock);
        QVERIFY(fx.start());
        const QString book = fx.book("Korvalisto 2006");
        UiScript script;
        // The book is opened before the dialog is built, so the dialog meets the lock while
        // opening rather than while writing.
        CDaoDatabase holder;
        holder.Open(book, false, false, store::ConnectText(store::PasswordRole::YearBook));
        QString locked;
        // The expected text comes from CDaoException::Throw for ErrFileLocked and this book, so
        // the comparison follows that class's own wording.
        try {
            CDaoException::Throw(dao::ErrFileLocked, book);
        } catch (const CDaoException& error) {
            locked = error.GetDescription();
        }
        CSammelaustragung dialog;
        // The dialog closes itself after the message; should it stay open, the watch fails the test.
        onModal<CSammelaustragung>([](CSammelaustragung*) {});
        // exec() has to return by itself after the message, and it returns Rejected.
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(script.messages(), QStringList{locked});
        holder.Close();
        // Nothing was chosen, so nothing was written before the dialog ended.
        QCOMPARE(dialog.Written, 0);
    }

    // A removal date before the intake date of a chosen weapon is given out only after the dealer's Ja; the
    // question names both dates (the latest intake date when several weapons came in later). Nein keeps the
    // buyer dialog open with what was typed, and nothing is written.
    void removalDateBeforeAnIntakeAsksFirst_data() {
        QTest::addColumn<QList<int>>("rows"); // candidates chosen: 0 N1 (02.01.), 1 N2 (03.01.), 2 N4, 3 N5
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("question");
        const QString one = resources::LoadString(3710);
        const QString several = resources::LoadString(3711);
        // Worked example: row 2 is N4 (position 3), taken in on 05.01.2006, after the removal date
        // 03.01.2006, so question 3710 names both dates.
        QTest::newRow("one weapon taken in later")
            << QList<int>{2} << QList<int>{3} << true << one.arg("03.01.2006", "05.01.2006");
        // Worked example: N1, N4 and N5 sit at positions 0, 3 and 4; N4 and N5 came in after
        // 03.01.2006, the later on 06.01.2006, so 3711 gets that date and the count 2.
        QTest::newRow("two of three taken in later")
            << QList<int>{0, 2, 3} << QList<int>{0, 3, 4} << true << several.arg("03.01.2006", "06.01.2006").arg(2);
        // N2 came in on 03.01.2006, the removal date itself, so an intake on the same day raises
        // no question.
        QTest::newRow("taken in before or on the day") << QList<int>{0, 1} << QList<int>{0, 1} << false << QString();
    }

    void removalDateBeforeAnIntakeAsksFirst() {
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, positions);
        QFETCH(bool, asks);
        QFETCH(QString, question);
        // Checks the data rows themselves: a row that asks must carry its question, and a row that
        // does not ask must carry none.
        QCOMPARE(question.isEmpty(), !asks);
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kStock);
        QVERIFY(fx.start());
        const QString book = fx.book("Korvalisto 2006");
        UiScript script;
        CSammelaustragung::SortDirections().reset();
        CSammelaustragung dialog;
        dialog.show();
        dialog.candidateList()->clearSelection();
        for (int row : rows)
            dialog.candidateList()->selectionModel()->select(dialog.candidateList()->model()->index(row, 1),
                                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        dialog.OnHinzufuegen();
        QCOMPARE(int(dialog.chosen().size()), int(rows.size()));
        // Starts true so that rows which never ask pass; only the No branch can set it false.
        bool keptOnNo = true;
        auto done = onModal<CSammelaustragung_Eingabe>([&](CSammelaustragung_Eingabe* buyer) {
            auto* date = buyer->findChild<QLineEdit*>("id1017");
            date->selectAll();
            QTest::keyClicks(date, "3.1.2006");
            // The short typed date is widened to two-digit day and month, the same text that is
            // written as Ausgangsdatum.
            QCOMPARE(date->text(), QString("03.01.2006"));
            for (const auto& [id, text] :
                 {std::pair{"id1019", "Muster"}, std::pair{"id1021", "Erika"}, std::pair{"id1027", "Hauptstr. 1"}}) {
                buyer->findChild<QLineEdit*>(id)->setText(text);
            }
            // Postcode and town are editable combo boxes, so they are set through their edit text.
            buyer->findChild<QComboBox*>("id1071")->setEditText("12345");
            buyer->findChild<QComboBox*>("id1072")->setEditText("Berlin");
            if (!asks) {
                buyer->onCommand(controls::BulkBuyerCommand::Speichern);
                return;
            }
            // The answer is queued before Speichern because the question box is shown inside that
            // call.
            script.answer(ui::IDNO);
            buyer->onCommand(controls::BulkBuyerCommand::Speichern);
            // After No the buyer dialog must stay open, keep the typed values and put the focus
            // back on the date edit.
            keptOnNo = buyer->isVisible() && date->text() == "03.01.2006" &&
                       buyer->findChild<QLineEdit*>("id1019")->text() == "Muster" && buyer->focusWidget() == date;
            script.answer(ui::IDYES);
            buyer->onCommand(controls::BulkBuyerCommand::Speichern);
        });
        dialog.OnAustragen();
        QVERIFY(*done);
        QVERIFY(keptOnNo);
        // The question appears once for the No and once for the Yes, with the same text both
        // times.
        QCOMPARE(script.messages(), asks ? QStringList({question, question}) : QStringList());
        if (asks) {
            const ui::Request& asked = script.requests().first();
            // Yes/No with the second button as default, so the default answer is No.
            QCOMPARE(asked.type, unsigned(ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2));
            QCOMPARE(ui::DefaultAnswer(asked.type), int(ui::IDNO));
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Every chosen entry gets the date and the buyer, including one taken in on the removal
        // date itself.
        for (int position : positions) {
            CWaffenDaten data;
            data.Read(book, position);
            QCOMPARE(data.value(CWaffenDaten::Ausgangsdatum), QString("03.01.2006"));
            QCOMPARE(data.value(CWaffenDaten::AustragungName), QString("Muster"));
        }
    }

    // Nein alone leaves the book as it was: the buyer dialog, then closed, gives nothing out.
    void removalDateRefusedWritesNothing() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kStock);
        QVERIFY(fx.start());
        const QString book = fx.book("Korvalisto 2006");
        UiScript script;
        CSammelaustragung::SortDirections().reset();
        CSammelaustragung dialog;
        dialog.show();
        // Row 3 is N5 at position 4, taken in on 06.01.2006, after the removal date 01.01.2006
        // typed below.
        selectRows(dialog.candidateList(), {3});
        dialog.OnHinzufuegen();
        auto done = onModal<CSammelaustragung_Eingabe>([&](CSammelaustragung_Eingabe* buyer) {
            auto* date = buyer->findChild<QLineEdit*>("id1017");
            date->selectAll();
            QTest::keyClicks(date, "01012006");
            for (const char* id : {"id1019", "id1021", "id1027"})
                buyer->findChild<QLineEdit*>(id)->setText("x");
            buyer->findChild<QComboBox*>("id1071")->setEditText("12345");
            buyer->findChild<QComboBox*>("id1072")->setEditText("Berlin");
            script.answer(ui::IDNO);
            buyer->onCommand(controls::BulkBuyerCommand::Speichern);
            QVERIFY(buyer->isVisible());
            // Escape closes the buyer dialog after the refusal; OnAustragen then returns without
            // writing.
            QTest::keyClick(buyer, Qt::Key_Escape);
        });
        dialog.OnAustragen();
        QVERIFY(*done);
        QCOMPARE(script.messages(), QStringList{resources::LoadString(3710).arg("01.01.2006", "06.01.2006")});
        // The bulk dialog stays open, whereas a save ends it as Accepted.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.Written, 0);
        CWaffenDaten data;
        data.Read(book, 4);
        QVERIFY(data.value(CWaffenDaten::Ausgangsdatum).isEmpty());
        QVERIFY(data.value(CWaffenDaten::AustragungName).isEmpty());
    }

    void buyerWithoutAddressWritesNothing() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kStock);
        QVERIFY(fx.start());
        UiScript script;
        CSammelaustragung dialog;
        dialog.show();
        selectRows(dialog.candidateList(), {0});
        dialog.OnHinzufuegen();
        auto done = onModal<CSammelaustragung_Eingabe>([](CSammelaustragung_Eingabe* buyer) {
            // Name alone: message 2005, the dialog stays; emptied again it is accepted.
            auto* name = buyer->findChild<QLineEdit*>("id1019");
            name->setText("Muster");
            buyer->onCommand(controls::BulkBuyerCommand::Speichern);
            QVERIFY(buyer->isVisible());
            name->clear();
            // Return in the name edit must not close the dialog either.
            QTest::keyClick(name, Qt::Key_Return);
            QVERIFY(buyer->isVisible());
            // With every address field empty the save is accepted, yet the checks below show that
            // nothing is written.
            buyer->onCommand(controls::BulkBuyerCommand::Speichern);
        });
        dialog.OnAustragen();
        QVERIFY(*done);
        QCOMPARE(script.messages(), QStringList{resources::LoadString(2005)});
        // The bulk dialog ends Accepted even though Written stays 0.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Written, 0);
        CWaffenDaten data;
        data.Read(fx.book("Korvalisto 2006"), 0);
        QVERIFY(data.value(CWaffenDaten::Ausgangsdatum).isEmpty());
    }
};

QTEST_MAIN(TestBulkRemoval)
#include "test_bulk_removal.moc"
