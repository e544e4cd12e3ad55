/*
 * Drives the setup against a built installation medium and checks what the installation leaves
 * behind: the installed files, the ini files, the uninstall log, the menu entries and the
 * launchers. Each test sets up fresh folders with InstallFolders, makes the medium the current
 * directory with CurrentFolder and scripts message boxes and file choosers with UiScript. It then
 * starts the setup through setup::StartUp or the wizard, or installs directly with
 * InstallFromMedium. The setup keeps its settings in shared setup:: globals, so every start first
 * calls setup::ResetSetupState, and tests that bypass pages assign those globals directly. Widgets
 * are found by their numeric object names, and pages are moved with pressNext, back and button
 * clicks.
 */
#include "platform/help/Help.h"
#include "platform/profile/Profile.h"
#include "platform/system/System.h"
#include "setup/AgreementPage.h"
#include "setup/BackgroundWindow.h"
#include "setup/GroupNameDialog.h"
#include "setup/InstallEngine.h"
#include "setup/PostInstall.h"
#include "setup/SetupStartUp.h"
#include "setup/SetupState.h"
#include "setup/SetupWizard.h"
#include "setup/TargetFolderDialog.h"
#include "setup/common/MenuEntries.h"
#include "setup/common/ProgressField.h"
#include "setup/common/UninstallLog.h"
#include "tests/setup/InstallFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OwnerOnlyCheck.h"
#include "tests/support/UiScript.h"
#include "tests/support/Waits.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateTime>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Path, size and modification time of every file of a folder, to see that the setup leaves its medium alone.
QStringList snapshot(const QString& folder) {
    // One line per file, so two snapshots compare equal only if no file was added, removed,
    // resized or touched.
    QStringList lines;
    for (const QString& file : FilesBelow(folder)) {
        const QFileInfo info(file);
        lines << file + u' ' + QString::number(info.size()) + u' ' + info.lastModified().toString(Qt::ISODateWithMs);
    }
    return lines;
}

QString ini(const QString& file, const QString& section, const QString& key) {
    // A missing key yields the fixed marker instead of an empty string, so an absent entry never
    // matches an expected empty or real value.
    return profile::GetPrivateProfileString(section, key, QStringLiteral("<fehlt>"), file);
}

template <class T> T* child(QWidget* parent, int id) {
    // Dialog and page widgets carry object names of the form "id<N>"; the result is null when no
    // child of type T has that name.
    return parent->findChild<T*>(QStringLiteral("id%1").arg(id));
}

// Starts the wizard on the medium in the current directory.
std::unique_ptr<CSetupWizard> startWizard() {
    // Setup state is global and survives between tests, so it is reset before each start-up reads
    // the medium from the current directory.
    setup::ResetSetupState();
    // Start-up refuses an incomplete medium and reports it; a null wizard then lets the caller's
    // QVERIFY fail cleanly.
    if (!setup::StartUp(QDir::currentPath()))
        return nullptr;
    auto wizard = std::make_unique<CSetupWizard>();
    wizard->show();
    return wizard;
}

// Starts the wizard on the medium in the current directory at its copy page, with the user data, `target` and
// `group` taken, and runs the copy; null when start-up refused the medium.
std::unique_ptr<CSetupWizard> copyWithWizard(const QString& target, const QString& group) {
    // The user name, target and group normally set on earlier pages are assigned directly.
    // Restarting at the copy page and pressing Next runs the copy and lands on the finish page.
    auto wizard = startWizard();
    if (!wizard)
        return nullptr;
    setup::UserName = QStringLiteral("x");
    setup::TargetFolder = target;
    setup::GroupName = group;
    wizard->setStartId(pages::Copy);
    wizard->restart();
    wizard->pressNext();
    return wizard;
}

// Switches the process's current directory for one scope and switches back on destruction, so a
// failing QVERIFY that returns early still restores it.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& folder) : m_before(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(m_before); }

private:
    QString m_before;
};

} // namespace

class TestSetupInstall : public QObject {
    Q_OBJECT
private slots:
    // The no-op display hook keeps help windows from opening during the tests; a test that needs
    // to see what is opened installs its own hook.
    void init() {
        help::setDisplayHook([](const QString&, const QString&) {});
    }
    // An empty hook restores the default display, so one test's hook cannot leak into the next.
    void cleanup() { help::setDisplayHook({}); }

