#include "platform/help/ChmArchive.h"
#include "platform/help/Help.h"
#include "platform/help/HelpBrowser.h"
#include "platform/help/HelpWindow.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OffscreenScreen.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <tuple>

namespace {

const QString kMain = QStringLiteral(PROGRAM_DIR "Korvalisto.chm");
const QString kFirstSteps = QStringLiteral(PROGRAM_DIR "e1.chm");

help::HelpWindow* openHelpWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<help::HelpWindow*>(w); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// The "Startseite" button of a help window.
void pressHome(help::HelpWindow* window) {
    for (QAction* action : window->findChild<QToolBar*>()->actions()) {
        if (action->text() == QLatin1String("Startseite"))
            action->trigger();
    }
}

// Whether `page` names a page of `archive` as the help window finds it (names without regard to case).
bool holdsPage(const help::ChmArchive& archive, const QString& page) {
    const QString name = u'/' + QUrl(page).path();
    for (const QString& file : archive.files()) {
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
public:
    // The screen of a small notebook, as a dealer's may be.
    static void initMain() { UseOffscreenScreen(1280, 800); }

private slots:
    // Every page name the program's code names (a ".htm" text in a source file of the program's folders)
    // must be a page of the help file it goes to: the first-steps pages of e1.chm, all others of the main
    // file. The names are read from the sources, so a new help button cannot miss its page.
    void builtHelpFilesHoldThePagesTheProgramAsksFor_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("page");
        static const QRegularExpression name(QStringLiteral("\"([^\"/:\\s]+\\.htm)\""));
        QSet<QString> seen;
        for (const char* folder : {"base", "controls", "records", "printing", "transfer", "shell"}) {
            QDirIterator it(QStringLiteral(SOURCE_DIR) + QLatin1String(folder), {"*.cpp", "*.h"}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile source(it.next());
                QVERIFY(source.open(QIODevice::ReadOnly));
                for (const QString& line : QString::fromUtf8(source.readAll()).split(u'\n')) {
                    const bool firstSteps = line.contains(QLatin1String("FirstSteps"));
                    for (const QRegularExpressionMatch& m : name.globalMatch(line)) {
                        const QString page = m.captured(1);
                        if (seen.contains(page))
                            continue;
                        seen.insert(page);
                        QTest::newRow(qPrintable(page)) << (firstSteps ? kFirstSteps : kMain) << page;
                    }
                }
            }
        }
        QVERIFY(seen.contains(QStringLiteral("Eingabe_Waffe.htm")));
        QVERIFY(seen.contains(QStringLiteral("Erste_Schritte.htm")));
    }

    void builtHelpFilesHoldThePagesTheProgramAsksFor() {
        QFETCH(QString, file);
        QFETCH(QString, page);
        help::ChmArchive archive;
        QVERIFY(archive.open(file));
        QVERIFY2(archive.contains(page), qPrintable(page + QLatin1String(" is not in ") + file));
        // A real page of its dialog: a heading and a paragraph of text.
        const QString text = QString::fromUtf8(archive.read(page));
        QVERIFY(text.contains("<h1>"));
        QVERIFY(text.contains("<p>"));
    }

    void archiveReadsNothingForMissingFiles() {
        TempFolder dir;
        help::ChmArchive archive;
        QVERIFY(!archive.open(dir.write("kaputt.chm", "kein chm")));
        QVERIFY(archive.read("Inhalt.htm").isEmpty());
        QVERIFY(archive.open(kMain));
        QVERIFY(!archive.contains("Fehlt.htm"));
        QVERIFY(archive.read("Fehlt.htm").isEmpty());
        QVERIFY(archive.files().contains("/Inhalt.htm"));
    }

    void windowShowsTheTopicWithItsPictureAndFollowsLinks() {
        QVERIFY(help::DisplayTopic(kFirstSteps, "Erste_Schritte.htm"));
        help::HelpWindow* window = openHelpWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QString("Erste Schritte"));
        QTextDocument* doc = window->browser()->document();
        QVERIFY(doc->toPlainText().contains("Willkommen bei Korvalisto Mervale Vela"));
        const QVariant picture = window->browser()->loadResource(QTextDocument::ImageResource, QUrl("chm:/logo.png"));
        QImage image;
        QVERIFY(image.loadFromData(picture.toByteArray()));
        QCOMPARE(image.size(), QSize(96, 96));
        window->close();

        QVERIFY(help::DisplayTopic(kMain, "inhalt.htm")); // topic names are not case-sensitive
        window = openHelpWindow();
        QVERIFY(window);
        QVERIFY(window->browser()->toPlainText().contains("Waffenbuch"));
        // A link of the page resolves against the page.
        window->browser()->setSource(window->browser()->source().resolved(QUrl("Kalender.htm")));
        QCOMPARE(window->browser()->source(), QUrl("chm:/Kalender.htm"));
        QCOMPARE(window->windowTitle(), QString("Kalender"));
        // The same help file reuses its window.
        QVERIFY(help::DisplayTopic(kMain, "Anmeldung.htm"));
        QCOMPARE(openHelpWindow(), window);
        QCOMPARE(window->windowTitle(), QString("Anmeldung"));
        QVERIFY(help::DisplayTopic(kMain, "Fehlt.htm"));
        QVERIFY(window->browser()->toPlainText().contains("Fehlt.htm ist in dieser Hilfedatei nicht enthalten"));
        window->close();
    }

