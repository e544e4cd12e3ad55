/*
 * Tests the bulk-buyer dialog CSammelaustragung_Eingabe on a SheetFixture. The dialog is shown as
 * the active window, because its PLZ and Wohnort combo boxes complete each other only when the
 * focus enters one of them. The tests cover that completion, the calendar buttons beside the three
 * date fields, and the customer picker CAdr_Kunde filling the buyer. They also check that
 * Speichern refuses an incomplete removal date. Results are read from the field texts, the
 * dialog's Werte after Speichern and the messages the fixture's script collects.
 */
#include "SheetFixture.h"
#include "controls/CKalender.h"
#include "controls/SheetToolbars.h"
#include "records/CSammelaustragung_Eingabe.h"
#include "resources/StringTable.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Waits.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QPushButton>

#include <memory>

namespace {

// One customer record in the order of the Werte fields compared after Speichern: Name, Vorname,
// Geburtsdatum, Strasse, PLZ, Ort, WBK, GueltigkeitEWB, Behoerde.
const QStringList kCustomer = {"Brandt",      "Jonas",       "14.02.1980", "Lindenallee 5",    "66111",
                               "Saarbrücken", "WBK 77/2019", "31.12.2030", "Stadt Saarbrücken"};

QDate todayUtc() {
    return BookFixture::kToday;
}

// The buyer dialog shown as the active window, so that its fields take the focus.
void activate(QWidget* window) {
    window->show();
    window->activateWindow();
    // Waits no longer than the hang guard for the window to become active.
    QVERIFY(QTest::qWaitForWindowActive(window, testwait::kHangGuardMs));
}

// Moves the focus into `field` and lets the command that the focus change posts run.
void enter(QWidget* field) {
    field->setFocus();
    // Checks that the focus really moved, which needs the active window.
    QCOMPARE(QApplication::focusWidget(), field);
    // Runs the events posted by the focus change, so the completion has happened before the test
    // reads the fields.
    QCoreApplication::processEvents();
}

} // namespace

class TestBulkBuyer : public QObject {
    Q_OBJECT
private slots:
    void postalFieldsCompleteEachOther_data();
    void postalFieldsCompleteEachOther();
    void calendarButtonsSetTheirField_data();
    void calendarButtonsSetTheirField();
    void customerPickerFillsTheBuyerOnly();
    void incompleteTypedDateIsRefused();
};

// Matching is case-insensitive, including umlauts in capitals, and the town text is kept as typed.
// A field that already holds a typed value is never replaced, and its list stays empty. An unknown
// town or code fills nothing; "trier" alone fills the first of its two codes, 54290.
void TestBulkBuyer::postalFieldsCompleteEachOther_data() {
    QTest::addColumn<QString>("plz");
    QTest::addColumn<QString>("ort");
    QTest::addColumn<bool>("enterPlz"); // else the Wohnort field is entered
    QTest::addColumn<QString>("plzAfter");
    QTest::addColumn<QString>("ortAfter");
    QTest::addColumn<QStringList>("list"); // the drop-down list of the entered field
    QTest::newRow("town gives its codes") << ""
                                          << "trier" << true << "54290"
                                          << "trier" << QStringList{"54290", "54292"};
    QTest::newRow("town in capitals, umlaut") << ""
                                              << "SAARBRÜCKEN" << true << "66111"
                                              << "SAARBRÜCKEN" << QStringList{"66111"};
    QTest::newRow("code gives its town") << "01067"
                                         << "" << false << "01067"
                                         << "Dresden" << QStringList{"Dresden"};
    QTest::newRow("typed code kept") << "99999"
                                     << "trier" << true << "99999"
                                     << "trier" << QStringList{};
    QTest::newRow("typed town kept") << "54290"
                                     << "Trier-Ehrang" << false << "54290"
                                     << "Trier-Ehrang" << QStringList{};
    QTest::newRow("unknown town") << ""
                                  << "Nirgendwo" << true << ""
                                  << "Nirgendwo" << QStringList{};
    QTest::newRow("unknown code") << "00000"
                                  << "" << false << "00000"
                                  << "" << QStringList{};
}