    // The whole installation from the built medium through the wizard's pages, then the installed program.
    void wizardInstallsAWorkingRegister() {
        // InstallFolders gives this test its own home, desktop, windows and target folders, so
        // nothing from another test or the real user is seen.
        InstallFolders folders;
        const QString medium = BuiltMedium();
        // Taken before the wizard starts, so the comparison at the end shows that the whole run
        // only read the medium.
        const QStringList mediumBefore = snapshot(medium);
        CurrentFolder current(medium);
        UiScript script;
        auto wizard = startWizard();
        QVERIFY(wizard);
        QCOMPARE(wizard->currentId(), pages::Welcome);
        QCOMPARE(child<QLabel>(wizard->currentPage(), 100)->text(),
                 QStringLiteral("Willkommen zur Korvalisto Mervale Vela Installation."));
        wizard->pressNext();

        QCOMPARE(wizard->currentId(), pages::Agreement);
        QVERIFY(child<QWidget>(wizard->currentPage(), 100)->property("plainText").toString().contains("Lizenzvertrag"));
        // Next stays disabled until the accept box 500 is checked. Checking the refuse box 501
        // unchecks 500 and disables Next again.
        QVERIFY(!wizard->button(QWizard::NextButton)->isEnabled());
        child<QCheckBox>(wizard->currentPage(), 500)->click();
        QVERIFY(wizard->button(QWizard::NextButton)->isEnabled());
        child<QCheckBox>(wizard->currentPage(), 501)->click();
        QVERIFY(!wizard->button(QWizard::NextButton)->isEnabled());
        QVERIFY(!child<QCheckBox>(wizard->currentPage(), 500)->isChecked());
        child<QCheckBox>(wizard->currentPage(), 500)->click();
        wizard->pressNext();

        QCOMPARE(wizard->currentId(), pages::User);
        // An empty name keeps the wizard on the user page and shows the name request.
        child<QLineEdit>(wizard->currentPage(), 200)->setText(QString());
        wizard->pressNext();
        QCOMPARE(wizard->currentId(), pages::User);
        QCOMPARE(script.messages().last(), QStringLiteral("Bitte geben Sie Namen an !"));
        child<QLineEdit>(wizard->currentPage(), 200)->setText(QStringLiteral("Erika Muster"));
        child<QLineEdit>(wizard->currentPage(), 201)->setText(QString());
        wizard->pressNext();
        // Pressing Next on the user page writes the name to m_s.ini in the windows folder right
        // away.
        QCOMPARE(ini(folders.windows() + "m_s.ini", "Setup", "Name"), QStringLiteral("Erika Muster"));
        QFile remembered(folders.windows() + "m_s.ini");
        QVERIFY(remembered.open(QIODevice::ReadOnly));
        QVERIFY(remembered.readAll().contains("Firma= \n")); // an empty company is kept as one blank

        QCOMPARE(wizard->currentId(), pages::Target);
        QCOMPARE(child<QLineEdit>(wizard->currentPage(), 600)->text(),
                 folders.home() + QStringLiteral("QVT/Korvalisto_Mervale_Vela"));
        const QString typed = folders.root() + QStringLiteral("Meine Programme/Waffenbuch");
        const QString target = folders.root() + QStringLiteral("Meine_Programme/Waffenbuch/");
        // The handler runs when the folder dialog opens modally: it types a path containing a
        // space and presses OK (id 1). The wizard shows the path with the space turned into an
        // underscore and without the trailing slash.
        auto done = onModal<TargetFolderDialog>([&](TargetFolderDialog* dialog) {
            child<QLineEdit>(dialog, 200)->setText(typed);
            child<QPushButton>(dialog, 1)->click();
        });
        child<QPushButton>(wizard->currentPage(), 200)->click();
        // The flag is set only once the handler has run, which proves that the dialog was really
        // opened by button 200.
        QVERIFY(*done);
        QCOMPARE(child<QLineEdit>(wizard->currentPage(), 600)->text(), target.chopped(1));
        wizard->pressNext();

        QCOMPARE(wizard->currentId(), pages::Group);
        // The group page proposes the program's own group name when none was typed.
        QCOMPARE(child<QLabel>(wizard->currentPage(), 601)->text(),
                 QStringLiteral("Ostrevan ® Korvalisto Mervale Vela"));
        wizard->pressNext();

        QCOMPARE(wizard->currentId(), pages::Copy);
        const QString summary = child<QWidget>(wizard->currentPage(), 100)->property("plainText").toString();
        QVERIFY(summary.contains(QStringLiteral("Name:\t\tErika Muster \n")));
        QVERIFY(summary.contains(target.chopped(1)));
        wizard->pressNext();

        QCOMPARE(wizard->currentId(), pages::Finish);
        // Once the copy has run, going back is not offered.
        QVERIFY(!wizard->button(QWizard::BackButton)->isVisible() || !wizard->button(QWizard::BackButton)->isEnabled());
        QCOMPARE(child<QLabel>(wizard->currentPage(), 1040)->text(), QStringLiteral("Korvalisto Mervale Vela"));
        // The program is in the desktop's menu, in the submenu the setup made, named by the group.
        QCOMPARE(wizard->currentPage()->findChild<QLabel*>("groupLabel")->text(),
                 QStringLiteral("finden Sie jetzt im Menü Ihres Desktops, im Untermenü:"));
        // Label 100 names the menu group; the element 1036 stays hidden after a complete install.
        QCOMPARE(child<QLabel>(wizard->currentPage(), 100)->text(),
                 QStringLiteral("Ostrevan ® Korvalisto Mervale Vela"));
        QVERIFY(!child<QWidget>(wizard->currentPage(), 1036)->isVisible());
        const QStringList before = script.messages();
        wizard->button(QWizard::FinishButton)->click();
        // Finish adds exactly one message, the closing note saying where the program is to be
        // found.
        QCOMPARE(script.messages().size(), before.size() + 1);
        QVERIFY(script.messages().last().startsWith(QStringLiteral("Sie finden das Programm jetzt im Menü")));
        QVERIFY(!wizard->ended());

        // What arrived.
        QVERIFY(QFileInfo(target + "Korvalisto_Mervale_Vela").isExecutable());
        // The data file sits in DATA and the picture in BILDER/Symbole below the target. The next
        // check shows that copied files keep the modification time they had on the medium.
        QVERIFY(QFileInfo::exists(target + "DATA/eigentum.mdb"));
        QVERIFY(QFileInfo::exists(target + "BILDER/Symbole/Waffenbuch.bmp"));
        QCOMPARE(QFileInfo(target + "BILDER/Aufruf.bmp").lastModified(),
                 QDateTime(QDate(2024, 1, 15), QTime(9, 30, 0)));
        // inst.ini records the program folder with its trailing slash and the data folder without
        // one.
        QCOMPARE(ini(target + "inst.ini", "Path", "PRG"), target);
        QCOMPARE(ini(target + "inst.ini", "Daten", "Path"), target + "DATA");
        QVERIFY(QFileInfo(folders.windows() + "uinst32kmd").isExecutable());
        // The ini in the windows folder points back to the target folder under Path/SETUP.
        QCOMPARE(ini(folders.windows() + "Korvalisto_Mervale_Vela.ini", "Path", "SETUP"), target);
        const QString log = folders.uninstallLog();
        QCOMPARE(ini(log, "Path", "Execute"), target);
        QCOMPARE(ini(log, "Gruppe", "Name"), QStringLiteral("Ostrevan ® Korvalisto Mervale Vela"));
        // A file count of 0 here marks the post-install steps as done; a later test blanks it to
        // mimic a setup that stopped before the menu.
        QCOMPARE(ini(log, "Anzahl", "Files"), QStringLiteral("0"));
        // The update version is the medium SETUP.INI's time stamp as setup::FileTimeStamp formats
        // it, ten characters long.
        QCOMPARE(ini(log, "Update", "Version"), setup::FileTimeStamp(medium + "SETUP.INI"));
        QCOMPARE(ini(log, "Update", "Version").size(), 10);

        // The log lists every folder and file the setup made, folders before what they hold, and nothing else.
        const QString made = folders.root() + QStringLiteral("Meine_Programme");
        // The uninstall log lists folders in creation order, and sorting a copy compares them as a
        // set with the folders really found below the first folder made.
        const QStringList loggedFolders = uninstall_log::Entries(log, uninstall_log::DirSection);
        QStringList sortedFolders = loggedFolders;
        sortedFolders.sort();
        QCOMPARE(sortedFolders, FoldersBelow(made));
        // The first folder the setup created is the outermost one, Meine_Programme just below the
        // root.
        QCOMPARE(loggedFolders.first(), made);
        for (qsizetype i = 0; i < loggedFolders.size(); ++i) {
            const QString parent = QFileInfo(loggedFolders[i]).absolutePath();
            // Each folder's parent is either the root (stripped of its trailing slash to match
            // absolutePath) or logged earlier. An uninstaller walking the list backwards therefore
            // empties a folder before removing it.
            QVERIFY(parent == folders.root().chopped(1) || loggedFolders.indexOf(parent) < i);
        }
        QStringList loggedFiles = uninstall_log::Entries(log, uninstall_log::FileSection);
        loggedFiles.sort();
        // Sorted, the logged files must equal exactly the files found below the created folders,
        // with nothing extra and nothing left out.
        QCOMPARE(loggedFiles, FilesBelow(made));

        // The menu group and the launcher.
        const QString group = setup_common::GroupEntryFolder(QStringLiteral("Ostrevan ® Korvalisto Mervale Vela"));
        // The group folder holds exactly three entries: help, the program and the uninstaller.
        QCOMPARE(QDir(group).entryList(QDir::Files, QDir::Name),
                 QStringList({"Hilfe.desktop", "Korvalisto_Mervale_Vela.desktop", "uinst32kmd.desktop"}));
        QVERIFY(QFileInfo::exists(setup_common::GroupMenuFile(QStringLiteral("Ostrevan ® Korvalisto Mervale Vela"))));
        // The launcher on the desktop is named with spaces, while the installed executable uses
        // underscores.
        QFile launcher(folders.desktop() + "Korvalisto Mervale Vela.desktop");
        QVERIFY(launcher.open(QIODevice::ReadOnly));
        const QString entry = QString::fromUtf8(launcher.readAll());
        QVERIFY(entry.contains("Exec=\"" + target + "Korvalisto_Mervale_Vela\"\n"));
        QVERIFY(entry.contains("Comment=Korvalisto\n"));

        // The medium was only read.
        QCOMPARE(snapshot(medium), mediumBefore);

        // The installed program starts from the target folder with its key file and finds its data there: it
        // makes its folder for this computer in the data folder, which it does only after the data were found.
        QProcess program;
        // The program is started from the target folder with the test home as its home.
        QVERIFY(StartInstalledProgram(program, target, folders.home()));
        const QString computer = target + "DATA/" + sys::ComputerName();
        // The folder named after this computer appears in DATA only once the program has found its
        // data, so its appearance shows a working install. The wait is bounded by the hang guard,
        // and the program is then killed.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(computer).isDir(), testwait::kHangGuardMs);
        program.kill();
        program.waitForFinished(testwait::kHangGuardMs);
    }

