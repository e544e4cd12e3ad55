#include "controls/CDateEdit.h"
#include "controls/SheetToolbars.h"
#include "records/CSammelaustragung.h"
#include "records/CSammelaustragung_Eingabe.h"
#include "resources/StringTable.h"
#include "shell/SortArrowHeader.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/UiScript.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

namespace {

// Waffenart, Waffenhersteller, Waffennummer; the third is given out already.
const QList<Entry> kStock = {
    {"02.01.2006", "Pistole", "9 mm", "Walther", "P99", "N1", "", ""},
    {"03.01.2006", "Flinte", "12/70", "Beretta", "686", "N2", "", ""},
    {"04.01.2006", "Büchse", "8x57", "Sauer", "S90", "N3", "05.05.2006", ""},
    {"05.01.2006", "Revolver", ".38", "Colt", "Python", "N4", "", ""},
    {"06.01.2006", "Armbrust", "-", "Anschütz", "A1", "N5", "", ""},
};

QStringList numbers(const std::vector<SammelEintrag>& entries) {
    QStringList texts;
    for (const SammelEintrag& entry : entries)
        texts << entry.Waffennummer;
    return texts;
}

void selectRows(QTableWidget* list, std::initializer_list<int> rows) {
    list->clearSelection();
    for (int row : rows)
        list->selectionModel()->select(list->model()->index(row, 1),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

class TestBulkRemoval : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { CDateEdit::setUserLocale(QLocale(QLocale::German, QLocale::Germany)); }

    void movesEntriesKeepingTheirOwnSortData() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kStock);
        QVERIFY(fx.start("[Sort]\nCol=1\nUP=0\n"));
        UiScript script;
        SammelSortDirection.fill(0);
        CSammelaustragung dialog;
        dialog.show();
        QCOMPARE(numbers(dialog.candidates()), (QStringList{"N1", "N2", "N4", "N5"}));
        QCOMPARE(dialog.candidates()[2].Position, 3);
        // Three selected candidates move in list order.
        selectRows(dialog.candidateList(), {3, 0, 1});
        dialog.OnHinzufuegen();
        QCOMPARE(numbers(dialog.chosen()), (QStringList{"N1", "N2", "N5"}));
        QCOMPARE(numbers(dialog.candidates()), QStringList{"N4"});
        QCOMPARE(dialog.chosenList()->rowCount(), 3);
        // N5 (Armbrust) moved back falls in place by its own Waffenart.
        selectRows(dialog.chosenList(), {2});
        dialog.OnHerausnehmen();
        QCOMPARE(numbers(dialog.candidates()), (QStringList{"N4", "N5"}));
        dialog.OnColumnClick(2);
        QCOMPARE(numbers(dialog.candidates()), (QStringList{"N5", "N4"}));
        QCOMPARE(dialog.candidateList()->item(0, 2)->text(), QString("Armbrust"));
        QCOMPARE(fx.setting("Sort", "Col"), QString("2"));
        QCOMPARE(fx.setting("Sort", "UP"), QString("0"));
        QCOMPARE(dialog.candidateHeader()->image(2), 1);
        // Nothing selected: message 2000.
        dialog.candidateList()->clearSelection();
        dialog.OnHinzufuegen();
        QCOMPARE(script.messages(), QStringList{resources::LoadString(2000)});
    }

    void storedSortOfTheMainList_data() {
        QTest::addColumn<QByteArray>("sort");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("arrowColumn");
        QTest::newRow("column 9 of the main list: by number")
            << QByteArray("Col=9\nUP=1\n") << QStringList{"N1", "N2", "N4", "N5"} << -1;
        QTest::newRow("maker descending") << QByteArray("Col=4\nUP=1\n") << QStringList{"N1", "N4", "N2", "N5"} << 4;
    }
    void storedSortOfTheMainList() {
        QFETCH(QByteArray, sort);
        QFETCH(QStringList, order);
        QFETCH(int, arrowColumn);
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kStock);
        QVERIFY(fx.start("[Sort]\n" + sort));
        SammelSortDirection.fill(0);
        CSammelaustragung dialog;
        dialog.show();
        QCOMPARE(numbers(dialog.candidates()), order);
        for (int c = 0; c < CSammelaustragung::ColumnCount; ++c)
            QCOMPARE(dialog.candidateHeader()->image(c), c == arrowColumn ? 2 : 0);
        if (arrowColumn >= 0) {
            // The next click on that column sorts ascending.
            dialog.OnColumnClick(arrowColumn);
            std::reverse(order.begin(), order.end());
            QCOMPARE(numbers(dialog.candidates()), order);
        }
    }

    void austragenWritesTheBuyerOfEveryChosenEntry() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kStock);
        QVERIFY(fx.start());
        UiScript script;
        SammelSortDirection.fill(0);
        CSammelaustragung dialog;
        dialog.show();
        // Nothing chosen: message 170.
        dialog.OnAustragen();
        QCOMPARE(script.messages(), QStringList{resources::LoadString(170)});
        selectRows(dialog.candidateList(), {0, 2});
        dialog.OnHinzufuegen();
        auto done = onModal<CSammelaustragung_Eingabe>([](CSammelaustragung_Eingabe* buyer) {
            auto* date = buyer->findChild<QLineEdit*>("id1017");
            date->selectAll();
            QTest::keyClicks(date, "03072006");
            const QStringList values = {"Muster", "Max", "Hauptstr. 1", "12345", "Berlin"};
            const QStringList ids = {"id1019", "id1021", "id1027", "id1071", "id1072"};
            for (int i = 0; i < ids.size(); ++i) {
                auto* widget = buyer->findChild<QWidget*>(ids[i]);
                auto* edit = qobject_cast<QLineEdit*>(widget);
                if (!edit)
                    edit = widget->findChild<QLineEdit*>();
                edit->setText(values[i]);
            }
            buyer->onCommand(controls::BulkBuyerCommand::Speichern);
        });
        dialog.OnAustragen();
        QVERIFY(*done);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Written, 2);
        for (int position : {0, 3}) {
            CWaffenDaten data;
            data.Read(fx.book("Korvalisto 2006"), position);
            QCOMPARE(data.value(CWaffenDaten::AustragungName), QString("Muster"));
            QCOMPARE(data.value(CWaffenDaten::Ausgangsdatum), QString("03.07.2006"));
            QCOMPARE(data.value(CWaffenDaten::AustragungAnrede), QString("Herr"));
        }
        CWaffenDaten untouched;
        untouched.Read(fx.book("Korvalisto 2006"), 1);
        QVERIFY(untouched.value(CWaffenDaten::AustragungName).isEmpty());
        QVERIFY(untouched.value(CWaffenDaten::Ausgangsdatum).isEmpty());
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
            QTest::keyClick(name, Qt::Key_Return);
            QVERIFY(buyer->isVisible());
            buyer->onCommand(controls::BulkBuyerCommand::Speichern);
        });
        dialog.OnAustragen();
        QVERIFY(*done);
        QCOMPARE(script.messages(), QStringList{resources::LoadString(2005)});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Written, 0);
        CWaffenDaten data;
        data.Read(fx.book("Korvalisto 2006"), 0);
        QVERIFY(data.value(CWaffenDaten::Ausgangsdatum).isEmpty());
    }
};

QTEST_MAIN(TestBulkRemoval)
#include "test_bulk_removal.moc"
