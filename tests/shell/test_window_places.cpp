// Where the program's windows stand on a small screen, at the scale WINDOW_SCALE (QT_SCALE_FACTOR): every
// dialog, sheet and start window with its whole frame on the screen.
#include "platform/help/Help.h"
#include "shell/CommandIds.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OffscreenScreen.h"
#include "tests/support/UiScript.h"
#include "tests/support/Waits.h"

#include <QDialog>
#include <QScreen>
#include <QtTest>

#ifndef WINDOW_SCALE
#define WINDOW_SCALE "1"
#endif

namespace {

// The screen: 1280 x 800 pixels, all of it available.
const QRect kScreen(0, 0, 1280, 800);

const QList<Entry> kStock = {{"04.02.2006", "Pistole", "9 mm Luger", "Walther", "P99", "N3", "", ""}};

qreal scale() {
    return QString::fromLatin1(WINDOW_SCALE).toDouble();
}

// The frame of `window` in the screen's pixels, as the offscreen platform puts it there: its place and its
// inside each rounded from the program's units, and the platform's frame of 2 pixels around the inside.
QRect screenFrame(const QWidget* window) {
    const qreal d = scale();
    const QRect frame = window->frameGeometry();
    const QSize inside = window->geometry().size();
    return {QPoint(qRound(frame.x() * d), qRound(frame.y() * d)),
            QSize(qRound(inside.width() * d) + 4, qRound(inside.height() * d) + 4)};
}

QString describe(const QRect& r) {
    return QString("%1x%2%3%4%5%6")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x() < 0 ? "" : "+")
        .arg(r.x())
        .arg(r.y() < 0 ? "" : "+")
        .arg(r.y());
}

// Whether `window` stands wholly on the screen, frame included (a message names its frame when not).
bool onScreen(const QWidget* window, QString* why) {
    const QRect frame = screenFrame(window);
    *why = window->metaObject()->className() + QString(" frame ") + describe(frame);
    return kScreen.contains(frame);
}

// The window has been framed: its frame is known and lies around its inside.
bool framed(const QWidget* window) {
    return window->isVisible() && window->frameGeometry() != window->geometry();
}

} // namespace

class TestWindowPlaces : public QObject {
    Q_OBJECT
public:
    static void initMain() {
        UseOffscreenScreen(kScreen.width(), kScreen.height());
        qputenv("QT_SCALE_FACTOR", WINDOW_SCALE);
    }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), scale()); }

    // A sheet or dialog opened over a main window smaller than itself (853 x 542 pixels in the screen's
    // top left corner) stands over it with its title bar on the screen, so that it can be moved.
    void dialogsOverASmallMainWindowStandOnTheScreen_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("Austragung") << cmd::ID_WAFFE_AUSTRAGEN;
        QTest::newRow("Eintragung") << cmd::ID_WAFFE_EINTRAGEN;
        QTest::newRow("Suche") << cmd::ID_SUCHEN;
    }

    void dialogsOverASmallMainWindowStandOnTheScreen() {
        QFETCH(int, command);
        MainWindowFixture fx;
        UiScript script; // answers the entry sheet's question on closing
        fx.makeBook("Korvalisto 2006", kStock);
        // Inside and the 2-pixel frame: 853 x 542 pixels.
        const QSize inside(qRound(849 / scale()), qRound(538 / scale()));
        CMainFrame* frame =
            fx.start(QString("XPos=0\nYPos=0\nW=%1\nH=%2\n").arg(inside.width()).arg(inside.height()).toUtf8());
        QVERIFY(frame);
        QTRY_VERIFY_WITH_TIMEOUT(framed(frame), testwait::kHangGuardMs);
        QCOMPARE(frame->frameGeometry().topLeft(), QPoint(0, 0));
        // At a larger scale the main window cannot be as narrow as that: its bars want more room.
        QCOMPARE(frame->height(), inside.height());
        fx.view()->OnTabelleAnzeigen();
        fx.view()->SelectItem(0);
        const QRect main = frame->frameGeometry();
        QString why;
        bool shown = false;
        bool ownPlace = false;
        auto opened = onModal<QDialog>([&](QDialog* dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(dialog, testwait::kHangGuardMs));
            QTRY_VERIFY_WITH_TIMEOUT(framed(dialog), testwait::kHangGuardMs);
            shown = onScreen(dialog, &why);
            QVERIFY2(dialog->frameGeometry().intersects(main), qPrintable(why));
            // The place is given as the program's own: a window manager keeps it instead of placing the
            // dialog by its own rule (the offscreen platform has none, a desktop's centres the inside over the
            // main window, and the title bar of a dialog taller than it goes above the screen).
            ownPlace = dialog->testAttribute(Qt::WA_Moved);
            dialog->reject();
        });
        frame->SendCommand(command);
        QVERIFY(*opened);
        QVERIFY(ownPlace);
        // Not yet: at the larger scale the removal sheet's least size is taller than the screen.
        if (scale() > 1 && command == cmd::ID_WAFFE_AUSTRAGEN)
            QEXPECT_FAIL("", "the removal sheet cannot be made as low as the screen at this scale", Continue);
        QVERIFY2(shown, qPrintable(why));
    }

    // The main window and the first-steps window at the start: the window of the first start, one stored
    // larger than the screen, and the first-steps page over it.
    void startWindowsStandOnTheScreen_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("first start") << QByteArray();
        QTest::newRow("stored larger") << QByteArray("XPos=0\nYPos=0\nW=1278\nH=801\n");
        QTest::newRow("stored as large") << QByteArray("XPos=0\nYPos=0\nW=852\nH=520\n");
    }

    void startWindowsStandOnTheScreen() {
        QFETCH(QByteArray, stored);
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kStock);
        CMainFrame* frame = fx.start(stored);
        QVERIFY(frame);
        QString why;
        QTRY_VERIFY_WITH_TIMEOUT(framed(frame), testwait::kHangGuardMs);
        // The fit may take the frame's news twice; what counts is where it stays.
        QTRY_VERIFY2_WITH_TIMEOUT(onScreen(frame, &why), qPrintable(why), testwait::kHangGuardMs);

        help::setDisplayHook({});
        QVERIFY(help::DisplayTopic(QStringLiteral(PROGRAM_DIR "e1.chm"), QStringLiteral("Erste_Schritte.htm")));
        QWidget* steps = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != frame && w->isVisible() && w->inherits("help::HelpWindow"))
                steps = w;
        }
        QVERIFY(steps);
        QTRY_VERIFY_WITH_TIMEOUT(framed(steps), testwait::kHangGuardMs);
        QTRY_VERIFY2_WITH_TIMEOUT(onScreen(steps, &why), qPrintable(why), testwait::kHangGuardMs);
        QVERIFY2(onScreen(frame, &why), qPrintable(why));
        steps->close();
    }
};

QTEST_MAIN(TestWindowPlaces)
#include "test_window_places.moc"