    void startPageComesFirstWhenTheMediumAsksForIt() {
        // START/CD in SETUP.INI chooses the first page: "1" and "10" give the start page, "0" or
        // no entry gives the welcome page. A null value leaves the copied medium's SETUP.INI
        // untouched.
        const struct {
            const char* value;
            int page;
        } cases[] = {{"1", pages::Start}, {"10", pages::Start}, {"0", pages::Welcome}, {nullptr, pages::Welcome}};
        for (const auto& c : cases) {
            InstallFolders folders;
            // Each case works on its own copy of the medium, so writing SETUP.INI never changes
            // the shared built medium.
            const QString medium = CopyMedium(BuiltMedium(), folders.root() + "medium");
            if (c.value)
                profile::WritePrivateProfileString("START", "CD", c.value, medium + "SETUP.INI");
            CurrentFolder current(medium);
            UiScript script;
            auto wizard = startWizard();
            QVERIFY(wizard);
            QCOMPARE(wizard->currentId(), c.page);
            if (c.page == pages::Start) {
                {
                    // A second wizard is opened in its own block and closed with button 300. It
                    // must end without any question, and it is destroyed before the first wizard
                    // is driven on.
                    auto leaving = startWizard();
                    child<QPushButton>(leaving->currentPage(), 300)->click(); // "Beenden": no question
                    QVERIFY(leaving->ended());
                    QVERIFY(script.messages().isEmpty());
                }
                // Button 200 on the start page leads to the welcome page, with no way back to the
                // start page.
                child<QPushButton>(wizard->currentPage(), 200)->click();
                QCOMPARE(wizard->currentId(), pages::Welcome);
                QVERIFY(!wizard->button(QWizard::BackButton)->isVisible() ||
                        !wizard->button(QWizard::BackButton)->isEnabled());
            }
        }
    }