void TestBulkBuyer::postalFieldsCompleteEachOther() {
    QFETCH(QString, plz);
    QFETCH(QString, ort);
    QFETCH(bool, enterPlz);
    QFETCH(QString, plzAfter);
    QFETCH(QString, ortAfter);
    QFETCH(QStringList, list);
    SheetFixture f;
    CSammelaustragung_Eingabe buyer;
    activate(&buyer);
    auto* plzBox = child<QComboBox>(&buyer, 1071);
    auto* ortBox = child<QComboBox>(&buyer, 1072);
    plzBox->setEditText(plz);
    ortBox->setEditText(ort);
    QComboBox* entered = enterPlz ? plzBox : ortBox;
    enter(entered);
    QCOMPARE(plzBox->currentText(), plzAfter);
    QCOMPARE(ortBox->currentText(), ortAfter);
    QStringList items;
    for (int i = 0; i < entered->count(); ++i)
        items << entered->itemText(i);
    QCOMPARE(items, list);
    // The caret stands at the end of the field, found or typed.
    QCOMPARE(entered->lineEdit()->cursorPosition(), int(entered->currentText().size()));
    QVERIFY(f.script.messages().isEmpty());
}

// The calendar handler moves the selection two days on from where it opened. An accepted row
// therefore expects the opening day plus two, so 07.03.2026 becomes 09.03.2026, while a cancelled
// row keeps the text. An empty text or a 9-character date opens on today, giving today plus two.
void TestBulkBuyer::calendarButtonsSetTheirField_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("opensOn");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("textAfter");
    const QString inTwoDays = todayUtc().addDays(2).toString("dd.MM.yyyy");
    QTest::newRow("removal date") << 1035 << 1017 << "07.03.2026" << QDate(2026, 3, 7) << true << "09.03.2026";
    QTest::newRow("emptied removal date: today") << 1035 << 1017 << "" << todayUtc() << true << inTwoDays;
    QTest::newRow("birth date") << 1041 << 1038 << "14.02.1980" << QDate(1980, 2, 14) << true << "16.02.1980";
    QTest::newRow("birth date, cancelled")
        << 1041 << 1038 << "14.02.1980" << QDate(1980, 2, 14) << false << "14.02.1980";
    QTest::newRow("EWB date of 9 characters: today") << 1042 << 1040 << "31.12.203" << todayUtc() << true << inTwoDays;
    QTest::newRow("EWB date") << 1042 << 1040 << "01.06.2028" << QDate(2028, 6, 1) << true << "03.06.2028";
}

void TestBulkBuyer::calendarButtonsSetTheirField() {
    QFETCH(int, button);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QDate, opensOn);
    QFETCH(bool, accepted);
    QFETCH(QString, textAfter);
    SheetFixture f;
    CSammelaustragung_Eingabe buyer;
    activate(&buyer);
    auto* edit = child<QLineEdit>(&buyer, field);
    edit->setText(text);
    // The handler captures by value, so the opening day is written through a shared pointer that
    // the test can still read afterwards.
    auto startedOn = std::make_shared<QDate>();
    auto opened = onModal<CKalender>([=](CKalender* calendar) {
        *startedOn = calendar->calendar()->selectedDate();
        calendar->calendar()->setSelectedDate(startedOn->addDays(2));
        if (accepted)
            calendar->accept();
        else
            calendar->reject();
    });
    QTest::mouseClick(child<QPushButton>(&buyer, button), Qt::LeftButton);
    QVERIFY(*opened);
    QCOMPARE(*startedOn, opensOn);
    QCOMPARE(edit->text(), textAfter);
}

