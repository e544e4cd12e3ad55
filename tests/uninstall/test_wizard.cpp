/*
 * Tests the uninstaller's wizard and main window with Qt Test. Each slot builds its own
 * InstalledTree, a UiScript that records every message box and hands back the answer queued for
 * it, and a fresh UninstallWizard or UninstallWindow. It then clicks buttons and checks page ids,
 * label texts, files on disk and painted pixels. An answer must be queued with script.answer
 * before the click that raises its message box.
 */
#include "setup/common/PageHeader.h"
#include "setup/common/ProgressField.h"
#include "tests/support/UiScript.h"
#include "tests/support/Waits.h"
#include "tests/uninstall/InstalledTree.h"
#include "uninstall/UninstallGlobals.h"
#include "uninstall/UninstallPage.h"
#include "uninstall/UninstallStrings.h"
#include "uninstall/UninstallWindow.h"
#include "uninstall/UninstallWizard.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

using uninstall::UninstallString;

namespace {

// A missing label yields "<fehlt>" rather than a null dereference, so the QCOMPARE fails and
// prints that placeholder.
QString labelText(QWidget* page, const char* id) {
    auto* label = page->findChild<QLabel*>(QString::fromLatin1(id));
    return label ? label->text() : QStringLiteral("<fehlt>");
}

// The expected confirmation text is string 146 with every "%s" replaced by the folder.
QString confirmation(const QString& folder) {
    return UninstallString(146).replace(QStringLiteral("%s"), folder);
}

// Shows the wizard, confirms the removal and goes on to the completion page; false when it is not reached.
bool removeToCompletion(UninstallWizard& wizard, UiScript& script) {
    wizard.show();
    // The confirmation box comes up during the Next click, so its Yes answer has to be queued
    // before the click.
    script.answer(ui::IDYES);
    wizard.button(QWizard::NextButton)->click();
    return wizard.currentId() == int(UninstallWizard::FinishPageId);
}

} // namespace

// QTEST_MAIN runs each private slot as its own test; every slot makes its own tree and wizard, so
// no files or pages carry over between them.
class TestUninstallWizard : public QObject {
    Q_OBJECT
private slots:
    void removalPageShowsTheLoggedFolderAndChangesNothingOnNo() {
        InstalledTree tree;
        tree.install();
        UiScript script;
        UninstallWizard wizard;
        wizard.show();
        // The wizard opens straight on the removal page; there is no welcome page before it.
        QCOMPARE(wizard.currentId(), int(UninstallWizard::RemovalPageId));
        auto* page = qobject_cast<UninstallPage*>(wizard.currentPage());
        QVERIFY(page);
        QCOMPARE(labelText(page, "id1015"), tree.target());
        QCOMPARE(labelText(page, "id301"), QString("Verzeichnis"));
        QCOMPARE(labelText(page, "id100"), QString("Korvalisto Mervale Vela"));
        QCOMPARE(page->headerText(), QString("Programm entfernen"));
        // Showing the page has already read the log, so the global group name is the logged one
        // and not a default.
        QCOMPARE(uninstall::RemovalGroupName, QString::fromUtf8(InstalledTree::kGroup));
        QVERIFY(!wizard.button(QWizard::BackButton)->isVisible());

        // Answering No to the confirmation must keep the wizard on the removal page and delete
        // nothing.
        script.answer(ui::IDNO);
        wizard.button(QWizard::NextButton)->click();
        QCOMPARE(script.messages(), QStringList{confirmation(tree.target())});
        QCOMPARE(script.requests().first().caption, UninstallString(138));
        QCOMPARE(script.requests().first().type, unsigned(ui::MB_YESNO | ui::MB_ICONWARNING));
        QCOMPARE(wizard.currentId(), int(UninstallWizard::RemovalPageId));
        for (const QString& f : tree.loggedFiles())
            QVERIFY2(QFileInfo::exists(f), qPrintable(f));
        QVERIFY(QFileInfo::exists(tree.groupFolder()));
    }

