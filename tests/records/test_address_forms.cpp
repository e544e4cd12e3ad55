/*
 * Drives the new-address dialogs for authorities (CAdr_Behoerde_neu) and customers
 * (CAdr_Kunde_neu) through Qt Test, each case on a fresh BookFixture with a fixed today. Edits are
 * located by their "id<number>" object names and filled from QStringLists in the field orders kept
 * in kBehoerdeIds and kKundeIds. The tests check the order in which mandatory fields are refused,
 * the length limits, saving in place at a Position or into a missing file, and the calendar start
 * date. They also cover help and close, and screenshots. Outcomes are read from the messages the
 * fixture's script collects, the dialog result and the records read back from the book files.
 */
#include "controls/CKalender.h"
#include "records/CAdr_Behoerde_neu.h"
#include "records/CAdr_Kunde_neu.h"

#include "BookFixture.h"
#include "tests/support/ModalDriver.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Looks the edit up by the object name "id" plus the number, so id 1002 finds "id1002"; findChild
// gives null when no such edit exists.
QLineEdit* edit(QWidget* form, int id) {
    return form->findChild<QLineEdit*>(QStringLiteral("id%1").arg(id));
}

// Fills the edits `ids` with `texts` (an empty text leaves the edit empty).
void fill(QWidget* form, const QList<int>& ids, const QStringList& texts) {
    // QStringList::value gives an empty string past the end, so a shorter text list clears the
    // remaining edits; the Kunde row "Vorname" passes one text and leaves eight edits empty.
    for (int i = 0; i < ids.size(); ++i)
        edit(form, ids[i])->setText(texts.value(i));
}

// Authority edit ids in the same order as the "texts" column of behoerdeMandatoryInOrder: Name,
// Abteilung, Strasse, PLZ, Ort.
const QList<int> kBehoerdeIds = {1002, 1003, 1004, 1005, 1006};
// Name, Vorname, Geburtstag, Strasse, PLZ, Ort, WBK/JS, Gültigkeit EWB, Behörde.
const QList<int> kKundeIds = {1002, 1003, 1009, 1004, 1005, 1006, 1007, 1010, 1008};

// Returns the fixture's fixed day, so rows that expect "today" do not depend on the clock.
QDate todayUtc() {
    return BookFixture::kToday;
}

} // namespace

class TestAddressForms : public QObject {
    Q_OBJECT
private slots:
    void behoerdeMandatoryInOrder_data();
    void behoerdeMandatoryInOrder();
    void kundeMandatoryInOrder_data();
    void kundeMandatoryInOrder();
    void limitsAndLongStoredTexts();
    void changeWritesAtPosition();
    void bookFileMissingIsCreatedOnSave();
    void rowGoneIsReported();
    void calendarStart_data();
    void calendarStart();
    void dateButtonsRunTheCalendar();
    void helpAndClose();
    void snapshot();
};

// Mandatory fields are refused one at a time in the order Name, Strasse, PLZ, Ort, and Abteilung
// is never refused. In "PLZ next" the empty Abteilung is passed over, Strasse is filled, so the
// focus goes to the PLZ edit 1005.
void TestAddressForms::behoerdeMandatoryInOrder_data() {
    QTest::addColumn<QStringList>("texts"); // Name, Abteilung, Strasse, PLZ, Ort
    QTest::addColumn<int>("refused");       // the edit that gets the focus, 0 when stored
    QTest::newRow("all empty") << QStringList{"", "", "", "", ""} << 1002;
    QTest::newRow("Strasse next") << QStringList{"Amt", "Abt", "", "", ""} << 1004;
    QTest::newRow("PLZ next") << QStringList{"Amt", "", "Weg", "", "Ort"} << 1005;
    QTest::newRow("Ort last") << QStringList{"Amt", "", "Weg", "1", ""} << 1006;
    QTest::newRow("Name before all") << QStringList{"", "Abt", "Weg", "1", "Ort"} << 1002;
    QTest::newRow("only Abteilung empty") << QStringList{"Amt", "", "Weg", "1", "Ort"} << 0;
}

