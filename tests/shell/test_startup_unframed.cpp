// The main window's start before the window manager has framed it: the frame it will get is not known yet.
#include "shell/CKorvalistoApp.h"
#include "shell/CMainFrame.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/OffscreenScreen.h"

#include <QScreen>
#include <QtTest>

class TestStartupUnframed : public QObject {
    Q_OBJECT
public:
    static void initMain() { UseOffscreenScreen(1280, 800, false); }

private slots:
    // A stored size larger than the screen is not fitted to the screen's size for the inside alone: a window
    // manager may take a window as large as the screen for one that wants no frame, and put its title bar
    // above the screen. Room for a frame is left until the real one is known.
    void storedSizeLeavesRoomForTheFrame() {
        ShellFixture fx;
        fx.installed("[Anfang]\nShow=1\n[Start]\nXPos=0\nYPos=0\nW=1500\nH=974\n");
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        CMainFrame* frame = app.mainFrame();
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->frameGeometry(), frame->geometry()); // no frame known
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(frame->width() < available.width() && frame->height() < available.height(),
                 qPrintable(QString("%1x%2").arg(frame->width()).arg(frame->height())));
        QVERIFY(available.contains(frame->geometry()));
    }
};

QTEST_MAIN(TestStartupUnframed)
#include "test_startup_unframed.moc"