    void yesRemovesFillsTheBarAndTheCompletionPageSaysWhatWasLeft() {
        InstalledTree tree;
        tree.install();
        tree.useProgram();
        UiScript script;
        UninstallWizard wizard;
        wizard.show();
        auto* field = wizard.currentPage()->findChild<ProgressField*>("id104");
        QVERIFY(field);
        script.answer(ui::IDYES);
        wizard.button(QWizard::NextButton)->click();
        QCOMPARE(wizard.currentId(), int(UninstallWizard::FinishPageId));
        // The bar moved for each deleted file only: 11 of the 12 logged files went, the changed eigentum.mdb
        // stayed.
        const double step = (field->contentsRect().width() - 2) / double(tree.loggedFiles().size());
        // Starting at 3.0 and adding the step ten times gives 103.0 for width 122; int() truncates
        // it the same way for fractional steps.
        double last = 3.0;
        for (int i = 1; i < 11; ++i)
            last += step;
        QCOMPARE(field->filledWidth(), int(last));
        auto* removal = qobject_cast<UninstallPage*>(wizard.page(UninstallWizard::RemovalPageId));
        QCOMPARE(removal->headerText(), UninstallString(3));
        // Label id105 still names the last file handled when the page left.
        QCOMPARE(labelText(wizard.page(UninstallWizard::RemovalPageId), "id105"), QString("Users.mdb"));
        auto* finish = qobject_cast<UninstallPage*>(wizard.currentPage());
        QCOMPARE(finish->headerText(), QString("Deinstallation abgeschlossen!"));
        // What stayed is named, not only counted: the year book, the address book, his own data and the
        // program's settings of his computer, in their folders, and the level above that the setup made.
        const QString data = tree.target() + "Data/";
        // String 154 takes the count twice, here 4 and 4.
        QCOMPARE(labelText(finish, "textLeft"), UninstallString(154).arg(4).arg(4));
        auto* list = finish->findChild<QPlainTextEdit*>("listStayed");
        QVERIFY(list && list->isVisible());
        // The stayed list names each folder before its contents, and the level above the
        // installation comes last.
        QCOMPARE(list->toPlainText().split(u'\n'),
                 QStringList({tree.target(), data, data + "2024.MDB", data + "Adresse_Kunde.mdb", data + "eigentum.mdb",
                              data + "PC1/", data + "PC1/Korvalisto_Mervale_Vela.ini", tree.home() + "QVT/"}));
        QVERIFY(!finish->findChild<QLabel*>("textKeyFile")->isVisible());
        QVERIFY(!wizard.button(QWizard::BackButton)->isVisible());
        QVERIFY(!QFileInfo::exists(tree.target() + "Korvalisto_Mervale_Vela"));
        QVERIFY(QFileInfo::exists(tree.target() + "Data/2024.MDB"));
        QVERIFY(QFileInfo::exists(tree.logPath()));

        // Clearing drops the confirmation, so only the Finish click's message is compared.
        script.clear();
        wizard.button(QWizard::FinishButton)->click();
        QCOMPARE(script.messages(), QStringList{UninstallString(153)});
        QCOMPARE(script.requests().first().caption, UninstallString(103));
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
    }

    // A path longer than the page is wide wraps: the list never scrolls sideways, and every path is there whole.
    void longPathsOnTheCompletionPageWrapInsteadOfBeingCut() {
        InstalledTree tree;
        tree.install();
        tree.useProgram();
        // The 120 x's make the name wider than the list, which forces it to wrap.
        const QString book = InstalledTree::put(tree.target() + "Data/Jahrbuch " + QString(120, u'x') + ".MDB");
        UiScript script;
        UninstallWizard wizard;
        QVERIFY(removeToCompletion(wizard, script));
        auto* list = wizard.currentPage()->findChild<QPlainTextEdit*>("listStayed");
        QVERIFY(list && list->isVisible());
        const QStringList lines = list->toPlainText().split(u'\n');
        QVERIFY(lines.contains(book));
        // Each line of the plain text is one block, so the line's index is also its block number.
        const QTextBlock block = list->document()->findBlockByNumber(int(lines.indexOf(book)));
        // Layout happens after the widget is shown, so this polls until the block is laid out over
        // more than one line, bounded by the hang guard.
        QTRY_VERIFY_WITH_TIMEOUT(block.layout() && block.layout()->lineCount() > 1, testwait::kHangGuardMs);
        for (int i = 0; i < block.layout()->lineCount(); ++i)
            QVERIFY(block.layout()->lineAt(i).naturalTextWidth() <= list->viewport()->width());
        // A maximum of 0 means there is nothing to scroll sideways.
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    }

    void nothingLeftShowsNoCount() {
        InstalledTree tree;
        tree.install();
        UiScript script;
        UninstallWizard wizard;
        QVERIFY(removeToCompletion(wizard, script));
        // With nothing left, the count label and the list are both hidden.
        QVERIFY(!wizard.currentPage()->findChild<QLabel*>("textLeft")->isVisible());
        QVERIFY(!wizard.currentPage()->findChild<QPlainTextEdit*>("listStayed")->isVisible());
        QVERIFY(!QFileInfo::exists(tree.target()));
    }

