// Where the program's windows stand on a small screen (SCREEN_WIDTH x SCREEN_HEIGHT pixels), at the scale
// WINDOW_SCALE (QT_SCALE_FACTOR): every dialog, sheet and start window with its whole frame on the screen.
#include "platform/help/Help.h"
#include "platform/ui/PageScrollArea.h"
#include "records/CRecordPage.h"
#include "records/CSheet_austrag.h"
#include "shell/CommandIds.h"
#include "tests/records/PrintFixture.h"
#include "tests/records/SheetFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OffscreenScreen.h"
#include "tests/support/UiScript.h"
#include "tests/support/Waits.h"

#include <QDialog>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include <memory>

#ifndef WINDOW_SCALE
#define WINDOW_SCALE "1"
#endif
#ifndef SCREEN_WIDTH
#define SCREEN_WIDTH 1280
#define SCREEN_HEIGHT 800
#endif

namespace {

// The screen, all of it available.
const QRect kScreen(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);

// One weapon in stock, one given out (the letter after the sale needs one).
const QList<Entry> kStock = {{"04.02.2006", "Pistole", "9 mm Luger", "Walther", "P99", "N3", "", ""},
                             {"05.02.2006", "Revolver", ".357", "Ortwin", "R1", "N4", "10.03.2006", ""}};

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

// A main window of 853 x 542 pixels (inside and its 2-pixel frame) in the screen's top left corner, over a
// book of kStock, with the dealer's data that the letter sheets and the settings read; row `row` selected.
CMainFrame* startSmall(MainWindowFixture& fx, int row) {
    fx.makeBook("Korvalisto 2006", kStock);
    const QSize inside(qRound(849 / scale()), qRound(538 / scale()));
    CMainFrame* frame =
        fx.start(QString("XPos=0\nYPos=0\nW=%1\nH=%2\n").arg(inside.width()).arg(inside.height()).toUtf8());
    if (!frame)
        return nullptr;
    QFile::remove(fx.prog + "DATA/eigentum.mdb");
    SheetFixture::makeEigentum();
    printfixture::makeLayout();
    fx.view()->OnTabelleAnzeigen();
    fx.view()->SelectItem(row);
    return frame;
}

// The scroll area around the page in front of `sheet`.
ui::PageScrollArea* frontArea(const QDialog* sheet) {
    const auto* tabs = sheet->findChild<QTabWidget*>();
    return tabs ? qobject_cast<ui::PageScrollArea*>(tabs->currentWidget()) : nullptr;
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
        QTest::addColumn<int>("row"); // the entry selected in the list
        // The record sheets (the removal sheet and the letter after the sale are the tallest), then every other
        // dialog the main window's commands open.
        QTest::newRow("Austragung") << cmd::ID_WAFFE_AUSTRAGEN << 0;
        QTest::newRow("Eintragung") << cmd::ID_WAFFE_EINTRAGEN << 0;
        QTest::newRow("Mitteilung Kauf") << cmd::ID_MITTEILUNG_KAUF << 0;
        QTest::newRow("Mitteilung Verkauf") << cmd::ID_MITTEILUNG_VERKAUF << 1;
        QTest::newRow("Einstellung") << cmd::ID_EINSTELLUNG_EIGENTUEMER << 0;
        QTest::newRow("Sammelaustragung") << cmd::ID_SAMMELAUSTRAGUNG << 0;
        QTest::newRow("Suche") << cmd::ID_SUCHEN << 0;
        QTest::newRow("Datensicherung") << cmd::ID_DATENSICHERUNG << 0;
        QTest::newRow("Datenexport") << cmd::ID_DATENEXPORT << 0;
        QTest::newRow("Daten-Verzeichnis") << cmd::ID_DATEN_VERZEICHNIS << 0;
        QTest::newRow("Jahresabschluss") << cmd::ID_JAHRESABSCHLUSS << 0;
        QTest::newRow("aktuelle Waffen") << cmd::ID_AKTUELLE_WAFFEN_DRUCKEN << 0;
        QTest::newRow("Zeitraum") << cmd::ID_ZEITRAUM_DRUCKEN << 0;
        QTest::newRow("Info") << cmd::ID_APP_ABOUT << 0;
    }

    void dialogsOverASmallMainWindowStandOnTheScreen() {
        QFETCH(int, command);
        QFETCH(int, row);
        MainWindowFixture fx;
        UiScript script; // answers the entry sheet's question on closing
        CMainFrame* frame = startSmall(fx, row);
        QVERIFY(frame);
        QTRY_VERIFY_WITH_TIMEOUT(framed(frame), testwait::kHangGuardMs);
        QCOMPARE(frame->frameGeometry().topLeft(), QPoint(0, 0));
        // At a larger scale the main window cannot be as narrow as that: its bars want more room.
        QCOMPARE(frame->height(), qRound(538 / scale()));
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
        QVERIFY2(*opened, qPrintable(script.messages().join('|')));
        QVERIFY(ownPlace);
        QVERIFY2(shown, qPrintable(why));
    }