    void cancelAsksAndEndsOnlyOnYes() {
        InstallFolders folders;
        CurrentFolder current(BuiltMedium());
        UiScript script;
        QStringList opened;
        // This hook records which help files are opened, so the test can show that help opens only
        // when the setup really ends.
        help::setDisplayHook([&](const QString& file, const QString&) { opened << file; });
        auto wizard = startWizard();
        QVERIFY(wizard);
        // The scripted answer No keeps the wizard open and opens no help.
        script.answer(ui::IDNO);
        wizard->button(QWizard::CancelButton)->click();
        QCOMPARE(script.messages().last(), QStringLiteral("Wollen Sie wirklich Abbrechen ?"));
        QVERIFY(wizard->isVisible());
        QVERIFY(opened.isEmpty());
        // The answer Yes ends and hides the wizard and opens n1.hlp from the medium exactly once.
        script.answer(ui::IDYES);
        wizard->button(QWizard::CancelButton)->click();
        QVERIFY(wizard->ended());
        QVERIFY(!wizard->isVisible());
        QCOMPARE(opened, QStringList{BuiltMedium() + "n1.hlp"});
    }

    // The white band with the page's text beside the picture's foot, and the green progress bar.
    void headerBandAndProgressBarArePainted() {
        InstallFolders folders;
        CurrentFolder current(BuiltMedium());
        UiScript script;
        auto wizard = startWizard();
        QVERIFY(wizard);
        QWidget* page = wizard->currentPage();
        QWidget* picture = child<QWidget>(page, 999);
        const QImage shot = page->grab().toImage();
        // QRect::bottom and right are inclusive, so +1 gives the first row below and the first
        // column right of the picture (id 999). The band's text area starts 10 pixels further
        // right.
        const int bottom = picture->geometry().bottom() + 1;
        const int left = picture->geometry().right() + 1 + 10;
        // Near the right edge the rows 2 and 32 pixels above the picture's foot are white, and the
        // row 2 below is not. This places the band in the strip just above the foot.
        QCOMPARE(shot.pixel(page->width() - 3, bottom - 2), qRgb(255, 255, 255));
        QCOMPARE(shot.pixel(page->width() - 3, bottom - 32), qRgb(255, 255, 255));
        QVERIFY(shot.pixel(page->width() - 3, bottom + 2) != qRgb(255, 255, 255));
        // Three pixels left of the text area, inside the 10-pixel gap, the band is not white.
        QVERIFY(shot.pixel(left - 3, bottom - 10) != qRgb(255, 255, 255));
        bool text = false; // dark pixels of the header's text inside the band
        // The band counts as holding text if any pixel with a grey level below 128 lies in the
        // 22-row strip just above its lower edge, starting 11 pixels into the text area.
        for (int x = left + 11; x < left + 200 && !text; ++x)
            for (int y = bottom - 26; y < bottom - 4 && !text; ++y)
                text = qGray(shot.pixel(x, y)) < 128;
        QVERIFY(text);

        ProgressField field;
        field.resize(104, 22);
        // At 50 the bar is filled about halfway, so a pixel a quarter of the way in is pure green
        // and one three quarters of the way in is not.
        PaintProgressBar(&field, 50);
        const QImage bar = field.grab().toImage();
        const QRect inside = field.contentsRect();
        QCOMPARE(bar.pixel(inside.left() + 25, inside.center().y()), qRgb(0, 192, 0));
        QVERIFY(bar.pixel(inside.left() + 75, inside.center().y()) != qRgb(0, 192, 0));
        // With -1 the bar is drawn as full, so green reaches to two pixels before the right edge
        // of the contents.
        PaintProgressBar(&field, -1);
        QCOMPARE(field.grab().toImage().pixel(inside.right() - 2, inside.center().y()), qRgb(0, 192, 0));
    }

    void groupNameNeedsThreeCharacters() {
        InstallFolders folders;
        CurrentFolder current(BuiltMedium());
        // A known previous group shows that a refused name leaves the global unchanged.
        setup::GroupName = QStringLiteral("Alt");
        GroupNameDialog dialog;
        dialog.show();
        child<QLineEdit>(&dialog, 200)->setText(QStringLiteral("ab"));
        // Two characters are refused and the dialog stays open; three are accepted, stored in
        // setup::GroupName, and the dialog closes.
        child<QPushButton>(&dialog, 1)->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(setup::GroupName, QStringLiteral("Alt"));
        child<QLineEdit>(&dialog, 200)->setText(QStringLiteral("abc"));
        child<QPushButton>(&dialog, 1)->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(setup::GroupName, QStringLiteral("abc"));
    }