    void cancelAsksAndYesEndsWithoutRemoving() {
        struct Case {
            int answer;
            bool ends;
        };
        // No must keep the wizard open and Yes must close it; the installation stays either way.
        for (const Case c : {Case{ui::IDNO, false}, Case{ui::IDYES, true}}) {
            InstalledTree tree;
            tree.install();
            UiScript script;
            UninstallWizard wizard;
            wizard.show();
            script.answer(c.answer);
            wizard.button(QWizard::CancelButton)->click();
            QCOMPARE(script.messages(), QStringList{UninstallString(110)});
            QCOMPARE(script.requests().first().caption, UninstallString(103));
            QCOMPARE(wizard.isVisible(), !c.ends);
            QVERIFY(QFileInfo::exists(tree.target() + "Korvalisto_Mervale_Vela"));
        }
    }

    void headerBandIsPaintedLevelWithTheFootOfTheSidePicture() {
        InstalledTree tree;
        tree.install();
        UiScript script;
        UninstallWizard wizard;
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard, testwait::kHangGuardMs));
        QWidget* page = wizard.currentPage();
        const QRect picture = page->findChild<QWidget*>("id999")->geometry();
        const QImage shot = page->grab().toImage();
        // This row lies two rows above the picture's lowest row, so it is inside the header band.
        const int inBand = picture.bottom() - 2;
        QCOMPARE(shot.pixelColor(page->width() - 3, inBand), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(picture.right() + 13, inBand), QColor(Qt::white));
        // A few pixels right of the picture there is a gap; the band starts between 5 and 13
        // pixels from it.
        QVERIFY(shot.pixelColor(picture.right() + 5, inBand) != QColor(Qt::white));
        QVERIFY(shot.pixelColor(page->width() - 3, picture.bottom() - 40) != QColor(Qt::white));
        // 33 rows high, the lowest level with the picture's lowest row.
        QCOMPARE(shot.pixelColor(page->width() - 3, picture.bottom() - 32), QColor(Qt::white));
        QVERIFY(shot.pixelColor(page->width() - 3, picture.bottom() - 33) != QColor(Qt::white));
        QVERIFY(shot.pixelColor(page->width() - 3, picture.bottom() + 1) != QColor(Qt::white));
    }

    // The maker's name lies whole inside the side picture, on the setup's wide one and the uninstaller's tall
    // one: no letter touches the edge.
    void sidePictureHoldsTheWholeName() {
        for (const QSize size : {QSize(120, 72), QSize(140, 300)}) {
            const QImage picture = setup_common::SidePicture(size.width(), size.height()).toImage();
            // A pixel counts as part of the name when its red channel exceeds 150.
            const auto letter = [&](int x, int y) { return qRed(picture.pixel(x, y)) > 150; };
            int letters = 0;
            bool onEdge = false;
            for (int x = 0; x < picture.width(); ++x) {
                for (int y = 0; y < picture.height(); ++y) {
                    letters += letter(x, y) ? 1 : 0;
                    // Only the outermost two pixels on each side count as the edge.
                    if (x < 2 || y < 2 || x >= picture.width() - 2 || y >= picture.height() - 2)
                        onEdge = onEdge || letter(x, y);
                }
            }
            // More than 50 letter pixels shows that the name was drawn at all, so a blank picture
            // cannot pass the edge check.
            QVERIFY2(letters > 50, qPrintable(QString::number(size.width())));
            QVERIFY2(!onEdge, qPrintable(QString::number(size.width())));
        }
    }

    void missingLogShowsTheDefaultFolder() {
        InstalledTree tree;
        UiScript script;
        UninstallWizard wizard;
        wizard.show();
        // With no log, the shown folder falls back to Korvalisto_Mervale_Vela under the home
        // folder.
        QCOMPARE(labelText(wizard.currentPage(), "id1015"), QDir::homePath() + "/Korvalisto_Mervale_Vela/");
    }

    void mainWindowIsBlueAndFillsTheScreen() {
        UninstallWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, testwait::kHangGuardMs));
        QCOMPARE(window.windowTitle(), QString("DeInstall"));
        QCOMPARE(window.size(), QSize(uninstall::ScreenWidth, uninstall::ScreenHeight));
        const QImage shot = window.grab().toImage();
        // The centre of the screen-sized window is pure blue, RGB 0,0,255.
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(0, 0, 255));
        window.showMinimized();
        // After minimizing, the title changes to string 138; the title is polled because the
        // change follows the window's state change.
        QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), UninstallString(138), testwait::kHangGuardMs);
    }
};

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestUninstallWizard)
#include "test_wizard.moc"
