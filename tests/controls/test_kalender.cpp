/*
 * Qt Test suite for the CKalender date-picker dialog. Each test registers a callback with onModal
 * that runs against the dialog once it is shown, drives it with button clicks, key presses or
 * direct calendar calls, and must end it through OK or Cancel. ShowKalender then returns and the
 * test checks its result code and the text it wrote, which is formatted as dd.MM.yyyy. Day, month
 * and year are passed in that order, so 5, 3, 2006 presets 5 March 2006.
 */
#include "base/Clock.h"
#include "controls/CKalender.h"

#include "platform/help/Help.h"
#include "platform/ui/Ui.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Waits.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Looks up a push button by its object name. In these tests "id1" ends the dialog with IDOK, "id2"
// with IDCANCEL, and "id1038" opens help.
void click(CKalender* dialog, const char* id) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(id), Qt::LeftButton);
}

} // namespace

class TestKalender : public QObject {
    Q_OBJECT
public:
    // The desktop speaks no German here: the picker must all the same.
    static void initMain() {
        // initMain runs before the application object exists, so the plain C locale set here is
        // the one QLocale::system reports in the tests below.
        qputenv("LANG", "C.UTF-8");
        qputenv("LC_ALL", "C.UTF-8");
        qunsetenv("LANGUAGE");
    }

private slots:
    void okWithoutTouchingGivesThePresetDate();
    void germanNamesAndMondayFirstWhateverTheLocale();
    void arrowKeysMoveTheDayAtOnce();
    void okAfterMovingTheSelection();
    void closeLeavesTheTextUnchanged();
    void rangeAndLook();
    void helpShowsTheCalendarPage();
    void snapshot();
};

void TestKalender::okWithoutTouchingGivesThePresetDate() {
    QString text = "unchanged";
    // The flag returned by onModal is checked after ShowKalender, which proves the callback
    // actually ran rather than the dialog closing on its own.
    auto done = onModal<CKalender>([](CKalender* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Kalender"));
        QCOMPARE(dialog->calendar()->selectedDate(), QDate(2006, 3, 5));
        click(dialog, "id1");
    });
    QCOMPARE(ShowKalender(5, 3, 2006, text), int(ui::IDOK));
    QVERIFY(*done);
    QCOMPARE(text, QString("05.03.2006"));
}

void TestKalender::okAfterMovingTheSelection() {
    QString text;
    onModal<CKalender>([](CKalender* dialog) {
        QCalendarWidget* calendar = dialog->calendar();
        QWidget* view = calendar->findChild<QAbstractItemView*>();
        // Right moves 5 March to 6 March, and Down moves a week further to 13 March, which is the
        // expected text below.
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return); // Enter is "OK"
    });
    QCOMPARE(ShowKalender(5, 3, 2006, text), int(ui::IDOK));
    QCOMPARE(text, QString("13.03.2006"));
}

