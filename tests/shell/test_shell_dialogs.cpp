/*
 * Qt Test cases for the shell's smaller dialogs and help lookup. They cover the data-folder dialog
 * with its locking and template copy, the agreement dialog, the help-copy dialog, F1 in dialogs,
 * where the help file is looked for on local and network starts, pick-list loading, and the about
 * box. Each test builds a ShellFixture in a temporary tree and sets the folder globals through
 * useFolders before any dialog reads them. UiScript supplies scripted answers and paths and
 * collects the messages shown, and DialogQueue handles dialogs run with exec. Results are read
 * back from files, ini keys, lock states and the globals.
 */
#include "base/Globals.h"
#include "base/Settings.h"
#include "controls/PickListCombo.h"
#include "resources/StringTable.h"
#include "resources/Version.h"
#include "shell/CAboutDlg.h"
#include "shell/CAnmeldung.h"
#include "shell/CCHM_Hilfe_remote.h"
#include "shell/CDaten_Verzeichnis.h"
#include "shell/DataFolderLock.h"
#include "shell/HelpOpener.h"
#include "tests/shell/DialogQueue.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/LockingProcess.h"
#include "tests/support/OwnerOnlyCheck.h"
#include "tests/support/UiScript.h"
#include "tests/support/Waits.h"
#include "transfer/DataFolderRestore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QtTest>

#include <cerrno>
#include <memory>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// An absent or unreadable file reads as "<fehlt>", so a failing comparison shows that instead of
// an empty value.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// The folders as start-up leaves them for a program folder `fx.prog` whose data folder is `data`.
void useFolders(const ShellFixture& fx, const QString& data) {
    ProgramFolder = fx.prog;
    DataFolder = data;
    ComputerFolder = "PC1/";
    // ComputerFolder names the PC1 subfolder, which is made inside the data folder so that files
    // can be written below it.
    QDir().mkpath(data + "PC1");
}

// Takes `target` in the data-folder dialog, answering "Ja" to the copy of the template.
void takeDataFolder(UiScript& script, CDaten_Verzeichnis& dialog, const QString& target) {
    // The Yes answer is queued before the click because the copy question comes up during it.
    script.answer(ui::IDYES);
    dialog.findChild<QLabel*>("id1093")->setText(target);
    clickButton(&dialog, 1);
}

} // namespace

class TestShellDialogs : public QObject {
    Q_OBJECT
private slots:
    // Without inst.ini the folder label shows the template folder in the program folder. Once
    // inst.ini holds a [Daten] Path, a newly built dialog shows that path instead, so the label is
    // filled when the dialog is built.
    void dataFolderDialogShowsTheTemplateFolderWithoutInstIni() {
        ShellFixture fx;
        useFolders(fx, fx.prog + "DATA/");
        CDaten_Verzeichnis dialog;
        QCOMPARE(dialog.findChild<QLabel*>("id1093")->text(), fx.prog + "DATA/");
        fx.write("prog/inst.ini", "[Daten]\nPath=/srv/daten/\n");
        CDaten_Verzeichnis again;
        QCOMPARE(again.findChild<QLabel*>("id1093")->text(), QString("/srv/daten/"));
    }