// A refused row must show exactly one message, captioned "Hinweis", put the focus in the first
// empty mandatory edit and store nothing; an accepted row must write record 0 with the five texts
// unchanged.
void TestAddressForms::behoerdeMandatoryInOrder() {
    QFETCH(QStringList, texts);
    QFETCH(int, refused);
    BookFixture fixture;
    // Starts from an empty authority book, so a stored entry can only be record 0 and a refusal
    // leaves the count at 0.
    BookFixture::behoerden({});
    CAdr_Behoerde_neu form;
    form.DatabaseName = QStringLiteral("Adresse_Behörde");
    form.show();
    QCOMPARE(form.windowTitle(), QString("Adresse Behörde Eingabe"));
    fill(&form, kBehoerdeIds, texts);
    QTest::mouseClick(form.findChild<QPushButton*>("id1"), Qt::LeftButton);
    if (refused) {
        QCOMPARE(fixture.script.messages(), QStringList{"Bitte machen Sie eine Eingabe!"});
        QCOMPARE(fixture.script.requests().first().caption, QString("Hinweis"));
        QCOMPARE(form.focusWidget(), edit(&form, refused));
        QVERIFY(form.isVisible());
        QCOMPARE(CBehoerdeDaten::Count(BookFixture::behoerdePath()), 0);
    } else {
        QVERIFY(fixture.script.messages().isEmpty());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        CBehoerdeDaten stored;
        QVERIFY(stored.Read(BookFixture::behoerdePath(), 0));
        QCOMPARE(QStringList({stored.m_name, stored.m_abteilung, stored.m_strasse, stored.m_plz, stored.m_ort}), texts);
    }
}

void TestAddressForms::kundeMandatoryInOrder_data() {
    QTest::addColumn<QStringList>("texts"); // in the order of kKundeIds
    QTest::addColumn<int>("refused");
    // With an empty list fill clears all nine edits, so Name 1002 is the first refused.
    QTest::newRow("all empty") << QStringList{} << 1002;
    QTest::newRow("Vorname") << QStringList{"Meier"} << 1003;
    // The birthday 1009 stands between Vorname and Strasse in the edit order but is optional, so
    // the empty Strasse 1004 is refused next.
    QTest::newRow("Strasse after the optional birthday") << QStringList{"Meier", "Hans", "01.01.1970"} << 1004;
    QTest::newRow("PLZ") << QStringList{"Meier", "Hans", "", "Weg"} << 1005;
    // WBK, EWB date and Behörde are filled but Ort is empty, so filled optional fields cannot make
    // up for a missing mandatory one.
    QTest::newRow("Ort") << QStringList{"Meier", "Hans", "", "Weg", "1", "", "WBK", "01.01.2030", "LRA"} << 1006;
    QTest::newRow("Name before all") << QStringList{"", "Hans", "", "Weg", "1", "Ort"} << 1002;
    QTest::newRow("optional fields empty") << QStringList{"Meier", "Hans", "", "Weg", "1", "Ort", "", "", ""} << 0;
    QTest::newRow("all nine") << QStringList{"Meier", "Hans", "01.01.1970", "Weg", "1",
                                             "Ort",   "WBK",  "01.01.2030", "LRA"}
                              << 0;
}

void TestAddressForms::kundeMandatoryInOrder() {
    QFETCH(QStringList, texts);
    QFETCH(int, refused);
    BookFixture fixture;
    BookFixture::kunden({});
    CAdr_Kunde_neu form;
    form.DatabaseName = "Adresse_Kunde";
    form.show();
    QCOMPARE(form.windowTitle(), QString("Adresse Eingabe"));
    fill(&form, kKundeIds, texts);
    // The key goes to the Behörde edit, the last in kKundeIds, so every field has been filled
    // before the save.
    QTest::keyClick(edit(&form, 1008), Qt::Key_Return); // Enter is "Übernehmen"
    if (refused) {
        QCOMPARE(fixture.script.messages(), QStringList{"Bitte machen Sie eine Eingabe!"});
        QCOMPARE(form.focusWidget(), edit(&form, refused));
        QVERIFY(form.isVisible());
        QCOMPARE(CKundeDaten::Count(BookFixture::kundePath()), 0);
    } else {
        QVERIFY(fixture.script.messages().isEmpty());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        CKundeDaten stored;
        QVERIFY(stored.Read(BookFixture::kundePath(), 0));
        // Rows with fewer than nine texts left the later edits empty, so the expected record is
        // padded with empty strings, one for each field left out.
        QStringList expected = texts;
        while (expected.size() < 9)
            expected << QString();
        QCOMPARE(QStringList({stored.m_name, stored.m_vorname, stored.m_geburtstag, stored.m_strasse, stored.m_plz,
                              stored.m_ort, stored.m_wbk, stored.m_gueltigkeitEwb, stored.m_behoerde}),
                 expected);
    }
}

