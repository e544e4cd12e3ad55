#include "base/Clock.h"
#include "controls/CKalender.h"

#include "platform/help/Help.h"
#include "platform/ui/Ui.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TempFolder.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QPushButton>
#include <QtTest>

namespace {

void click(CKalender* dialog, const char* id) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(id), Qt::LeftButton);
}

} // namespace

class TestKalender : public QObject {
    Q_OBJECT
private slots:
    void okWithoutTouchingGivesThePresetDate();
    void okAfterMovingTheSelection();
    void closeLeavesTheTextUnchanged();
    void rangeAndLook();
    void helpShowsTheCalendarPage();
    void snapshot();
};

void TestKalender::okWithoutTouchingGivesThePresetDate() {
    QString text = "unchanged";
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
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return); // Enter is "OK"
    });
    QCOMPARE(ShowKalender(5, 3, 2006, text), int(ui::IDOK));
    QCOMPARE(text, QString("13.03.2006"));
}

void TestKalender::closeLeavesTheTextUnchanged() {
    QString text = "05.03.2006";
    onModal<CKalender>([](CKalender* dialog) {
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
    const QString folder = qEnvironmentVariable("KORVALISTO_SNAPSHOT_DIR", temp.path());
    const QDate today = Clock::TodayLocal();
    QString text;
    onModal<CKalender>([folder](CKalender* dialog) {
        QVERIFY(dialog->grab().save(folder + "/kalender.png"));
        click(dialog, "id2");
    });
    QCOMPARE(ShowKalender(1, today.month(), today.year(), text), int(ui::IDCANCEL));
}

QTEST_MAIN(TestKalender)
#include "test_kalender.moc"