    void browsedCdRomFolderIsRefused() {
        InstallFolders folders;
        UiScript script;
        setup::TargetFolder = QStringLiteral("/opt/alt");
        TargetFolderDialog dialog;
        dialog.show();
        // The override makes the folder check treat the browsed folder as on a CD-ROM. It is
        // refused with the free-space message, and the field keeps its old value.
        sys::setCdRomFolderOverride(true);
        script.answerPath(QStringLiteral("/media/cdrom/prog"));
        child<QPushButton>(&dialog, 999)->click();
        // The browser starts at the desktop.
        QCOMPARE(script.requests().first().kind, ui::Request::Folder);
        QCOMPARE(script.requests().first().text, sys::DesktopFolder());
        QCOMPARE(script.messages().last(), QStringLiteral("Laufwerk hat nicht genug freien Speicherplatz !"));
        QCOMPARE(child<QLineEdit>(&dialog, 200)->text(), QStringLiteral("/opt/alt"));
        // Overriding with false accepts the browsed folder into field 200; nullopt clears the
        // override so later tests see the real check.
        sys::setCdRomFolderOverride(false);
        script.answerPath(QStringLiteral("/srv/prog"));
        child<QPushButton>(&dialog, 999)->click();
        QCOMPARE(child<QLineEdit>(&dialog, 200)->text(), QStringLiteral("/srv/prog"));
        sys::setCdRomFolderOverride(std::nullopt);
        // Button 2 closes the dialog without taking the field, so setup::TargetFolder keeps the
        // value it had on opening.
        child<QPushButton>(&dialog, 2)->click();
        QCOMPARE(setup::TargetFolder, QStringLiteral("/opt/alt"));
    }

    // A file that cannot be copied is reported; inst.ini and the post-install steps are left out.
    void failedCopyIsReportedAndSkipsTheLaterSteps() {
        InstallFolders folders;
        const QString target = folders.target();
        // A folder at the place where the catalogue file must be written makes that one copy fail.
        QDir().mkpath(target + "Korvalisto.mdb"); // a folder where the catalogue file must go
        CurrentFolder current(BuiltMedium());
        UiScript script;
        auto wizard = copyWithWizard(target, "Gruppe");
        QVERIFY(wizard);
        QCOMPARE(wizard->currentId(), pages::Finish);
        // The failure is reported with the full path of the file that could not be copied.
        QVERIFY(script.messages().last().startsWith("Die Datei " + target + "Korvalisto.mdb konnte nicht kopiert"));
        // After a failed copy neither inst.ini nor the desktop launcher is made.
        QVERIFY(!QFileInfo::exists(target + "inst.ini"));
        QVERIFY(!QFileInfo::exists(folders.desktop() + "Korvalisto Mervale Vela.desktop"));
        QVERIFY(child<QLabel>(wizard->currentPage(), 1041)
                    ->text()
                    .startsWith(QStringLiteral(
                        "Die Installation ist nicht vollständig! Es konnten nicht alle Dateien kopiert werden.")));
        // No group was made, so the page names none; the log knows the folder, for the uninstaller.
        QVERIFY(!child<QLabel>(wizard->currentPage(), 100)->isVisible());
        // The log still records the target folder, so the uninstaller can find what did arrive.
        QVERIFY(!wizard->currentPage()->findChild<QLabel*>("groupLabel")->isVisible());
        QCOMPARE(ini(folders.uninstallLog(), "Path", "Execute"), target);
        // Only what arrived is logged.
        for (const QString& file : uninstall_log::Entries(folders.uninstallLog(), uninstall_log::FileSection))
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        // Finish says nowhere that the program can be found.
        const qsizetype shown = script.messages().size();
        // After an incomplete install, Finish adds no closing note.
        wizard->button(QWizard::FinishButton)->click();
        QCOMPARE(script.messages().size(), shown);
    }

    // The closing note on Finish names where the program is to be found as the post-install steps left it:
    // in the menu and as a launcher, or, on a desktop without a desktop folder, in the menu alone.
    void theClosingNoteNamesWhereTheProgramIsFound() {
        // Two cases: with a desktop folder the launcher is made and the note names it; with the
        // desktop folder removed no launcher is made and the note names only the menu.
        const struct {
            const char* desktop;
            bool launcher;
            const char* note;
        } cases[] = {
            {"desktop folder there", true,
             "Sie finden das Programm jetzt im Menü Ihres Desktops (unter Büro) und als Verknüpfung auf dem Desktop. "
             "Ein Neustart des Systems ist nicht nötig."},
            {"no desktop folder", false,
             "Sie finden das Programm jetzt im Menü Ihres Desktops (unter Büro). Ein Neustart des Systems ist nicht "
             "nötig."},
        };
        for (const auto& c : cases) {
            InstallFolders folders;
            if (!c.launcher)
                QVERIFY(QDir(folders.desktop()).removeRecursively());
            CurrentFolder current(BuiltMedium());
            UiScript script;
            auto wizard = copyWithWizard(folders.target(), "Ostrevan ® Korvalisto Mervale Vela");
            QVERIFY(wizard);
            QCOMPARE(wizard->currentId(), pages::Finish);
            // The group label (id 100) is visible in both cases, since the menu entries are made
            // either way.
            QVERIFY2(child<QLabel>(wizard->currentPage(), 100)->isVisible(), c.desktop);
            QCOMPARE(QFileInfo::exists(setup_common::DesktopShortcutPath("Korvalisto Mervale Vela")), c.launcher);
            wizard->button(QWizard::FinishButton)->click();
            QCOMPARE(script.messages(), QStringList{QString::fromUtf8(c.note)});
        }
    }

