/*
 * Tests the authority and customer address-book pickers. Each test builds its own BookFixture,
 * fills the books through behoerden or kunden, and then either runs the dialog modally with
 * onModal driving it or shows it through BookFixture::open. The tests cover picking by button or
 * Enter, creating a missing book, refusing to create the customer book without its password, the
 * message shown when nothing is selected, and per-column sorting. They also check new, edit,
 * delete, double-click and cancel, and that the hidden column 0 carries each row's table position
 * through sorts.
 */
#include "records/CAdr_Behoerde.h"
#include "records/CAdr_Kunde.h"

#include "BookFixture.h"
#include "platform/dao/CDaoException.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Waits.h"

#include <QAction>
#include <QCollator>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// "amt Süd" starts lower-case, so a case-sensitive sort would move it behind the others.
// Case-insensitively, the ascending name order is amt Süd, Landratsamt Nord, Ordnungsamt.
const QList<QStringList> kAuthorities = {
    {"Landratsamt Nord", "Waffenrecht", "Hauptstr. 1", "12345", "Nordstadt"},
    {"amt Süd", "", "Ring 2", "54321", "Südheim"},
    {"Ordnungsamt", "Abteilung 3", "Markt 7", "11111", "Zell"},
};

// Zeller has empty WBK, EWB and authority fields. The towns include umlauts (Köln, München), and
// the birthdays sort differently as text than as dates.
const QList<QStringList> kCustomers = {
    {"Meier", "Hans", "02.01.1980", "Weg 1", "10115", "Berlin", "WBK 1/2", "31.12.2030", "LRA Berlin"},
    {"Ahrens", "Eva", "01.12.1990", "Allee 5", "80331", "München", "WBK 7", "01.06.2029", "KVR München"},
    {"Zeller", "Otto", "15.07.1975", "Gasse 9", "50667", "Köln", "", "", ""},
};

// Whether `texts` is in ascending order by the list's comparison (case-insensitive, German).
bool ascending(const QStringList& texts) {
    // A pair counts as out of order only when the collator puts the earlier text after the later
    // one, so equal neighbours pass. An empty list or a one-element list is ascending.
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (int i = 1; i < texts.size(); ++i) {
        if (collator.compare(texts[i - 1], texts[i]) > 0)
            return false;
    }
    return true;
}

} // namespace

class TestAddressBooks : public QObject {
    Q_OBJECT
private slots:
    void pickingAnAuthority_data();
    void pickingAnAuthority();
    void pickingACustomerGivesAllNine();
    void enterAtOnceTakesTheFirstAddress();
    void missingBookIsCreatedAndEmpty();
    void withoutTheKeyFileTheCustomerBookIsNotCreated();
    void withoutSelectionMessage2002();
    void sortTogglesPerColumn();
    void everyCustomerColumnStartsAscending();
    void positionColumnSortsAsNumbers();
    void geburtstagSortsAsText();
    void cancelledFormsDoNotRefill_data();
    void cancelledFormsDoNotRefill();
    void newAddressIsAppendedAndListed();
    void editChangesTheRowOfTheHiddenPosition();
    void doubleClickEditsAndDoesNotPick();
    void deleteAfterSortRemovesTheRightRow_data();
    void deleteAfterSortRemovesTheRightRow();
    void importAndExportEnabledHelpPages();
    void snapshot();
};

// Picking is run twice, once with the "Übernehmen" tool button (id 1) and once with the Return key
// in the list.
void TestAddressBooks::pickingAnAuthority_data() {
    QTest::addColumn<bool>("enterKey");
    QTest::newRow("Übernehmen") << false;
    QTest::newRow("Enter") << true;
}

void TestAddressBooks::pickingAnAuthority() {
    QFETCH(bool, enterKey);
    BookFixture fixture;
    BookFixture::behoerden(kAuthorities);
    CAdr_Behoerde book;
    book.DatabaseName = QStringLiteral("Adresse_Behörde");
    auto done = onModal<CAdr_Behoerde>([enterKey](CAdr_Behoerde* dialog) {
        QTableWidget* list = dialog->list();
        // The authority list is "id1085"; the customer list further down is "id1096".
        QCOMPARE(list->objectName(), QString("id1085"));
        QCOMPARE(list->rowCount(), 3);
        list->selectRow(2);
        if (enterKey)
            QTest::keyClick(list, Qt::Key_Return);
        else
            clickTool(dialog, 1);
    });
    // Row 2 is picked, so Picked must carry all five fields of kAuthorities[2], and no message box
    // may appear.
    QCOMPARE(book.exec(), int(QDialog::Accepted));
    QVERIFY(*done);
    QCOMPARE(QStringList({book.Picked.m_name, book.Picked.m_abteilung, book.Picked.m_strasse, book.Picked.m_plz,
                          book.Picked.m_ort}),
             kAuthorities[2]);
    QVERIFY(fixture.script.messages().isEmpty());
}