void TestKalender::germanNamesAndMondayFirstWhateverTheLocale() {
    QCOMPARE(QLocale::system().language(), QLocale::C);
    QString text;
    onModal<CKalender>([](CKalender* dialog) {
        QCalendarWidget* calendar = dialog->calendar();
        QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
        // The month button of the navigation bar and the day names of the grid's first row.
        QStringList buttons;
        // With 14 July 2006 preset, the navigation bar shows July, so one of its tool buttons must
        // read "Juli".
        for (const QToolButton* button : calendar->findChildren<QToolButton*>())
            buttons << button->text();
        QVERIFY2(buttons.contains("Juli"), qPrintable(buttons.join('|')));
        const QAbstractItemModel* grid = calendar->findChild<QAbstractItemView*>()->model();
        QStringList days;
        // Column 0 holds the ISO week numbers, so the day names start at column 1 of header row 0.
        for (int column = 1; column < grid->columnCount(); ++column)
            days << grid->data(grid->index(0, column)).toString();
        QCOMPARE(days, QStringList({"Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "So."}));
        click(dialog, "id2");
    });
    QCOMPARE(ShowKalender(14, 7, 2006, text), int(ui::IDCANCEL));
}

void TestKalender::arrowKeysMoveTheDayAtOnce() {
    QString text;
    onModal<CKalender>([](CKalender* dialog) {
        // Waiting for the window to be active makes the focus check meaningful: the grid must
        // already have focus, so Left moves 5 March to 4 March with no click first.
        QVERIFY(QTest::qWaitForWindowActive(dialog, testwait::kHangGuardMs));
        QWidget* focus = QApplication::focusWidget();
        QCOMPARE(focus, dialog->calendar()->findChild<QAbstractItemView*>());
        QTest::keyClick(focus, Qt::Key_Left);
        QTest::keyClick(focus, Qt::Key_Return);
    });
    QCOMPARE(ShowKalender(5, 3, 2006, text), int(ui::IDOK));
    QCOMPARE(text, QString("04.03.2006"));
}

void TestKalender::closeLeavesTheTextUnchanged() {
    QString text = "05.03.2006";
    onModal<CKalender>([](CKalender* dialog) {
        // day() and year() follow the selection at once, yet Cancel must still leave the caller's
        // text untouched.
        dialog->calendar()->setSelectedDate(QDate(2007, 1, 1));
        QCOMPARE(dialog->day(), 1);
        QCOMPARE(dialog->year(), 2007);
        click(dialog, "id2");
    });
    QCOMPARE(ShowKalender(5, 3, 2006, text), int(ui::IDCANCEL));
    QCOMPARE(text, QString("05.03.2006"));
}

void TestKalender::rangeAndLook() {
    QString text;
    onModal<CKalender>([](CKalender* dialog) {
        QCalendarWidget* calendar = dialog->calendar();
        QCOMPARE(calendar->minimumDate(), QDate(1850, 4, 15));
        QCOMPARE(calendar->maximumDate(), QDate(2030, 6, 5));
        QCOMPARE(calendar->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
        // Months outside the range cannot be reached.
        calendar->setCurrentPage(1850, 3);
        QCOMPARE(calendar->monthShown(), 4);
        QCOMPARE(calendar->yearShown(), 1850);
        calendar->setSelectedDate(QDate(2031, 1, 1));
        QCOMPARE(calendar->selectedDate(), QDate(2030, 6, 5));
        click(dialog, "id1");
    });
    QCOMPARE(ShowKalender(1, 1, 2000, text), int(ui::IDOK));
    QCOMPARE(text, QString("05.06.2030"));
}

void TestKalender::helpShowsTheCalendarPage() {
    QStringList pages;
    // The opener records page names instead of opening help. It is reset below because it captures
    // the local list by reference.
    help::setChmOpener([&pages](const QString& page) { pages << page; });
    QString text;
    onModal<CKalender>([](CKalender* dialog) {
        click(dialog, "id1038");
        click(dialog, "id2");
    });
    QCOMPARE(ShowKalender(5, 3, 2006, text), int(ui::IDCANCEL));
    help::setChmOpener({});
    QCOMPARE(pages, QStringList{"Kalender.htm"});
}

void TestKalender::snapshot() {
    // The picker on the current month, saved for a look (KORVALISTO_SNAPSHOT_DIR keeps it).
    TempFolder temp;
    // KORVALISTO_SNAPSHOT_DIR, when set, overrides the temporary folder so the image survives the
    // run.
    const QString folder = qEnvironmentVariable("KORVALISTO_SNAPSHOT_DIR", temp.path());
    const QDate today = Clock::TodayLocal();
    QString text;
    onModal<CKalender>([folder](CKalender* dialog) {
        QVERIFY(dialog->grab().save(folder + "/kalender.png"));
        click(dialog, "id2");
    });
    // Day 1 of today's month and year, so the picker shows the current month.
    QCOMPARE(ShowKalender(1, today.month(), today.year(), text), int(ui::IDCANCEL));
}

QTEST_MAIN(TestKalender)
#include "test_kalender.moc"