    void incompleteMediumIsNamed() {
        InstallFolders folders;
        const struct {
            const char* remove;
            const char* message;
        } cases[] = {{"exe", "Setup ist nicht komplett!"}, {"SETUP.INI", "Installation ist nicht komplett!"}};
        // Removing the exe folder or SETUP.INI from a copy of the medium makes start-up fail, each
        // with its own single message.
        for (const auto& c : cases) {
            const QString medium = CopyMedium(BuiltMedium(), folders.root() + "medium-" + c.remove);
            // rm -rf removes both a folder and a file, so one call serves both cases.
            QProcess::execute("rm", {"-rf", medium + c.remove});
            CurrentFolder current(medium);
            UiScript script;
            setup::ResetSetupState();
            QVERIFY(!setup::StartUp(QDir::currentPath()));
            QCOMPARE(script.messages(), QStringList{QString::fromUtf8(c.message)});
        }
    }

    void backgroundIsThePictureOrLightGrey() {
        InstallFolders folders;
        {
            CurrentFolder current(BuiltMedium());
            UiScript script;
            setup::ResetSetupState();
            QVERIFY(setup::StartUp(QDir::currentPath()));
            // The built medium's background picture loads at 800×600.
            QCOMPARE(setup::BackgroundBitmap.size(), QSize(800, 600));
        }
        setup::ScreenWidth = 200;
        setup::ScreenHeight = 100;
        BackgroundWindow window;
        window.resize(200, 100);
        const QRgb grey = qRgb(192, 192, 192);
        // At 32-bit depth the centre of the window shows the picture, so it is not the plain grey.
        // At 8-bit depth the window is painted light grey (192,192,192). Depth 0 clears the
        // override.
        BackgroundWindow::setDepthOverride(32);
        QVERIFY(window.grab().toImage().pixel(100, 50) != grey);
        BackgroundWindow::setDepthOverride(8);
        QCOMPARE(window.grab().toImage().pixel(100, 50), grey);
        BackgroundWindow::setDepthOverride(0);

        // A damaged picture on the medium: no picture, and the setup goes on.
        const QString medium = CopyMedium(BuiltMedium(), folders.root() + "medium");
        QFile picture(medium + "exe/Aufruf.bmp");
        // Truncating the bitmap to 100 bytes damages it; start-up still succeeds and leaves
        // setup::BackgroundBitmap null without any message.
        QVERIFY(picture.resize(100));
        CurrentFolder current(medium);
        UiScript script;
        setup::ResetSetupState();
        QVERIFY(setup::StartUp(QDir::currentPath()));
        QVERIFY(setup::BackgroundBitmap.isNull());
        QVERIFY(script.messages().isEmpty());
    }