    // The removal sheet, taller at the larger scale than the screen allows, stands on it with its page
    // scrolling: Tab goes through the page's fields in the order it always had, and each field it reaches is
    // scrolled into view. Where the sheet fits (scale 1) the page stands whole, without a scroll bar.
    void aTallSheetScrollsToTheFocusedField() {
        MainWindowFixture fx;
        UiScript script;
        CMainFrame* frame = startSmall(fx, 0);
        QVERIFY(frame);
        QTRY_VERIFY_WITH_TIMEOUT(framed(frame), testwait::kHangGuardMs);
        QStringList order;
        QStringList hidden;
        int lastScroll = -1;
        bool barShown = false;
        QString why;
        bool shown = false;
        auto opened = onModal<CSheet_austrag>([&](CSheet_austrag* sheet) {
            QTRY_VERIFY_WITH_TIMEOUT(framed(sheet), testwait::kHangGuardMs);
            shown = onScreen(sheet, &why);
            sheet->activateWindow();
            QTRY_VERIFY_WITH_TIMEOUT(sheet->isActiveWindow(), testwait::kHangGuardMs);
            ui::PageScrollArea* area = frontArea(sheet);
            QVERIFY(area);
            QWidget* page = area->page();
            QCOMPARE(page, static_cast<QWidget*>(&sheet->austragung()));
            QWidget* field = QApplication::focusWidget();
            for (int step = 0; field && page->isAncestorOf(field) && step < 100; ++step) {
                order << field->objectName();
                const QRect place(field->mapTo(area->viewport(), QPoint(0, 0)), field->size());
                if (!area->viewport()->rect().contains(place))
                    hidden << field->objectName();
                barShown = barShown || area->verticalScrollBar()->isVisible();
                lastScroll = area->verticalScrollBar()->value();
                QTest::keyClick(field, Qt::Key_Tab);
                // Tab in the multi-line Bemerkung is typed into it: the walk ends there.
                QWidget* next = QApplication::focusWidget();
                field = next != field ? next : nullptr;
            }
            sheet->done(QDialog::Rejected);
        });
        frame->SendCommand(cmd::ID_WAFFE_AUSTRAGEN);
        QVERIFY(*opened);
        QVERIFY2(shown, qPrintable(why));
        // From Name, where the sheet opens: its book, Vorname, Geburtsdatum and its calendar, Strasse, PLZ,
        // Wohnort, WBK/JS, EWB and its calendar, Lfd. Nummer, Behörde, Bemerkung.
        QCOMPARE(order, QStringList({"id1019", "id1097", "id1021", "id1038", "id1041", "id1027", "id1071", "id1072",
                                     "id1029", "id1040", "id1042", "id1031", "id1036", "id1033"}));
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(' ')));
        // Only the larger scale needs the scroll bar, and there the last field is reached by scrolling.
        QCOMPARE(barShown, scale() > 1);
        QCOMPARE(lastScroll > 0, scale() > 1);
    }

    // A tabbed sheet can become smaller than its pages when the screen leaves it less room than they need, as a
    // window manager's frame thicker than the one assumed at its placing does on a small screen at a larger
    // scale: each page stands in a scroll area, and the sheet's least size shrinks with the room its areas may
    // give up. The settings sheet as much as the record sheets.
    void tabbedSheetsCanBeSmallerThanTheirPages_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("pages");
        QTest::newRow("Austragung") << cmd::ID_WAFFE_AUSTRAGEN << 0 << 3;
        QTest::newRow("Eintragung") << cmd::ID_WAFFE_EINTRAGEN << 0 << 2;
        QTest::newRow("Mitteilung Verkauf") << cmd::ID_MITTEILUNG_VERKAUF << 1 << 4;
        QTest::newRow("Einstellung") << cmd::ID_EINSTELLUNG_EIGENTUEMER << 0 << 5;
    }

    void tabbedSheetsCanBeSmallerThanTheirPages() {
        QFETCH(int, command);
        QFETCH(int, row);
        QFETCH(int, pages);
        MainWindowFixture fx;
        UiScript script;
        CMainFrame* frame = startSmall(fx, row);
        QVERIFY(frame);
        int areas = 0;
        int least = 0;
        int smaller = 0;
        constexpr int kGivenUp = 100;
        auto opened = onModal<QDialog>([&](QDialog* sheet) {
            QTRY_VERIFY_WITH_TIMEOUT(framed(sheet), testwait::kHangGuardMs);
            const auto leastHeight = [sheet] {
                sheet->layout()->invalidate();
                sheet->layout()->activate();
                return sheet->minimumSize().height();
            };
            const QList<ui::PageScrollArea*> list = sheet->findChildren<ui::PageScrollArea*>();
            areas = int(list.size());
            least = leastHeight();
            for (ui::PageScrollArea* area : list)
                area->setShortfall(area->shortfall() + QSize(0, kGivenUp));
            smaller = leastHeight();
            sheet->done(QDialog::Rejected);
        });
        frame->SendCommand(command);
        QVERIFY2(*opened, qPrintable(script.messages().join('|')));
        QCOMPARE(areas, pages);
        QVERIFY2(smaller <= least - kGivenUp + 10, qPrintable(QString("%1 -> %2").arg(least).arg(smaller)));
    }

    // The main window and the first-steps window at the start: the window of the first start, one stored
    // larger than the screen, and the first-steps page over it.
    void startWindowsStandOnTheScreen_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("first start") << QByteArray();
        QTest::newRow("stored larger") << QByteArray("XPos=0\nYPos=0\nW=1278\nH=801\n");
        QTest::newRow("stored as large") << QByteArray("XPos=0\nYPos=0\nW=852\nH=520\n");
        // What the program stores when it last ran on a larger screen (1280 x 800, or 1920 x 1080 at scale 1.5),
        // its window filling that screen or standing in its lower right corner.
        QTest::newRow("stored on a larger screen") << QByteArray("XPos=0\nYPos=0\nW=1276\nH=776\n");
        QTest::newRow("stored far right on a larger screen") << QByteArray("XPos=400\nYPos=230\nW=876\nH=546\n");
        QTest::newRow("stored on a larger screen at 1.5") << QByteArray("XPos=0\nYPos=0\nW=1276\nH=696\n");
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
