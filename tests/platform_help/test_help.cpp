#include "platform/help/ChmArchive.h"
#include "platform/help/Help.h"
#include "platform/help/HelpBrowser.h"
#include "platform/help/HelpWindow.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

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

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void builtHelpFilesHoldThePagesTheProgramAsksFor_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("page");
        for (const char* page :
             {"Inhalt.htm", "Erstbenutzer.htm", "Anmeldung.htm", "Lizenzvertrag.htm", "Kalender.htm", "Korvalisto.htm",
              "Daten_Verzeichnis.htm", "CHMHilfe_remote.htm", "Info.htm", "Erste_Schritte_anzeigen.htm", "Beenden.htm"})
            QTest::newRow(page) << kMain << page;
        QTest::newRow("e1 Erste_Schritte.htm") << kFirstSteps << "Erste_Schritte.htm";
    }

    void builtHelpFilesHoldThePagesTheProgramAsksFor() {
        QFETCH(QString, file);
        QFETCH(QString, page);
        help::ChmArchive archive;
        QVERIFY(archive.open(file));
        QVERIFY(archive.contains(page));
        QVERIFY(QString::fromUtf8(archive.read(page)).contains("<h1>"));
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