    void dataFolderWithDataIsTakenWithoutQuestion() {
        ShellFixture fx;
        useFolders(fx, fx.prog + "DATA/");
        UiScript script;
        const QString chosen = fx.folder("daten/");
        fx.write("daten/eigentum.mdb");
        CDaten_Verzeichnis dialog;
        // Button 3 browses and takes the scripted path; the stored path ends with a slash though
        // the browser gave none.
        script.answerPath(chosen.chopped(1)); // the browser gives the folder without "/"
        clickButton(&dialog, 3);
        clickButton(&dialog, 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // A folder holding eigentum.mdb is taken with no question at all, and both inst.ini and
        // DataFolder take it.
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(fx.ini(fx.prog + "inst.ini", "Daten", "Path"), chosen);
        QCOMPARE(DataFolder, chosen);
    }

    // A folder chosen while the program runs is locked from then on, and the folder left is let go: a
    // restore may run there now, and none in the chosen one.
    void dataFolderChosenIsLockedAndTheOldOneLetGo() {
        ShellFixture fx;
        useFolders(fx, fx.prog + "DATA/");
        // The program's lock on its folder keeps another process from locking it exclusively;
        // LockingProcess reports Busy in that case and Held when it got the lock.
        QVERIFY(LockDataFolder(DataFolder, nullptr, DataFolderLockUse::Start));
        QCOMPARE(LockingProcess(fx.prog + "DATA/", sys::FolderLock::Exclusive).status(), sys::FolderLock::Busy);
        UiScript script;
        const QString chosen = fx.folder("daten/");
        fx.write("daten/eigentum.mdb");
        CDaten_Verzeichnis dialog;
        dialog.findChild<QLabel*>("id1093")->setText(chosen);
        clickButton(&dialog, 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(script.messages(), QStringList());
        // After the change, the old folder can be locked exclusively again. The chosen one refuses
        // an exclusive lock yet allows a shared one, so the program holds it shared.
        QCOMPARE(LockingProcess(fx.prog + "DATA/", sys::FolderLock::Exclusive).status(), sys::FolderLock::Held);
        QCOMPARE(LockingProcess(chosen, sys::FolderLock::Exclusive).status(), sys::FolderLock::Busy);
        QCOMPARE(LockingProcess(chosen, sys::FolderLock::Shared).status(), sys::FolderLock::Held);
        // The lock is released so that it does not outlast the test.
        UnlockDataFolder();
    }

    // A folder that another program is restoring into, or whose lock file cannot be locked, is not taken:
    // the dialog says why and stays open, and the program keeps its folder, its lock and inst.ini.
    void dataFolderThatCannotBeLockedKeepsTheDialogOpen_data() {
        QTest::addColumn<bool>("restoring");
        QTest::newRow("a restore runs in it") << true;
        QTest::newRow("a link in the lock file's place") << false;
    }
    void dataFolderThatCannotBeLockedKeepsTheDialogOpen() {
        QFETCH(bool, restoring);
        ShellFixture fx;
        const QString old = fx.prog + "DATA/";
        useFolders(fx, old);
        fx.write("prog/inst.ini", ("[Daten]\nPath=" + old + "\n").toUtf8());
        QVERIFY(LockDataFolder(old, nullptr, DataFolderLockUse::Start));
        const QString chosen = fx.folder("daten/");
        fx.write("daten/eigentum.mdb");
        // The lock file sits in the chosen folder under this name; the link case puts a symbolic
        // link to another file in its place.
        const QString lockFile = chosen + ".Korvalisto.Sperre";
        std::unique_ptr<LockingProcess> restore;
        // In the restore case, a second process holds the chosen folder's lock exclusively while
        // the dialog runs.
        if (restoring)
            restore = std::make_unique<LockingProcess>(chosen, sys::FolderLock::Exclusive);
        else
            QVERIFY(QFile::link(fx.write("anderes", "x"), lockFile));
        UiScript script;
        CDaten_Verzeichnis dialog;
        dialog.findChild<QLabel*>("id1093")->setText(chosen);
        clickButton(&dialog, 1);
        // The dialog was not accepted; its result stays 0.
        QCOMPARE(dialog.result(), 0);
        // The restore case expects message 2104 with the folder filled in. The link case expects
        // the lock failure text for the lock file with ELOOP as its error, followed by message
        // 2105.
        const QString expected = restoring
                                     ? resources::LoadString(2104).arg(chosen)
                                     : transfer::LockFailureText(lockFile, ELOOP) + "\n" + resources::LoadString(2105);
        QCOMPARE(script.messages(), QStringList{expected});
        // The old folder, its inst.ini entry and its exclusive hold all stay.
        QCOMPARE(DataFolder, old);
        QCOMPARE(fx.ini(fx.prog + "inst.ini", "Daten", "Path"), old);
        QCOMPARE(LockingProcess(old, sys::FolderLock::Exclusive).status(), sys::FolderLock::Busy);
        UnlockDataFolder();
    }

    // An empty folder text is refused with 2001. A folder without data asks whether to copy the
    // template, and the answer No leaves it with 2008, the dialog open and no inst.ini written.
    void dataFolderEmptyTextOrNoKeepsTheDialogOpen() {
        ShellFixture fx;
        useFolders(fx, fx.prog + "DATA/");
        UiScript script;
        CDaten_Verzeichnis dialog;
        dialog.findChild<QLabel*>("id1093")->clear();
        clickButton(&dialog, 1);
        QCOMPARE(script.messages(), QStringList{resources::LoadString(2001)});
        dialog.findChild<QLabel*>("id1093")->setText(fx.folder("leer"));
        script.answer(ui::IDNO);
        clickButton(&dialog, 1);
        QCOMPARE(script.messages().last(), resources::LoadString(2008));
        QCOMPARE(dialog.result(), 0);
        QVERIFY(!QFile::exists(fx.prog + "inst.ini"));
        QCOMPARE(DataFolder, fx.prog + "DATA/");
    }

    void dataFolderCopyNeverOverwrites() {
        ShellFixture fx;
        useFolders(fx, fx.folder("bisher/"));
        fx.write("prog/DATA/eigentum.mdb", "vorlage");
        fx.write("prog/DATA/Waffenart.ini", "vorlage");
        fx.write("prog/DATA/ab", "zu kurz");
        fx.write("prog/DATA/sub/plz.mdb", "vorlage");
        fx.write("prog/DATA/.versteckt/x.mdb", "vorlage");
        const QString target = fx.folder("neu/");
        // The target already has its own Waffenart.ini, which must survive the copy.
        fx.write("neu/Waffenart.ini", "eigene Liste");
        // ., .., eigentum.mdb, Waffenart.ini, ab, sub, .versteckt; in sub and in .versteckt: ., .. and one file
        QCOMPARE(CDaten_Verzeichnis::CountFiles(fx.prog + "DATA/"), 13);

        UiScript script;
        CDaten_Verzeichnis dialog;
        takeDataFolder(script, dialog, target);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(contentOf(target + "eigentum.mdb"), QByteArray("vorlage"));
        QCOMPARE(contentOf(target + "Waffenart.ini"), QByteArray("eigene Liste"));
        QCOMPARE(contentOf(target + "sub/plz.mdb"), QByteArray("vorlage"));
        // The two-letter file ab and the hidden folder .versteckt are not copied.
        QVERIFY(!QFile::exists(target + "ab"));
        QVERIFY(!QFile::exists(target + ".versteckt"));
        auto* bar = dialog.findChild<QProgressBar*>("id1088");
        // The bar's maximum is the CountFiles total of the template, while its value counts only
        // what was copied, the sub folder included.
        QCOMPARE(bar->maximum(), 13);
        QCOMPARE(bar->value(), 4); // eigentum.mdb, Waffenart.ini, plz.mdb, sub
        QCOMPARE(fx.ini(fx.prog + "inst.ini", "Daten", "Path"), target);
    }

    // Whatever the umask, the data folder made from the template is the dealer's alone, the template's
    // files readable by all though they are.
    void dataFolderMadeFromTheTemplateIsTheOwnersAlone() {
        // With umask 022 the template files are 0644. The copy must still leave nothing in the
        // target open beyond the owner, which is what notOwnerOnly lists.
        const ScopedUmask umask(022);
        ShellFixture fx;
        useFolders(fx, fx.folder("bisher/"));
        fx.write("prog/DATA/eigentum.mdb", "vorlage");
        fx.write("prog/DATA/Waffenart.ini", "vorlage");
        fx.write("prog/DATA/sub/plz.mdb", "vorlage");
        QCOMPARE(permissionsOf(fx.prog + "DATA/eigentum.mdb"), 0644);
        const QString target = fx.folder("neu/");
        UiScript script;
        CDaten_Verzeichnis dialog;
        takeDataFolder(script, dialog, target);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(contentOf(target + "sub/plz.mdb"), QByteArray("vorlage"));
        QCOMPARE(notOwnerOnly(target, fx.temp.path()), QStringList());
    }

    // The target lies inside the template folder. The copy must not take up the target while
    // walking the source, or kopie would turn up inside itself.
    void dataFolderInsideTheTemplateIsCopiedOnce() {
        ShellFixture fx;
        useFolders(fx, fx.prog + "DATA/");
        fx.write("prog/DATA/Waffenart.ini", "vorlage");
        const QString target = fx.folder("prog/DATA/kopie/");
        CDaten_Verzeichnis dialog;
        dialog.CopyDirectory(fx.prog + "DATA/", target);
        QCOMPARE(contentOf(target + "Waffenart.ini"), QByteArray("vorlage"));
        QVERIFY(!QFile::exists(target + "kopie"));
    }

    // The agreement dialog writes [Anfang] Show=1 to the settings file only when box id555 is
    // ticked; an OK without the tick writes no settings file at all.
    void agreementRemembersOnlyWithTheTick() {
        ShellFixture fx;
        useFolders(fx, fx.prog + "DATA/");
        const QString settings = SettingsFilePath();
        {
            CAnmeldung dialog;
            DialogQueue queue;
            queue.then([](QDialog* d) { clickButton(d, 1); });
            QCOMPARE(dialog.exec(), int(QDialog::Accepted));
            QVERIFY(!QFile::exists(settings));
        }
        {
            CAnmeldung dialog;
            DialogQueue queue;
            queue.then([](QDialog* d) {
                d->findChild<QCheckBox*>("id555")->setChecked(true);
                clickButton(d, 1);
            });
            QCOMPARE(dialog.exec(), int(QDialog::Accepted));
            QCOMPARE(fx.ini(settings, "Anfang", "Show"), QString("1"));
        }
        // From now on it ends with OK by itself, without showing.
        CAnmeldung dialog;
        DialogQueue queue;
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        // DialogQueue saw no dialog, so exec returned Accepted without showing it.
        QVERIFY(queue.seen().isEmpty());
    }

    // Buttons 1038 and 28808 each open a help page and leave the dialog open. Button 2 refuses,
    // which opens n1.hlp with no page and writes no settings file.
    void agreementHelpButtonsAndRefusal() {
        ShellFixture fx;
        useFolders(fx, fx.prog + "DATA/");
        QStringList pages;
        help::setChmOpener([&](const QString& page) { pages.append(page); });
        CAnmeldung dialog;
        DialogQueue queue;
        queue.then([](QDialog* d) {
            clickButton(d, 1038);
            clickButton(d, 28808);
            clickButton(d, 2);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(pages, QStringList({"Anmeldung.htm", "Lizenzvertrag.htm"}));
        QCOMPARE(fx.shown, QStringList{fx.prog + "n1.hlp|"});
        QVERIFY(!QFile::exists(SettingsFilePath()));
        // The opener is reset so that the capture does not outlive this test.
        help::setChmOpener({});

        // Escape refuses as "&Nein" does.
        fx.shown.clear();
        CAnmeldung escaped;
        DialogQueue escape;
        escape.then([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
        QCOMPARE(escaped.exec(), int(QDialog::Rejected));
        QCOMPARE(fx.shown, QStringList{fx.prog + "n1.hlp|"});
    }

    // F1 opens the page of the dialog's help button, or, in a dialog without one, the page the main window
    // gives the command that opens it; the dialog stays open.
    void f1OpensTheHelpPage_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("page");
        QTest::newRow("Anmeldung") << "Anmeldung"
                                   << "Anmeldung.htm";
        QTest::newRow("Daten-Verzeichnis") << "Daten-Verzeichnis"
                                           << "Daten_Verzeichnis.htm";
        QTest::newRow("Info") << "Info"
                              << "Info.htm";
    }

    // The dialog must be the active window for F1 to reach it; the opener set here records the
    // page instead of showing it.
    void f1OpensTheHelpPage() {
        QFETCH(QString, dialog);
        QFETCH(QString, page);
        ShellFixture fx;
        useFolders(fx, fx.prog + "DATA/");
        QStringList pages;
        help::setChmOpener([&](const QString& shown) { pages.append(shown); });
        // The data row's name picks which of the three dialogs is built.
        std::unique_ptr<QDialog> window;
        if (dialog == "Anmeldung")
            window = std::make_unique<CAnmeldung>();
        else if (dialog == "Daten-Verzeichnis")
            window = std::make_unique<CDaten_Verzeichnis>();
        else
            window = std::make_unique<CAboutDlg>();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get(), testwait::kHangGuardMs));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_F1);
        help::setChmOpener({});
        QCOMPARE(pages, QStringList{page});
        QVERIFY(window->isVisible());
    }

    void helpCopyWritesItsThreeKeysAndOpensThePage() {
        ShellFixture fx;
        useFolders(fx, fx.prog + "DATA/");
        // The network override makes this a network start, where the help request first asks for a
        // local copy of the help files through CCHM_Hilfe_remote.
        sys::setNetworkFolderOverride(true);
        fx.write("prog/Korvalisto.chm", "haupt");
        fx.write("prog/e1.chm", "erste");
        const QString local = fx.folder("lokal/hilfe/").chopped(1);
        UiScript script;
        script.answerPath(local);
        DialogQueue queue;
        queue.then([](QDialog* d) {
            // The dialog comes up with field id1094 filled and the target label id1093 empty.
            // Button 3 browses to the scripted folder, and button 1 copies.
            QVERIFY(!d->findChild<QLineEdit*>("id1094")->text().isEmpty());
            QCOMPARE(d->findChild<QLabel*>("id1093")->text(), QString());
            clickButton(d, 3);
            clickButton(d, 1);
        });
        ShowChmHelpPage("Suche.htm");
        QCOMPARE(queue.seen(), QStringList{"CCHM_Hilfe_remote"});
        QCOMPARE(contentOf(local + "/Korvalisto.chm"), QByteArray("haupt"));
        QCOMPARE(contentOf(local + "/e1.chm"), QByteArray("erste"));
        // Three keys record the folder: Path and PC1 under [CHM] in the settings file, and an
        // entry keyed by the program folder in User.ini. The page then opens from the copy.
        QCOMPARE(fx.ini(SettingsFilePath(), "CHM", "Path"), local);
        QCOMPARE(fx.ini(SettingsFilePath(), "CHM", "PC1"), local);
        QCOMPARE(fx.ini(fx.prog + "User.ini", "CHM", fx.prog), local);
        QCOMPARE(fx.shown, QStringList{local + "/Korvalisto.chm|Suche.htm"});
    }

    // Accepting with no folder gives 2001. With a folder but no main help file in the program
    // folder it gives 1018; neither case writes the CHM path or creates User.ini.
    void helpCopyFailuresKeepTheDialogOpen() {
        ShellFixture fx;
        useFolders(fx, fx.prog + "DATA/");
        UiScript script;
        CCHM_Hilfe_remote dialog;
        clickButton(&dialog, 1);
        dialog.findChild<QLabel*>("id1093")->setText(fx.folder("lokal"));
        clickButton(&dialog, 1); // no Korvalisto.chm in the program folder
        QCOMPARE(script.messages(), QStringList({resources::LoadString(2001), resources::LoadString(1018)}));
        QCOMPARE(dialog.result(), 0);
        // "leer" is the value asked for when the key is absent, so getting it back shows that no
        // key was written.
        QCOMPARE(fx.ini(SettingsFilePath(), "CHM", "Path", "leer"), QString("leer"));
        QVERIFY(!QFile::exists(fx.prog + "User.ini"));
    }

    // Copying the help files into the folder they come from leaves them there.
    void helpCopyIntoItsOwnFolderKeepsTheFiles() {
        ShellFixture fx;
        useFolders(fx, fx.prog + "DATA/");
        for (const auto& [name, content] : {std::pair{"Korvalisto.chm", "haupt"}, {"e1.chm", "erste"}}) {
            QFile file(fx.prog + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        UiScript script;
        CCHM_Hilfe_remote dialog;
        // The target is the program folder itself, where the source files live; they must keep
        // their content rather than be emptied by copying onto themselves.
        dialog.findChild<QLabel*>("id1093")->setText(fx.prog);
        clickButton(&dialog, 1);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(contentOf(fx.prog + "Korvalisto.chm"), QByteArray("haupt"));
        QCOMPARE(contentOf(fx.prog + "e1.chm"), QByteArray("erste"));
    }

    // The help files reached under another path to the program folder are still the same files: a
    // symbolic link, and a second mount of the folder (where this process may mount).
    void helpCopyThroughAnotherPathToItsFolderKeepsTheFiles() {
        ShellFixture fx;
        useFolders(fx, fx.prog + "DATA/");
        fx.write("prog/Korvalisto.chm", "haupt");
        fx.write("prog/e1.chm", "erste");
        // linked is a symbolic link named prog inside verweis that points to the program folder.
        const QString linked = fx.folder("verweis/").chopped(1) + "/prog";
        QVERIFY(QFile::link(fx.prog, linked));
        QStringList paths = {linked};
        const QString mounted = fx.folder("zweite_einbindung/").chopped(1);
        // where is the bind-mount target in file-system encoding. The steps below give the process
        // its own mount namespace, mark all mounts private so changes do not spread out, and bind
        // the program folder to mounted. Any failure, such as missing privilege, leaves only the
        // link to try.
        const QByteArray where = QFile::encodeName(mounted);
        // Only this thread's view of the mounts changes, and it ends with the process.
        if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount(QFile::encodeName(fx.prog).constData(), where.constData(), nullptr, MS_BIND, nullptr) == 0)
            paths << mounted;
        else
            qWarning("no second mount here: only the link is tried");
        // Each path gets a fresh dialog and message record, and the path is printed with a failure
        // to tell the link from the mount.
        for (const QString& path : std::as_const(paths)) {
            UiScript script;
            CCHM_Hilfe_remote dialog;
            dialog.findChild<QLabel*>("id1093")->setText(path);
            clickButton(&dialog, 1);
            QVERIFY2(script.messages().isEmpty(), qPrintable(path));
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(contentOf(fx.prog + "Korvalisto.chm"), QByteArray("haupt"));
            QCOMPARE(contentOf(fx.prog + "e1.chm"), QByteArray("erste"));
            // The CHM path is stored as given, not resolved to the program folder.
            QCOMPARE(fx.ini(SettingsFilePath(), "CHM", "Path"), path);
        }
        // The bind mount is detached only if it was made.
        if (paths.size() > 1)
            ::umount2(where.constData(), MNT_DETACH);
    }

    void helpCopyCancelledShowsNothing() {
        ShellFixture fx;
        useFolders(fx, fx.prog + "DATA/");
        sys::setNetworkFolderOverride(true);
        UiScript script;
        DialogQueue queue; // rejects the help-copy dialog
        ShowChmHelpPage("Inhalt.htm");
        QCOMPARE(queue.seen(), QStringList{"CCHM_Hilfe_remote"});
        QVERIFY(fx.shown.isEmpty());
        QVERIFY(script.messages().isEmpty());
    }

    // "@" in settings, files and expected stands for the test folder. On a local start the [CHM]
    // Path is used when set, with a slash added when it lacks one; a missing file there is
    // reported rather than taken from the program folder. Without Path, the program folder is
    // used. On a network start the PC1 entry is tried first, then Path; when neither holds the
    // file, the Path location is reported.
    void helpFileIsFoundOnLocalAndNetworkStart_data() {
        QTest::addColumn<bool>("network");
        QTest::addColumn<QString>("settings"); // [CHM] lines of the settings file, "@" = test folder
        QTest::addColumn<QString>("files");    // help files present, relative to the test folder
        QTest::addColumn<QString>("expected"); // shown file, or "2004:" + missing path
        QTest::newRow("local, program folder") << false << ""
                                               << "prog/Korvalisto.chm"
                                               << "@prog/Korvalisto.chm";
        QTest::newRow("local, missing") << false << ""
                                        << ""
                                        << "2004:@prog/Korvalisto.chm";
        QTest::newRow("local, Path without slash") << false << "Path=@hilfe"
                                                   << "hilfe/Korvalisto.chm,prog/Korvalisto.chm"
                                                   << "@hilfe/Korvalisto.chm";
        QTest::newRow("local, Path missing file") << false << "Path=@hilfe/"
                                                  << "prog/Korvalisto.chm"
                                                  << "2004:@hilfe/Korvalisto.chm";
        QTest::newRow("network, computer folder") << true << "PC1=@pc1\nPath=@hilfe"
                                                  << "pc1/Korvalisto.chm,hilfe/Korvalisto.chm"
                                                  << "@pc1/Korvalisto.chm";
        QTest::newRow("network, computer folder empty, Path has it") << true << "PC1=@pc1\nPath=@hilfe"
                                                                     << "hilfe/Korvalisto.chm"
                                                                     << "@hilfe/Korvalisto.chm";
        QTest::newRow("network, neither") << true << "PC1=@pc1\nPath=@hilfe"
                                          << "prog/Korvalisto.chm"
                                          << "2004:@hilfe/Korvalisto.chm";
    }

    void helpFileIsFoundOnLocalAndNetworkStart() {
        QFETCH(bool, network);
        QFETCH(QString, settings);
        QFETCH(QString, files);
        QFETCH(QString, expected);
        ShellFixture fx;
        useFolders(fx, fx.prog + "DATA/");
        sys::setNetworkFolderOverride(network);
        const QString root = fx.temp.path();
        // The [CHM] lines go into the settings file below DATA/PC1, with "@" replaced by the
        // temporary folder.
        fx.write("prog/DATA/PC1/Korvalisto_Mervale_Vela.ini", ("[CHM]\n" + settings.replace("@", root)).toUtf8());
        for (const QString& file : files.split(',', Qt::SkipEmptyParts))
            fx.write(file, "chm");
        expected.replace("@", root);
        UiScript script;
        DialogQueue queue;
        // Routing the opener to ShowChmHelpPage makes help::ShowChmHelp go through the full
        // lookup; no dialog may come up.
        help::setChmOpener(ShowChmHelpPage);
        help::ShowChmHelp("Kalender.htm");
        QVERIFY(queue.seen().isEmpty());
        if (expected.startsWith("2004:")) {
            QVERIFY(fx.shown.isEmpty());
            // The missing-file message is compared as its full text, with the path that was looked
            // for.
            QCOMPARE(script.messages(), QStringList{"Die Datei " + expected.mid(5) + " ist nicht vorhanden !"});
        } else {
            QVERIFY(script.messages().isEmpty());
            QCOMPARE(fx.shown, QStringList{expected + "|Kalender.htm"});
        }
        help::setChmOpener({});
    }

    // On a local start with no help folder recorded, a missing e1.chm in the program folder is
    // passed over without a message; once the file is there, the page opens from it.
    void firstStepsFileMissingOnALocalStartShowsNothing() {
        ShellFixture fx;
        useFolders(fx, fx.prog + "DATA/");
        UiScript script;
        ShowFirstStepsHelpPage("Erste_Schritte.htm");
        QVERIFY(script.messages().isEmpty());
        QVERIFY(fx.shown.isEmpty());
        fx.write("prog/e1.chm", "chm");
        ShowFirstStepsHelpPage("Erste_Schritte.htm");
        QCOMPARE(fx.shown, QStringList{fx.prog + "e1.chm|Erste_Schritte.htm"});
        // With a help folder recorded, a missing file there is reported.
        WriteSetting(keys::ChmPath, fx.folder("hilfe"));
        ShowFirstStepsHelpPage("Erste_Schritte.htm");
        QCOMPARE(script.messages(), QStringList{"Die Datei " + fx.temp.path() + "hilfe/e1.chm ist nicht vorhanden !"});
    }

    // Each row gives the file's contents and the items the combo must end with; the combo starts
    // with alt1 and alt2. A gap in the keys gives an empty item, section and key names match
    // without case, and keys beyond Anzahl are ignored. A count far beyond the keys present gives
    // only the items that are there. Anzahl 0, or no file, leaves the old items in place.
    void pickListFillsTheComboBox_data() {
        QTest::addColumn<QByteArray>("file"); // empty: no file at all
        QTest::addColumn<QStringList>("items");
        QTest::newRow("three with a gap")
            << QByteArray("[Eintrag]\nAnzahl=3\n1=Büchse\n3=Flinte\n") << QStringList({"Büchse", "", "Flinte"});
        QTest::newRow("keys beyond the count")
            << QByteArray("[eintrag]\nanzahl=1\n1=Pistole\n2=Revolver\n") << QStringList({"Pistole"});
        QTest::newRow("an absurd count gives the items that are there")
            << QByteArray("[Eintrag]\nAnzahl=2000000000\n1=Büchse\n2=Flinte\n") << QStringList({"Büchse", "Flinte"});
        QTest::newRow("count 0 keeps the items")
            << QByteArray("[Eintrag]\nAnzahl=0\n1=Pistole\n") << QStringList({"alt1", "alt2"});
        QTest::newRow("no file keeps the items") << QByteArray() << QStringList({"alt1", "alt2"});
    }

    void pickListFillsTheComboBox() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, items);
        ShellFixture fx;
        useFolders(fx, fx.folder("daten/"));
        if (!file.isEmpty())
            fx.write("daten/Waffenart.ini", file);
        QComboBox combo;
        combo.addItems({"alt1", "alt2"});
        // LoadListIntoCombo reads the file from the data folder set by useFolders.
        LoadListIntoCombo(&combo, "Waffenart.ini");
        QStringList got;
        for (int i = 0; i < combo.count(); ++i)
            got.append(combo.itemText(i));
        QCOMPARE(got, items);
    }

    void aboutShowsTheStampedVersion() {
        QString version;
        // ReadFileVersion returns 1 and fills in the version stamped into the build, which the
        // about box's label id409 then shows.
        QCOMPARE(ReadFileVersion(version), 1);
        QCOMPARE(version, QString(KORVALISTO_FILE_VERSION));
        CAboutDlg dialog;
        QCOMPARE(dialog.findChild<QLabel*>("id409")->text(), QString(KORVALISTO_FILE_VERSION));
        QCOMPARE(dialog.windowTitle(), QString("Info über ..."));
    }
};

QTEST_MAIN(TestShellDialogs)
#include "test_shell_dialogs.moc"