    void unreadableHelpFileOpensNoWindow() {
        TempFolder dir;
        QVERIFY(!help::DisplayTopic(dir.write("kaputt.chm", "kein chm"), "Inhalt.htm"));
        QVERIFY(!openHelpWindow());
    }

    void hookSeesWhatWouldBeShown() {
        QStringList shown;
        help::setDisplayHook([&](const QString& file, const QString& page) { shown.append(file + "|" + page); });
        QVERIFY(help::DisplayTopic("/x/Korvalisto.chm", "Inhalt.htm"));
        help::OpenWinHelp("/x/n1.hlp");
        help::setDisplayHook({});
        QCOMPARE(shown, QStringList({"/x/Korvalisto.chm|Inhalt.htm", "/x/n1.hlp|"}));
        QVERIFY(!openHelpWindow());
    }

    // Help asked for from a modal dialog belongs to the dialog: it can be read, scrolled and closed while
    // the dialog waits for its answer.
    void helpFromAModalDialogTakesInput() {
        QDialog dialog;
        help::HelpWindow* window = nullptr;
        bool active = false;
        bool scrolled = false;
        auto done = onModal<QDialog>([&](QDialog* modal) {
            QVERIFY(help::DisplayTopic(kMain, "Lizenzvertrag.htm"));
            window = openHelpWindow();
            QVERIFY(window);
            QCOMPARE(window->parentWidget(), modal);
            QVERIFY(window->isWindow());
            window->resize(240, 140);
            window->activateWindow();
            active = QTest::qWaitForWindowActive(window, testwait::kHangGuardMs);
            QScrollBar* bar = window->browser()->verticalScrollBar();
            QVERIFY(bar->maximum() > 0);
            QTest::keyClick(window->browser()->viewport(), Qt::Key_PageDown);
            QTest::keyClick(window->browser(), Qt::Key_PageDown);
            scrolled = bar->value() > 0;
            window->close();
            modal->accept();
        });
        dialog.exec();
        QVERIFY(*done);
        QVERIFY(active);
        QVERIFY(scrolled);
        QTRY_VERIFY_WITH_TIMEOUT(!openHelpWindow(), testwait::kHangGuardMs);
    }