void TestBulkBuyer::customerPickerFillsTheBuyerOnly() {
    SheetFixture f;
    BookFixture::kunden({kCustomer});
    CSammelaustragung_Eingabe buyer;
    activate(&buyer);
    // These fields are set before picking to check that the picker leaves the date, number and
    // remark alone while overwriting the name edit 1019.
    child<QComboBox>(&buyer, 1092)->setCurrentIndex(2);
    child<QLineEdit>(&buyer, 1017)->setText("01.02.2026");
    child<QLineEdit>(&buyer, 1019)->setText("Vorher");
    child<QLineEdit>(&buyer, 1031)->setText("17");
    child<QPlainTextEdit>(&buyer, 1033)->setPlainText("Zwei\nZeilen");

    // A picker that is closed changes nothing.
    auto closed = onModal<CAdr_Kunde>([](CAdr_Kunde* book) { book->reject(); });
    QTest::mouseClick(child<QPushButton>(&buyer, 1097), Qt::LeftButton);
    QVERIFY(*closed);
    QCOMPARE(child<QLineEdit>(&buyer, 1019)->text(), QString("Vorher"));
    QCOMPARE(child<QComboBox>(&buyer, 1071)->currentText(), QString());

    // The picker must open on the customer book; the first row is taken with Übernehmen.
    auto picked = onModal<CAdr_Kunde>([](CAdr_Kunde* book) {
        QCOMPARE(book->DatabaseName, QString("Adresse_Kunde"));
        book->list()->selectRow(0);
        clickTool(book, controls::AddressBookCommand::Uebernehmen);
    });
    QTest::mouseClick(child<QPushButton>(&buyer, 1097), Qt::LeftButton);
    QVERIFY(*picked);
    QCOMPARE(child<QLineEdit>(&buyer, 1019)->text(), QString("Brandt"));
    QCOMPARE(child<QComboBox>(&buyer, 1072)->currentText(), QString("Saarbrücken"));

    // Speichern hands the picked customer on with the fields the picker leaves alone.
    if (!buyer.isActiveWindow())
        activate(&buyer);
    clickSheetTool(&buyer, controls::BulkBuyerCommand::Speichern);
    QVERIFY(f.script.messages().isEmpty());
    QCOMPARE(buyer.result(), int(QDialog::Accepted));
    QCOMPARE(QStringList({buyer.Werte.Name, buyer.Werte.Vorname, buyer.Werte.Geburtsdatum, buyer.Werte.Strasse,
                          buyer.Werte.PLZ, buyer.Werte.Ort, buyer.Werte.WBK, buyer.Werte.GueltigkeitEWB,
                          buyer.Werte.Behoerde}),
             kCustomer);
    QCOMPARE(buyer.Werte.Anrede, QString("Firma"));
    QCOMPARE(buyer.Werte.Ausgangsdatum, QString("01.02.2026"));
    QCOMPARE(buyer.Werte.LfdNummer, QString("17"));
    // The remark is stored with CR LF line ends, as the removal page stores it.
    QCOMPARE(buyer.Werte.Bemerkung, QString("Zwei\r\nZeilen"));
}

// A removal date the dealer typed incompletely stays as typed, and "Speichern" refuses it with a message
// naming the field: the dialog stays open with the focus in the date.
void TestBulkBuyer::incompleteTypedDateIsRefused() {
    SheetFixture f;
    CSammelaustragung_Eingabe buyer;
    activate(&buyer);
    auto* date = child<QLineEdit>(&buyer, 1017);
    date->setText(QString());
    date->setFocus();
    // The edit inserts the separators itself, so the four digits show as "01.02".
    QTest::keyClicks(date, "0102");
    QCOMPARE(date->text(), QString("01.02"));
    clickSheetTool(&buyer, controls::BulkBuyerCommand::Speichern);
    // The message is string 2140 with the field name "Ausgangsdatum" filled in.
    QCOMPARE(f.script.messages(), QStringList{resources::LoadString(2140).arg("Ausgangsdatum")});
    QVERIFY(buyer.isVisible());
    QCOMPARE(QApplication::focusWidget(), date);
    // The refused text is kept with the caret at its end, so these digits complete it to
    // "01.02.2026".
    QTest::keyClicks(date, "2026");
    clickSheetTool(&buyer, controls::BulkBuyerCommand::Speichern);
    QCOMPARE(buyer.result(), int(QDialog::Accepted));
    QCOMPARE(buyer.Werte.Ausgangsdatum, QString("01.02.2026"));
}

QTEST_MAIN(TestBulkBuyer)
#include "test_bulk_buyer.moc"