// Most edits allow 254 characters and the two date edits 1009 and 1010 allow 19. The street edit
// shows 300 here because its stored text has 300 characters, so its limit grows to fit a stored
// value.
void TestAddressForms::limitsAndLongStoredTexts() {
    BookFixture fixture;
    CAdr_Kunde_neu kunde;
    const QString longStreet(300, QChar('s'));
    kunde.Werte.m_strasse = longStreet;
    kunde.show();
    for (int id : kKundeIds) {
        const int limit = (id == 1009 || id == 1010) ? 19 : 254;
        QCOMPARE(edit(&kunde, id)->maxLength(), id == 1004 ? 300 : limit);
    }
    // A stored text longer than the limit is shown whole.
    QCOMPARE(edit(&kunde, 1004)->text(), longStreet);
    QLineEdit* name = edit(&kunde, 1002);
    // Typing 260 characters stops at the 254-character limit.
    QTest::keyClicks(name, QString(260, QChar('n')));
    QCOMPARE(name->text().size(), 254);
    CAdr_Behoerde_neu behoerde;
    behoerde.show();
    for (int id : kBehoerdeIds)
        QCOMPARE(edit(&behoerde, id)->maxLength(), 254);
}

// Position 1 makes the save overwrite the second of three records. The book must keep its three
// names in order, and only record 1 receives the new Abteilung.
void TestAddressForms::changeWritesAtPosition() {
    BookFixture fixture;
    BookFixture::behoerden({{"A", "", "a", "1", "x"}, {"B", "", "b", "2", "y"}, {"C", "", "c", "3", "z"}});
    CAdr_Behoerde_neu form;
    form.DatabaseName = QStringLiteral("Adresse_Behörde");
    form.Position = 1;
    form.Werte.m_name = "B";
    form.Werte.m_strasse = "b";
    form.Werte.m_plz = "2";
    form.Werte.m_ort = "y";
    form.show();
    QCOMPARE(edit(&form, 1002)->text(), QString("B"));
    edit(&form, 1003)->setText("Abteilung B");
    // Return in the Abteilung edit saves, as in the customer form.
    QTest::keyClick(edit(&form, 1003), Qt::Key_Return);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(BookFixture::behoerdeNames(), QStringList({"A", "B", "C"}));
    CBehoerdeDaten stored;
    stored.Read(BookFixture::behoerdePath(), 1);
    QCOMPARE(stored.m_abteilung, QString("Abteilung B"));
}

// No book is written by the fixture here, so the save must create the customer file and write one
// record into it.
void TestAddressForms::bookFileMissingIsCreatedOnSave() {
    // The book's file went away while the book was open: the entry is stored in a new file, not dropped.
    BookFixture fixture;
    CAdr_Kunde_neu form;
    form.DatabaseName = "Adresse_Kunde";
    form.show();
    fill(&form, kKundeIds, {"Meier", "Hans", "", "Weg", "1", "Ort"});
    // Tool command 1 saves, as the Accepted result and the new file show.
    clickTool(&form, 1);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(QFileInfo::exists(BookFixture::kundePath()));
    QCOMPARE(CKundeDaten::Count(BookFixture::kundePath()), 1);
}

void TestAddressForms::rowGoneIsReported() {
    // Changing a row of a book that has been emptied meanwhile stores nothing; the form says so and stays.
    BookFixture fixture;
    // An empty book combined with Position 0 means the record to change does not exist.
    BookFixture::behoerden({});
    CAdr_Behoerde_neu form;
    form.DatabaseName = QStringLiteral("Adresse_Behörde");
    form.Position = 0;
    form.show();
    fill(&form, kBehoerdeIds, {"Amt", "", "Weg", "1", "Ort"});
    QTest::mouseClick(form.findChild<QPushButton*>("id1"), Qt::LeftButton);
    QCOMPARE(fixture.script.messages(),
             QStringList{"Die Adresse konnte nicht gespeichert werden, sie ist im Adressbuch nicht mehr vorhanden."});
    QVERIFY(form.isVisible());
    QCOMPARE(CBehoerdeDaten::Count(BookFixture::behoerdePath()), 0);
}

// Only a ten-character text with a valid day is used as the start; the two separators may be any
// characters. Texts of 8 or 11 characters, an impossible day, letters, or a date earlier than the
// calendar's range fall back to today.
void TestAddressForms::calendarStart_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("start");
    QTest::newRow("date") << "05.03.2006" << QDate(2006, 3, 5);
    QTest::newRow("any separators") << "05/03-2006" << QDate(2006, 3, 5);
    QTest::newRow("empty") << "" << todayUtc();
    QTest::newRow("8 characters") << "1.1.2000" << todayUtc();
    QTest::newRow("11 characters") << "05.03.2006 " << todayUtc();
    QTest::newRow("no such day") << "31.02.2006" << todayUtc();
    QTest::newRow("letters") << "ab.cd.efgh" << todayUtc();
    QTest::newRow("before the calendar") << "01.01.1800" << todayUtc();
}

void TestAddressForms::calendarStart() {
    QFETCH(QString, text);
    QFETCH(QDate, start);
    const BookFixture fixture; // the installation the calendar's page expects; the day is fixed for every test
    // CalendarStart is static, so no form is built for these rows.
    QCOMPARE(CAdr_Kunde_neu::CalendarStart(text), start);
}