    // The agreement text is shown in the program's own help window, as the text it is.
    void agreementTextInTheHelpWindow() {
        TempFolder dir;
        const QString file = dir.write("n1.hlp", "Benutzervertrag\n\n1. Nutzung\n");
        QVERIFY(help::OpenWinHelp(file));
        help::HelpWindow* window = openHelpWindow();
        QVERIFY(window);
        QCOMPARE(window->browser()->toPlainText(), QString("Benutzervertrag\n\n1. Nutzung\n"));
        QCOMPARE(window->windowTitle(), QString("n1.hlp"));
        QVERIFY(help::QuitWhenHelpCloses());
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(!openHelpWindow(), testwait::kHangGuardMs);
        QVERIFY(!help::QuitWhenHelpCloses());
        QVERIFY(!help::OpenWinHelp(dir.path() + "fehlt.hlp"));
    }

    // Every link of every page, every topic of the contents and "Startseite" of every help window lead to a
    // page that is there.
    void everyLinkAndStartPageLandsOnAPage() {
        static const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
        for (const QString& file : {kMain, kFirstSteps}) {
            help::ChmArchive archive;
            QVERIFY(archive.open(file));
            int pages = 0;
            for (const QString& name : archive.files()) {
                if (!name.endsWith(QLatin1String(".htm")))
                    continue;
                ++pages;
                for (const QRegularExpressionMatch& m : link.globalMatch(QString::fromUtf8(archive.read(name)))) {
                    const QUrl target(m.captured(1));
                    if (!target.scheme().isEmpty())
                        continue; // web and mail links go to the desktop
                    QVERIFY2(holdsPage(archive, target.path()), qPrintable(name + " -> " + m.captured(1)));
                }
            }
            QVERIFY(pages > 0);
            for (const QString& name : archive.files()) {
                if (!name.endsWith(QLatin1String(".hhc")))
                    continue;
                for (const help::ContentsEntry& entry : help::ParseContents(archive.read(name)))
                    QVERIFY2(holdsPage(archive, entry.local), qPrintable(entry.name + " -> " + entry.local));
            }
        }
        const QString missing = QStringLiteral("nicht enthalten");
        for (const auto& [file, page, home] : {std::tuple{kMain, "Suche.htm", "Inhalt.htm"},
                                               std::tuple{kFirstSteps, "Erste_Schritte.htm", "Erste_Schritte.htm"}}) {
            QVERIFY(help::DisplayTopic(file, page));
            help::HelpWindow* window = openHelpWindow();
            QVERIFY(window);
            window->browser()->setSource(QUrl("chm:/Kalender.htm"));
            pressHome(window);
            QCOMPARE(window->browser()->source(), QUrl(QString("chm:/") + home));
            QVERIFY2(!window->browser()->toPlainText().contains(missing), qPrintable(file));
            // Back goes where the reader came from.
            QVERIFY(window->browser()->isBackwardAvailable());
            // The note on a missing page links to the start page of this file.
            window->browser()->setSource(QUrl("chm:/Fehlt.htm"));
            QVERIFY(window->browser()->toPlainText().contains(missing));
            QVERIFY(window->browser()->toHtml().contains(QString("href=\"") + home + "\""));
            window->close();
            QTRY_VERIFY_WITH_TIMEOUT(!openHelpWindow(), testwait::kHangGuardMs);
        }
        TempFolder dir;
        QVERIFY(help::OpenWinHelp(dir.write("n1.hlp", "Benutzervertrag\n")));
        help::HelpWindow* window = openHelpWindow();
        QVERIFY(window);
        pressHome(window);
        QCOMPARE(window->browser()->toPlainText(), QString("Benutzervertrag\n"));
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(!openHelpWindow(), testwait::kHangGuardMs);
    }