void TestAddressBooks::pickingACustomerGivesAllNine() {
    BookFixture fixture;
    BookFixture::kunden(kCustomers);
    CAdr_Kunde book;
    book.DatabaseName = QStringLiteral("Adresse_Kunde");
    onModal<CAdr_Kunde>([](CAdr_Kunde* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Adresse"));
        QCOMPARE(dialog->list()->objectName(), QString("id1096"));
        dialog->list()->selectRow(1);
        clickTool(dialog, 1);
    });
    QCOMPARE(book.exec(), int(QDialog::Accepted));
    // The nine fields are listed in the same order that BookFixture::kunden writes them, so the
    // comparison with kCustomers[1] checks every field.
    QCOMPARE(QStringList({book.Picked.m_name, book.Picked.m_vorname, book.Picked.m_geburtstag, book.Picked.m_strasse,
                          book.Picked.m_plz, book.Picked.m_ort, book.Picked.m_wbk, book.Picked.m_gueltigkeitEwb,
                          book.Picked.m_behoerde}),
             kCustomers[1]);
}

// Both books open on their first address with the focus in the list: Enter takes it without a click, and
// the arrow keys move on from it.
void TestAddressBooks::enterAtOnceTakesTheFirstAddress() {
    BookFixture fixture;
    BookFixture::kunden(kCustomers);
    BookFixture::behoerden(kAuthorities);
    CAdr_Kunde kunde;
    kunde.DatabaseName = QStringLiteral("Adresse_Kunde");
    onModal<CAdr_Kunde>([](CAdr_Kunde* dialog) {
        // The focus check runs only once the dialog window is active, otherwise the focus widget
        // could still be elsewhere.
        QVERIFY(QTest::qWaitForWindowActive(dialog, testwait::kHangGuardMs));
        QCOMPARE(QApplication::focusWidget(), dialog->list());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(kunde.exec(), int(QDialog::Accepted));
    QCOMPARE(kunde.Picked.m_name, kCustomers[0][0]);
    CAdr_Behoerde behoerde;
    behoerde.DatabaseName = QStringLiteral("Adresse_Behörde");
    onModal<CAdr_Behoerde>([](CAdr_Behoerde* dialog) {
        QVERIFY(QTest::qWaitForWindowActive(dialog, testwait::kHangGuardMs));
        // Down moves from row 0 to row 1, so the pick is "amt Süd".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(behoerde.exec(), int(QDialog::Accepted));
    QCOMPARE(behoerde.Picked.m_name, kAuthorities[1][0]);
    QVERIFY(fixture.script.messages().isEmpty());
}

void TestAddressBooks::missingBookIsCreatedAndEmpty() {
    BookFixture fixture;
    // Both kinds share the CAdressBuch base, so one loop checks both. show is the call that
    // creates the file.
    for (bool kunde : {false, true}) {
        std::unique_ptr<CAdressBuch> book;
        if (kunde)
            book = std::make_unique<CAdr_Kunde>();
        else
            book = std::make_unique<CAdr_Behoerde>();
        book->DatabaseName = kunde ? QStringLiteral("Adresse_Kunde") : QStringLiteral("Adresse_Behörde");
        QVERIFY(!QFileInfo::exists(book->path()));
        book->show();
        QVERIFY(QFileInfo::exists(book->path()));
        QCOMPARE(book->list()->rowCount(), 0);
        // The column count is the hidden position column plus the fields: 1 + 9 = 10 for customers
        // and 1 + 5 = 6 for authorities.
        QCOMPARE(book->list()->columnCount(), kunde ? 10 : 6);
        QVERIFY(book->list()->isColumnHidden(0));
        QCOMPARE(book->list()->horizontalHeaderItem(0)->text(), QString("Record"));
        QCOMPARE(kunde ? CKundeDaten::Count(book->path()) : CBehoerdeDaten::Count(book->path()), 0);
    }
}

void TestAddressBooks::withoutTheKeyFileTheCustomerBookIsNotCreated() {
    BookFixture fixture;
    // Keeps the real password so it can be restored after the failing part.
    const QString password = store::Password(store::PasswordRole::CustomerBook);
    QVERIFY(!store::LoadPasswords(fixture.temp.path() + QStringLiteral("fehlt.key")));
    store::SetPassword(store::PasswordRole::CustomerBook, QString());
    {
        CAdr_Kunde book;
        book.DatabaseName = QStringLiteral("Adresse_Kunde");
        // error starts at 0, so the comparison below fails if OnInitDialog throws nothing.
        long error = 0;
        try {
            book.OnInitDialog();
        } catch (const CDaoException& e) {
            error = e.GetErrorCode();
            // The exception text must name the file it could not create.
            QVERIFY(e.GetDescription().contains(book.path()));
        }
        QCOMPARE(error, store::ErrPasswordMissing);
        QVERIFY(!QFileInfo::exists(book.path()));
    }
    // With the key back, the picker makes the book, keyed.
    store::SetPassword(store::PasswordRole::CustomerBook, password);
    CAdr_Kunde book;
    book.DatabaseName = QStringLiteral("Adresse_Kunde");
    book.show();
    QVERIFY(QFileInfo::exists(book.path()));
    QCOMPARE(CKundeDaten::Count(book.path()), 0);
    QFile file(book.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The header of the created file must not be the plain SQLite header, which is how the test
    // tells the book was written with the key.
    QVERIFY(!file.read(16).startsWith("SQLite format 3"));
}

void TestAddressBooks::withoutSelectionMessage2002() {
    BookFixture fixture;
    BookFixture::behoerden(kAuthorities);
    auto opened = BookFixture::open<CAdr_Behoerde>();
    auto& book = *opened;
    book.list()->clearSelection();
    // Pick (1), edit (1098) and the authority book's delete (5) each need a selected row. Each one
    // shows the same hint once, so three messages arrive.
    for (int command : {1, 1098, 5})
        clickTool(&book, command);
    QCOMPARE(fixture.script.messages(), QStringList(3, "Bitte markieren Sie einen Text!"));
    QCOMPARE(fixture.script.requests().first().caption, QString("Hinweis"));
    QVERIFY(book.isVisible());
    // The dialog stays open with no result, and no record was deleted.
    QCOMPARE(book.result(), 0);
    QCOMPARE(BookFixture::behoerdeNames().size(), 3);
}

void TestAddressBooks::sortTogglesPerColumn() {
    BookFixture fixture;
    BookFixture::behoerden(kAuthorities);
    auto opened = BookFixture::open<CAdr_Behoerde>();
    auto& book = *opened;
    QTableWidget* list = book.list();
    const QStringList up = {"amt Süd", "Landratsamt Nord", "Ordnungsamt"};
    const QStringList down = {"Ordnungsamt", "Landratsamt Nord", "amt Süd"};
    // Row 2 is Ordnungsamt in table order; the selection must follow it to its sorted row.
    list->selectRow(2); // Ordnungsamt
    clickHeader(list, 1);
    QCOMPARE(columnTexts(list, 1), up);
    // sortDescending is true after an ascending sort, so it reports the direction the next click
    // on that column will take.
    QVERIFY(book.sortDescending(1));
    // The selection stays with its address, so "Übernehmen" after a sort takes what the user chose.
    QCOMPARE(list->selectionModel()->selectedRows(1).value(0).data().toString(), QString("Ordnungsamt"));
    clickHeader(list, 1);
    QCOMPARE(columnTexts(list, 1), down);
    clickHeader(list, 1);
    QCOMPARE(columnTexts(list, 1), up);
    // Another column starts ascending, whatever the first one did.
    clickHeader(list, 5);
    // Column 5 had not been clicked before, so its first click sorts ascending even though column
    // 1 was last sorted ascending.
    QCOMPARE(columnTexts(list, 5), QStringList({"Nordstadt", "Südheim", "Zell"}));
    clickHeader(list, 5);
    QCOMPARE(columnTexts(list, 5), QStringList({"Zell", "Südheim", "Nordstadt"}));
    // Column 0 restores the table order, then reverses it.
    clickHeader(list, 0);
    QCOMPARE(columnTexts(list, 1), QStringList({kAuthorities[0][0], kAuthorities[1][0], kAuthorities[2][0]}));
    clickHeader(list, 0);
    QCOMPARE(columnTexts(list, 0), QStringList({"2", "1", "0"}));
    // A refill shows the table order again but keeps the directions.
    book.FillList();
    QCOMPARE(columnTexts(list, 0), QStringList({"0", "1", "2"}));
    QVERIFY(book.sortDescending(1));
    // Column 5 and column 0 were each clicked twice (ascending, then descending), so their next
    // click sorts ascending again.
    QVERIFY(!book.sortDescending(5) && !book.sortDescending(0));
    clickHeader(list, 1);
    QCOMPARE(columnTexts(list, 1), down);
}

void TestAddressBooks::everyCustomerColumnStartsAscending() {
    BookFixture fixture;
    BookFixture::kunden(kCustomers);
    auto opened = BookFixture::open<CAdr_Kunde>();
    auto& book = *opened;
    // Starts at 1 because column 0 is the hidden position. Each column is clicked once, so each
    // must sort ascending.
    for (int column = 1; column < 10; ++column) {
        QVERIFY(!book.sortDescending(column));
        clickHeader(book.list(), column);
        QVERIFY2(ascending(columnTexts(book.list(), column)), qPrintable(QString::number(column)));
        QVERIFY(book.sortDescending(column));
    }
    // Umlauts sort with their letters, not after "Z".
    clickHeader(book.list(), 6);
    clickHeader(book.list(), 6);
    QCOMPARE(columnTexts(book.list(), 6), QStringList({"Berlin", "Köln", "München"}));
}

void TestAddressBooks::positionColumnSortsAsNumbers() {
    BookFixture fixture;
    QList<QStringList> rows;
    // Twelve names make "Amt 10" and "Amt 11" sort before "Amt 2" as text.
    for (int i = 0; i < 12; ++i)
        rows << QStringList{QStringLiteral("Amt %1").arg(i), "", "Weg", "1", "Ort"};
    BookFixture::behoerden(rows);
    auto opened = BookFixture::open<CAdr_Behoerde>();
    auto& book = *opened;
    clickHeader(book.list(), 1); // "Amt 0", "Amt 1", "Amt 10", "Amt 11", "Amt 2", ...
    // The name sort puts positions 0, 1 and 10 first. Clicking column 0 must then give 0 to 11
    // numerically; a text sort would give 0, 1, 10, 11, 2.
    QCOMPARE(columnTexts(book.list(), 0).mid(0, 3), QStringList({"0", "1", "10"}));
    clickHeader(book.list(), 0);
    QStringList order;
    for (int i = 0; i < 12; ++i)
        order << QString::number(i);
    QCOMPARE(columnTexts(book.list(), 0), order);
}

void TestAddressBooks::geburtstagSortsAsText() {
    BookFixture fixture;
    BookFixture::kunden(kCustomers);
    auto opened = BookFixture::open<CAdr_Kunde>();
    auto& book = *opened;
    clickHeader(book.list(), 3);
    // Dates compare as text, day first, so 1990 comes before 1980 and 1975.
    QCOMPARE(columnTexts(book.list(), 3), QStringList({"01.12.1990", "02.01.1980", "15.07.1975"}));
    clickHeader(book.list(), 8);
    // Zeller's empty validity date sorts first.
    QCOMPARE(columnTexts(book.list(), 8), QStringList({"", "01.06.2029", "31.12.2030"}));
}

// New (3) and edit (1098) both open CAdr_Behoerde_neu, so one test covers cancelling either.
void TestAddressBooks::cancelledFormsDoNotRefill_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("Neu") << 3;
    QTest::newRow("Bearbeiten") << 1098;
}

void TestAddressBooks::cancelledFormsDoNotRefill() {
    QFETCH(int, command);
    BookFixture fixture;
    BookFixture::behoerden(kAuthorities);
    auto opened = BookFixture::open<CAdr_Behoerde>();
    auto& book = *opened;
    // A non-empty Picked value shows whether the command empties it even when the form is
    // cancelled.
    book.Picked.m_name = "before";
    clickHeader(book.list(), 1);
    book.list()->selectRow(0);
    const QStringList sorted = columnTexts(book.list(), 0);
    auto done = onModal<CAdr_Behoerde_neu>([](CAdr_Behoerde_neu* form) {
        // The text is changed before button id2 closes the form, so the test can check that the
        // change is not stored.
        form->findChild<QLineEdit*>("id1002")->setText("changed");
        QTest::mouseClick(form->findChild<QPushButton*>("id2"), Qt::LeftButton);
    });
    clickTool(&book, command);
    QVERIFY(*done);
    // A refill would show the table order again.
    QCOMPARE(columnTexts(book.list(), 0), sorted);
    QCOMPARE(BookFixture::behoerdeNames(), QStringList({kAuthorities[0][0], kAuthorities[1][0], kAuthorities[2][0]}));
    QCOMPARE(book.Picked.m_name, QString()); // both empty the results first
}

void TestAddressBooks::newAddressIsAppendedAndListed() {
    BookFixture fixture;
    BookFixture::kunden(kCustomers);
    auto opened = BookFixture::open<CAdr_Kunde>();
    auto& book = *opened;
    clickHeader(book.list(), 1);
    auto done = onModal<CAdr_Kunde_neu>([](CAdr_Kunde_neu* form) {
        // Position -1 tells the form it holds a new record. The form also gets the book's
        // DatabaseName.
        QCOMPARE(form->Position, -1);
        QCOMPARE(form->DatabaseName, QString("Adresse_Kunde"));
        const QStringList texts = {"Neu", "Nina", "", "Platz 3", "20095", "Hamburg"};
        // Object names of name, first name, birthday, street, postcode and town. The birthday is
        // left empty.
        const char* ids[] = {"id1002", "id1003", "id1009", "id1004", "id1005", "id1006"};
        for (int i = 0; i < texts.size(); ++i)
            form->findChild<QLineEdit*>(ids[i])->setText(texts[i]);
        clickTool(form, 1);
    });
    clickTool(&book, 3);
    QVERIFY(*done);
    QCOMPARE(book.list()->rowCount(), 4);
    // Saving refills the list in table order even though it was sorted by name, so the new record
    // shows as position 3 in the last row.
    QCOMPARE(columnTexts(book.list(), 0), QStringList({"0", "1", "2", "3"})); // refilled in table order
    QCOMPARE(book.list()->item(3, 1)->text(), QString("Neu"));
    QCOMPARE(book.list()->item(3, 2)->text(), QString("Nina"));
    CKundeDaten stored;
    QVERIFY(stored.Read(BookFixture::kundePath(), 3));
    QCOMPARE(stored.m_vorname, QString("Nina"));
    QCOMPARE(stored.m_ort, QString("Hamburg"));
}

void TestAddressBooks::editChangesTheRowOfTheHiddenPosition() {
    BookFixture fixture;
    BookFixture::behoerden(kAuthorities);
    auto opened = BookFixture::open<CAdr_Behoerde>();
    auto& book = *opened;
    clickHeader(book.list(), 1); // amt Süd (1), Landratsamt Nord (0), Ordnungsamt (2)
    book.list()->selectRow(2);
    // The form receives the position from the hidden column of the selected row.
    auto done = onModal<CAdr_Behoerde_neu>([](CAdr_Behoerde_neu* form) {
        QCOMPARE(form->Position, 2);
        QCOMPARE(form->findChild<QLineEdit*>("id1003")->text(), QString("Abteilung 3"));
        form->findChild<QLineEdit*>("id1002")->setText("Ordnungsamt Zell");
        QTest::keyClick(form->findChild<QLineEdit*>("id1002"), Qt::Key_Return); // Enter is "Speichern"
    });
    clickTool(&book, 1098);
    QVERIFY(*done);
    // Only the third stored record changes; the other two keep their names.
    QCOMPARE(BookFixture::behoerdeNames(), QStringList({kAuthorities[0][0], kAuthorities[1][0], "Ordnungsamt Zell"}));
    QCOMPARE(book.list()->item(2, 1)->text(), QString("Ordnungsamt Zell"));
}

void TestAddressBooks::doubleClickEditsAndDoesNotPick() {
    BookFixture fixture;
    BookFixture::kunden(kCustomers);
    auto opened = BookFixture::open<CAdr_Kunde>();
    auto& book = *opened;
    QTableWidget* list = book.list();
    const QRect cell = list->visualItemRect(list->item(2, 1));
    int position = -2;
    auto done = onModal<CAdr_Kunde_neu>([&position](CAdr_Kunde_neu* form) {
        position = form->Position;
        QCOMPARE(form->findChild<QLineEdit*>("id1002")->text(), QString("Zeller"));
        // Tool 3333 closes the form without saving.
        clickTool(form, 3333);
    });
    // The single click selects the row first. The wait gives the double-click's form time to open
    // within the hang guard.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTRY_VERIFY_WITH_TIMEOUT(*done, testwait::kHangGuardMs);
    QCOMPARE(position, 2);
    QVERIFY(book.isVisible());
    // A double-click opens the editor only: the book stays open and nothing is picked.
    QCOMPARE(book.Picked.m_name, QString());
}

void TestAddressBooks::deleteAfterSortRemovesTheRightRow_data() {
    QTest::addColumn<bool>("kunde");
    QTest::newRow("Behörde") << false;
    QTest::newRow("Kunde") << true;
}

void TestAddressBooks::deleteAfterSortRemovesTheRightRow() {
    QFETCH(bool, kunde);
    BookFixture fixture;
    std::unique_ptr<CAdressBuch> book;
    if (kunde) {
        BookFixture::kunden(kCustomers);
        book = BookFixture::open<CAdr_Kunde>();
    } else {
        BookFixture::behoerden(kAuthorities);
        book = BookFixture::open<CAdr_Behoerde>();
    }
    // Sorted by name descending, the first row is the last of the table in neither book.
    clickHeader(book->list(), 1);
    clickHeader(book->list(), 1);
    // The position is read from the hidden column before the delete, while row 0 still exists.
    book->list()->selectRow(0);
    const QString doomed = book->list()->item(0, 1)->text();
    const int doomedPosition = book->list()->item(0, 0)->text().toInt();
    QCOMPARE(doomed, kunde ? QString("Zeller") : QString("Ordnungsamt"));
    // The other book's id is not "Löschen" here.
    clickTool(book.get(), kunde ? 4 : 5);
    QCOMPARE(book->list()->rowCount(), 2);
    // The remaining rows are expected in table order, so the delete also refills the list
    // unsorted.
    QStringList expected;
    const QList<QStringList>& rows = kunde ? kCustomers : kAuthorities;
    for (int i = 0; i < rows.size(); ++i) {
        if (i != doomedPosition)
            expected << rows[i][0];
    }
    QCOMPARE(columnTexts(book->list(), 1), expected);
    QVERIFY(fixture.script.messages().isEmpty());
}

void TestAddressBooks::importAndExportEnabledHelpPages() {
    BookFixture fixture;
    auto behoerdeBook = BookFixture::open<CAdr_Behoerde>();
    auto& behoerde = *behoerdeBook;
    auto kundeBook = BookFixture::open<CAdr_Kunde>();
    auto& kunde = *kundeBook;
    for (CAdressBuch* book : std::initializer_list<CAdressBuch*>{&behoerde, &kunde}) {
        // The seven commands include pick, new, edit, help (1038) and close (3333). They must be
        // enabled even when the book is empty.
        for (int command : {1, 3, 1098, 4444, 1038, 3333, 4445})
            QVERIFY(toolButton(book, command)->isEnabled());
        clickTool(book, 1038);
    }
    // Help pages are recorded by the fixture's opener, one per book, in the order the books were
    // clicked.
    QCOMPARE(fixture.helpPages, QStringList({"DB_Behörde.htm", "DB_Kunde.htm"}));
    QVERIFY(toolButton(&behoerde, 5) && !toolButton(&behoerde, 4));
    QVERIFY(toolButton(&kunde, 4) && !toolButton(&kunde, 5));
    // 3333 closes the book with a Rejected result.
    clickTool(&kunde, 3333);
    QVERIFY(!kunde.isVisible());
    QCOMPARE(kunde.result(), int(QDialog::Rejected));
}

void TestAddressBooks::snapshot() {
    // Both books with a few rows, saved for a look (KORVALISTO_SNAPSHOT_DIR keeps them).
    BookFixture fixture;
    // Without the environment variable, the images go to the fixture's temporary folder.
    const QString folder = qEnvironmentVariable("KORVALISTO_SNAPSHOT_DIR", fixture.temp.path());
    BookFixture::behoerden(kAuthorities);
    BookFixture::kunden(kCustomers);
    auto behoerdeBook = BookFixture::open<CAdr_Behoerde>();
    auto& behoerde = *behoerdeBook;
    behoerde.list()->selectRow(1);
    QVERIFY(behoerde.grab().save(folder + "/adr_behoerde.png"));
    auto kundeBook = BookFixture::open<CAdr_Kunde>();
    auto& kunde = *kundeBook;
    // The customer book is sorted by name before the picture is taken.
    clickHeader(kunde.list(), 1);
    QVERIFY(kunde.grab().save(folder + "/adr_kunde.png"));
}

QTEST_MAIN(TestAddressBooks)
#include "test_address_books.moc"