// onModal runs the given handler when a CKalender opens modally, and dereferencing its result
// tells whether it ran, so a calendar that never opened fails the test.
void TestAddressForms::dateButtonsRunTheCalendar() {
    BookFixture fixture;
    CAdr_Kunde_neu form;
    form.Werte.m_geburtstag = "05.03.2006";
    form.show();
    // Geburtstag opens at its date; OK writes the chosen day.
    auto done = onModal<CKalender>([](CKalender* calendar) {
        QCOMPARE(calendar->calendar()->selectedDate(), QDate(2006, 3, 5));
        calendar->calendar()->setSelectedDate(QDate(2006, 3, 9));
        QTest::mouseClick(calendar->findChild<QPushButton*>("id1"), Qt::LeftButton);
    });
    // Button 1041 opens the calendar for Geburtstag; the picked 9 March comes back formatted as
    // dd.MM.yyyy, that is "09.03.2006".
    QTest::mouseClick(form.findChild<QPushButton*>("id1041"), Qt::LeftButton);
    QVERIFY(*done);
    QCOMPARE(edit(&form, 1009)->text(), QString("09.03.2006"));
    // Gültigkeit EWB is empty: today; cancelling leaves the field as it was.
    done = onModal<CKalender>([](CKalender* calendar) {
        QCOMPARE(calendar->calendar()->selectedDate(), todayUtc());
        QTest::mouseClick(calendar->findChild<QPushButton*>("id2"), Qt::LeftButton);
    });
    // Button 1042 opens the calendar for Gültigkeit EWB; the empty field makes it start on the
    // fixture's today.
    QTest::mouseClick(form.findChild<QPushButton*>("id1042"), Qt::LeftButton);
    QVERIFY(*done);
    QCOMPARE(edit(&form, 1010)->text(), QString());
}

// The authority form is closed with its help button 1038 and close button 2. The customer form is
// closed through tool commands 1038 and 3333. Both closings must give Rejected and record the two
// help pages in that order, with no message shown.
void TestAddressForms::helpAndClose() {
    BookFixture fixture;
    CAdr_Behoerde_neu behoerde;
    behoerde.show();
    QTest::mouseClick(behoerde.findChild<QPushButton*>("id1038"), Qt::LeftButton);
    QTest::mouseClick(behoerde.findChild<QPushButton*>("id2"), Qt::LeftButton);
    QCOMPARE(behoerde.result(), int(QDialog::Rejected));
    CAdr_Kunde_neu kunde;
    kunde.show();
    clickTool(&kunde, 1038);
    clickTool(&kunde, 3333);
    QCOMPARE(kunde.result(), int(QDialog::Rejected));
    QCOMPARE(fixture.helpPages, QStringList({"DB_Behörde_neu.htm", "DB_Kunde_neu.htm"}));
    QVERIFY(fixture.script.messages().isEmpty());
}

void TestAddressForms::snapshot() {
    // Both forms filled in, saved for a look (KORVALISTO_SNAPSHOT_DIR keeps them).
    BookFixture fixture;
    // Without the variable the pictures go to the fixture's temporary folder.
    const QString folder = qEnvironmentVariable("KORVALISTO_SNAPSHOT_DIR", fixture.temp.path());
    CAdr_Behoerde_neu behoerde;
    behoerde.Werte.m_name = "Landratsamt Nord";
    behoerde.Werte.m_abteilung = "Waffenrecht";
    behoerde.Werte.m_strasse = "Hauptstr. 1";
    behoerde.Werte.m_plz = "12345";
    behoerde.Werte.m_ort = "Nordstadt";
    behoerde.show();
    // grab renders the shown dialog with the values set above; save returns false when the file
    // cannot be written, which fails the test.
    QVERIFY(behoerde.grab().save(folder + "/adr_behoerde_neu.png"));
    CAdr_Kunde_neu kunde;
    kunde.Werte.m_name = "Meier";
    kunde.Werte.m_vorname = "Hans";
    kunde.Werte.m_geburtstag = "02.01.1980";
    kunde.Werte.m_strasse = "Weg 1";
    kunde.Werte.m_plz = "10115";
    kunde.Werte.m_ort = "Berlin";
    kunde.Werte.m_wbk = "WBK 1/2";
    kunde.Werte.m_gueltigkeitEwb = "31.12.2030";
    kunde.Werte.m_behoerde = "LRA Berlin";
    kunde.show();
    QVERIFY(kunde.grab().save(folder + "/adr_kunde_neu.png"));
}

QTEST_MAIN(TestAddressForms)
#include "test_address_forms.moc"