    void wrongArchivePasswordIsReportedAndTheProgramStillInstalled() {
        InstallFolders folders;
        const QString medium = CopyMedium(BuiltMedium(), folders.root() + "medium");
        QFile key(medium + "exe/Korvalisto.key");
        QVERIFY(key.open(QIODevice::ReadOnly));
        QByteArray text = key.readAll();
        key.close();
        // The character right after "Archiv=" in the key file is toggled between 'x' and 'y', so
        // it always ends up different from before. For example 'x' becomes 'y' and anything else
        // becomes 'x'.
        const qsizetype at = text.indexOf("Archiv=") + 7;
        text[at] = text[at] == 'x' ? 'y' : 'x';
        QVERIFY(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write(text);
        key.close();
        CurrentFolder current(medium);
        UiScript script;
        auto wizard = copyWithWizard(folders.target(), "Gruppe");
        QVERIFY(wizard);
        QCOMPARE(wizard->currentId(), pages::Finish);
        // The wrong password is reported, yet inst.ini is still written. BILDER receives no files.
        QVERIFY(script.messages().value(0).contains("Das Kennwort des Archivs stimmt nicht"));
        QVERIFY(QFileInfo::exists(folders.target() + "inst.ini"));
        QVERIFY(QDir(folders.target() + "BILDER").entryList(QDir::Files).isEmpty());
    }

    // SETUP.INI EXE/Anz scales the bar whatever the medium holds.
    void progressIsScaledToTheMediumsFileCount() {
        InstallFolders folders;
        const QString medium = CopyMedium(BuiltMedium(), folders.root() + "medium");
        // Anz=250 is written into a copy of the medium, whatever number of files that medium
        // really holds.
        profile::WritePrivateProfileString("EXE", "Anz", "250", medium + "SETUP.INI");
        CurrentFolder current(medium);
        UiScript script;
        setup::ResetSetupState();
        QVERIFY(setup::StartUp(QDir::currentPath()));
        // A minimal copy view that records each file name shown and gives the copy its own
        // progress field, with no owner widget.
        struct View : setup::CopyView {
            ProgressField field;
            QStringList shown;
            void showFile(const QString& name) override { shown << name; }
            ProgressField* progressField() override { return &field; }
            QWidget* owner() override { return nullptr; }
        } view;
        view.field.resize(254, 22);
        setup::TargetFolder = folders.target();
        // The target folders must exist before CopyAllFiles runs, since the copy is called here
        // without the wizard.
        setup::CreateTargetFolders();
        QCOMPARE(setup::CopyAllFiles(&view), 0);
        QCOMPARE(setup::TotalFiles, 250);
        // The step is the contents width minus 2, spread over the 250 files. A contents width of
        // 250, for example, would give 248 / 250 = 0.992 pixels per file.
        QCOMPARE(setup::ProgressStep, double(view.field.contentsRect().width() - 2) / 250);
        // Whatever the real file count, the bar ends completely filled once the copy is done.
        QCOMPARE(view.field.filledWidth(), view.field.contentsRect().width());
        QVERIFY(view.shown.contains("Korvalisto_Mervale_Vela"));
    }

    // The data folder and everything the setup puts into it (the key file, eigentum.mdb, p1.mdb, the pick
    // lists) are the installing user's alone from their creation on, whatever the umask.
    void theDataFolderAndItsFilesAreTheOwnersAlone() {
        // Under umask 022 new files would get group and other read bits, so an owner-only result
        // shows the setup sets the permissions itself.
        const ScopedUmask umask(022);
        InstallFolders folders;
        const InstallOutcome outcome = InstallFromMedium(BuiltMedium(), folders.target());
        QVERIFY(outcome.started);
        QCOMPARE(outcome.copyResult, 0);
        QVERIFY(QFileInfo::exists(folders.target() + "DATA/eigentum.mdb"));
        QVERIFY(QFileInfo::exists(folders.target() + "DATA/Waffenart.ini"));
        // notOwnerOnly lists every path below DATA that others could access; the list must be
        // empty.
        QCOMPARE(notOwnerOnly(folders.target() + "DATA", folders.target()), QStringList());
    }

    // The medium is one folder a dealer copies and runs: its setup at the root, every file readable by every
    // user. Copied elsewhere and installed by a user who did not build it, it installs; the installed key
    // files are that user's alone.
    void aCopiedMediumInstallsForAnotherUser() {
        // The built medium must have an executable Setup, an exe folder and SETUP.INI at its root,
        // and every file must be readable by other users.
        InstallFolders folders;
        const QString built = BuiltMedium();
        QVERIFY(QFileInfo(built + "Setup").isExecutable());
        QVERIFY(QFileInfo(built + "exe").isDir());
        QVERIFY(QFileInfo::exists(built + "SETUP.INI"));
        for (const QString& file : FilesBelow(built))
            QVERIFY2(QFileInfo(file).permissions() & QFileDevice::ReadOther, qPrintable(file));
        // Switching to another user needs root, so the part that installs as another user is
        // skipped otherwise.
        if (::geteuid() != 0)
            QSKIP("another user needs root to be started");
        const QString medium = CopyMedium(built, folders.root() + "stick/medium");
        // The install runs as user 65534, who owns the folders below but did not build the medium.
        const uid_t dealer = 65534; // nobody
        const QString target = folders.root() + "haendler/Korvalisto/";
        QVERIFY(QDir().mkpath(folders.root() + "haendler"));
        for (const QString& folder : {folders.root(), folders.home(), folders.windows(), folders.desktop(),
                                      folders.dataHome(), folders.configHome(), folders.root() + "haendler/"})
            QVERIFY(::chown(QFile::encodeName(folder).constData(), dealer, dealer) == 0);
        // The child process gives up root, group first and then user, because after setuid it
        // could no longer change its group. It installs, and reports success through its exit
        // code. _exit skips the exit handlers inherited from the parent.
        const pid_t child = ::fork();
        if (child == 0) {
            const bool user = ::setgid(dealer) == 0 && ::setuid(dealer) == 0;
            const InstallOutcome outcome = user ? InstallFromMedium(medium, target) : InstallOutcome();
            ::_exit(outcome.started && outcome.copyResult == 0 && outcome.instIni ? 0 : 1);
        }
        int status = 0;
        // The parent waits for that one child and requires a normal exit with status 0.
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        for (const QString& key : {target + "Korvalisto.key", target + "DATA/Korvalisto_Daten.key"}) {
            const QFileInfo info(key);
            QVERIFY2(info.exists(), qPrintable(key));
            QCOMPARE(info.ownerId(), dealer);
            // Masking with 0x0ff keeps only the group and other bits of Qt's permission flags;
            // both key files must have none of them and belong to the installing user.
            QCOMPARE(info.permissions() & 0x0ff, QFileDevice::Permissions());
        }
        QVERIFY(QFileInfo(target + "Korvalisto_Mervale_Vela").isExecutable());
    }

    // The desktop that the user's "user-dirs.dirs" names gets the launcher; every entry carries the installed
    // icon and one main category, and the help entry opens the program's own help window.
    void launcherGoesToTheDesktopOfUserDirsAndEntriesCarryTheIcon() {
        InstallFolders folders;
        // With the environment variable unset, only user-dirs.dirs can name the desktop, here
        // $HOME/Schreibtisch.
        qunsetenv("XDG_DESKTOP_DIR");
        const QString desktop = folders.home() + "Schreibtisch/";
        QVERIFY(QDir().mkpath(desktop));
        QFile dirs(folders.configHome() + "user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                   "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
        dirs.close();
        QCOMPARE(sys::DesktopFolder(), desktop);
        const QString target = folders.target();
        QCOMPARE(InstallFromMedium(BuiltMedium(), target).copyResult, 0);
        const QString launcher = desktop + "Korvalisto Mervale Vela.desktop";
        QVERIFY(QFileInfo::exists(launcher));
        // The launcher goes only to the named desktop; no Desktop folder is created in home.
        QVERIFY(!QFileInfo::exists(folders.home() + "Desktop"));
        QImage icon(target + "Korvalisto.png");
        // The installed icon is a 64×64 PNG in the target folder.
        QCOMPARE(icon.size(), QSize(64, 64));
        const QString group = setup_common::GroupEntryFolder(QStringLiteral("Ostrevan ® Korvalisto Mervale Vela"));
        // The launcher and all three menu entries must each carry the installed icon and the
        // Office category.
        for (const QString& entry : QStringList{launcher, group + "Korvalisto_Mervale_Vela.desktop",
                                                group + "Hilfe.desktop", group + "uinst32kmd.desktop"}) {
            QFile file(entry);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(entry));
            const QString text = QString::fromUtf8(file.readAll());
            QVERIFY2(text.contains("\nIcon=" + target + "Korvalisto.png\n"), qPrintable(entry));
            QVERIFY2(text.contains("\nCategories=Office;\n"), qPrintable(entry));
        }
        QFile help(group + "Hilfe.desktop");
        QVERIFY(help.open(QIODevice::ReadOnly));
        // The help entry starts the installed program with the "--hilfe" argument instead of
        // opening a help file.
        QVERIFY(help.readAll().contains("Exec=\"" + target.toUtf8() + "Korvalisto_Mervale_Vela\" \"--hilfe\"\n"));
    }

    void existingInstallationIsRefused() {
        InstallFolders folders;
        // A complete install first, so the target folder holds a logged installation with
        // inst.ini.
        QVERIFY(InstallFromMedium(BuiltMedium(), folders.target()).copyResult == 0);
        CurrentFolder current(BuiltMedium());
        UiScript script;
        auto wizard = startWizard();
        QVERIFY(wizard);
        wizard->setStartId(pages::Target);
        wizard->restart();
        child<QLineEdit>(wizard->currentPage(), 600)->setText(folders.target());
        // Choosing the installed folder again keeps the wizard on the target page, with a message
        // pointing to the uninstall entry in the menu.
        wizard->pressNext();
        QCOMPARE(wizard->currentId(), pages::Target);
        // Its log names it: the way on is its removal, which the message names by the menu entry.
        QVERIFY(script.messages().last().startsWith("Das Programm ist im Verzeichnis " + folders.target() +
                                                    " schon installiert.\n"));
        QVERIFY(script.messages().last().contains("mit \"Deinstallation\" im Menü"));
        // Without inst.ini the folder holds a copy run that stopped halfway: the setup may complete it.
        QVERIFY(QFile::remove(folders.target() + "inst.ini"));
        // With inst.ini gone, the same folder is accepted without a message, and the wizard moves
        // on to the group page.
        const qsizetype shown = script.messages().size();
        wizard->pressNext();
        QCOMPARE(wizard->currentId(), pages::Group);
        QCOMPARE(script.messages().size(), shown);
        wizard->back();
        QCOMPARE(wizard->currentId(), pages::Target);
        // A relative path is refused with the request to choose another folder.
        child<QLineEdit>(wizard->currentPage(), 600)->setText("QVT/relativ");
        wizard->pressNext();
        QCOMPARE(wizard->currentId(), pages::Target);
        QCOMPARE(script.messages().last(), QStringLiteral("Wählen Sie bitte ein anderes Verzeichnis !"));
    }

    // A whole copy with inst.ini whose log shows that the post-install steps never ran (a setup stopped
    // before the menu) is completed; another folder, while this installation is in place, is refused before
    // anything is made there, and the message names this installation's folder.
    void aStoppedInstallationIsCompletedAndASecondFolderRefused() {
        InstallFolders folders;
        QVERIFY(InstallFromMedium(BuiltMedium(), folders.target()).copyResult == 0);
        // Blanking Anzahl/Files in the uninstall log marks the post-install steps as never run,
        // although the copy and inst.ini are complete.
        QVERIFY(profile::WritePrivateProfileString("Anzahl", "Files", "", folders.uninstallLog()));
        CurrentFolder current(BuiltMedium());
        UiScript script;
        auto wizard = startWizard();
        QVERIFY(wizard);
        wizard->setStartId(pages::Target);
        wizard->restart();
        child<QLineEdit>(wizard->currentPage(), 600)->setText(folders.target());
        wizard->pressNext();
        // The same folder is accepted silently, so the stopped installation can be completed.
        QCOMPARE(wizard->currentId(), pages::Group);
        QVERIFY(script.messages().isEmpty());
        wizard->back();
        const QString other = folders.root() + "Andere/Korvalisto/";
        // A second folder is refused while the first installation is in place; the message names
        // the first folder.
        child<QLineEdit>(wizard->currentPage(), 600)->setText(other);
        wizard->pressNext();
        QCOMPARE(wizard->currentId(), pages::Target);
        QCOMPARE(script.messages().last(),
                 QStringLiteral("Das Programm ist schon im Verzeichnis %1 installiert, oder seine Installation dort "
                                "wurde nicht beendet.\nEs wird nur einmal installiert, damit Ihr Waffenbuch an einer "
                                "Stelle geführt wird.\nWählen Sie dieses Verzeichnis, um eine nicht beendete "
                                "Installation zu vervollständigen, oder entfernen Sie das Programm dort zuerst mit "
                                "\"Deinstallation\" im Menü; Ihre Jahrbücher und Ihre Daten bleiben dabei erhalten.")
                     .arg(folders.target()));
        // The refusal is shown as an error box with only an OK button.
        QCOMPARE(script.requests().last().type, unsigned(ui::MB_OK | ui::MB_ICONERROR));
        // Nothing is created in the refused folder, and the log still points to the first
        // installation.
        QVERIFY(!QFileInfo::exists(folders.root() + "Andere"));
        QCOMPARE(ini(folders.uninstallLog(), "Path", "Execute"), folders.target());
    }
};

// Generates the main function that runs every private slot of the test class, with init before and
// cleanup after each one.
QTEST_MAIN(TestSetupInstall)
#include "test_setup_install.moc"