    // The contents beside the page list every topic of the help file's contents file, nested as there.
    void contentsShowEveryTopicOfTheContentsFile() {
        help::ChmArchive archive;
        QVERIFY(archive.open(kMain));
        const QByteArray hhc = archive.read("Korvalisto.hhc");
        const int topics = int(hhc.count("text/sitemap"));
        QVERIFY(topics > 40);
        QVERIFY(help::DisplayTopic(kMain, "Inhalt.htm"));
        help::HelpWindow* window = openHelpWindow();
        QVERIFY(window && window->contents());
        QVERIFY(window->contents()->isVisible());
        int items = 0;
        QTreeWidgetItem* suche = nullptr;
        for (QTreeWidgetItemIterator it(window->contents()); *it; ++it) {
            ++items;
            if ((*it)->text(0) == QLatin1String("Suchen"))
                suche = *it;
        }
        QCOMPARE(items, topics);
        QVERIFY(suche);
        window->contents()->scrollToItem(suche);
        QTest::mouseClick(window->contents()->viewport(), Qt::LeftButton, {},
                          window->contents()->visualItemRect(suche).center());
        QCOMPARE(window->browser()->source(), QUrl("chm:/Suche.htm"));
        // The settings pages stand below their sheet.
        const QList<QTreeWidgetItem*> sheet = window->contents()->findItems("Einstellung Eigentümer", Qt::MatchExactly);
        QCOMPARE(sheet.size(), 1);
        QCOMPARE(sheet.first()->childCount(), 5);
        // The first-steps file has no contents file and no contents pane.
        QVERIFY(help::DisplayTopic(kFirstSteps, "Erste_Schritte.htm"));
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* other = qobject_cast<help::HelpWindow*>(w); other && other != window && other->isVisible()) {
                QVERIFY(!other->contents());
                other->close();
            }
        }
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(!openHelpWindow(), testwait::kHangGuardMs);
    }

    // A help window asked for from a modal dialog stands over the dialog with its title bar on the screen,
    // also when the dialog stands at the screen's edge; Escape and Ctrl+W close it.
    void helpFromADialogStandsOnTheScreenAndCloses() {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(available.size(), QSize(1280, 800));
        for (const auto& [where, key] : {std::pair{QPoint(20, 20), QKeySequence(Qt::Key_Escape)},
                                         std::pair{QPoint(1100, 650), QKeySequence(Qt::CTRL | Qt::Key_W)}}) {
            QDialog dialog;
            dialog.resize(300, 200);
            dialog.move(where);
            QRect frame;
            QRect owner;
            bool closed = false;
            auto done = onModal<QDialog>([&, key = key](QDialog* modal) {
                QVERIFY(help::DisplayTopic(kMain, "Kalender.htm"));
                help::HelpWindow* window = openHelpWindow();
                QVERIFY(window);
                QVERIFY(QTest::qWaitForWindowExposed(window, testwait::kHangGuardMs));
                frame = window->frameGeometry();
                owner = modal->frameGeometry();
                window->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(window, testwait::kHangGuardMs));
                QTest::keySequence(window, key);
                closed = !window->isVisible();
                modal->accept();
            });
            dialog.exec();
            QVERIFY(*done);
            QVERIFY2(available.contains(frame),
                     qPrintable(
                         QString("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
            QVERIFY(frame.intersects(owner));
            QVERIFY(closed);
            QTRY_VERIFY_WITH_TIMEOUT(!openHelpWindow(), testwait::kHangGuardMs);
        }
    }

    void snapshot() {
        // The main help file's window with its contents, saved for a look (KORVALISTO_SNAPSHOT_DIR keeps it).
        TempFolder temp;
        const QString folder = qEnvironmentVariable("KORVALISTO_SNAPSHOT_DIR", temp.path());
        QVERIFY(help::DisplayTopic(kMain, "Suche.htm"));
        help::HelpWindow* window = openHelpWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window, testwait::kHangGuardMs));
        QVERIFY(window->grab().save(folder + "/hilfe_suche.png"));
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(!openHelpWindow(), testwait::kHangGuardMs);
    }

    void openersDispatchThePages() {
        QStringList pages;
        help::setChmOpener([&](const QString& page) { pages.append("chm:" + page); });
        help::setFirstStepsOpener([&](const QString& page) { pages.append("e1:" + page); });
        help::ShowChmHelp("Suche.htm");
        help::ShowFirstStepsHelp("Erste_Schritte.htm");
        help::setChmOpener({});
        help::setFirstStepsOpener({});
        help::ShowChmHelp("nichts.htm");
        QCOMPARE(pages, QStringList({"chm:Suche.htm", "e1:Erste_Schritte.htm"}));
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
