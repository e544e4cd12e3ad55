#include "setup/common/MenuEntries.h"
#include "tests/support/UiScript.h"
#include "tests/uninstall/InstalledTree.h"
#include "uninstall/UninstallGlobals.h"
#include "uninstall/UninstallSteps.h"
#include "uninstall/UninstallStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace uninstall;

namespace {

// Reads the log as the removal page does and runs every removal step.
RemovalResult uninstallNow() {
    const UninstallLog log = ReadUninstallLog();
    TakeLogState(log);
    RemovalResult result;
    RunRemovalSteps(log, nullptr, result);
    return result;
}

} // namespace

TEST(Removal, InstallUseUninstallLeavesTheDealersDataTheLogAndTheUninstaller) {
    InstalledTree tree;
    tree.install();
    tree.useProgram();
    UiScript script;
    const RemovalResult result = uninstallNow();
    const QString t = tree.target();

    // Gone: the installed files, the folders left empty, the settings files, the launcher, the group.
    for (const QString& gone :
         {t + "Korvalisto_Mervale_Vela", t + "uinst32kmd", t + "keys.ini", t + "Data/p1.mdb", t + "Data/plz.mdb",
          t + "bilder/waffen/p08.bmp", t + "bilder/waffen", t + "bilder", t + "Datenb", t + "QVTSYS", t + "inst.ini",
          tree.windows() + "Korvalisto_Mervale_Vela.ini", tree.desktop() + "Korvalisto Mervale Vela.desktop",
          tree.groupFolder(), tree.groupMenuFile(), tree.groupDirectoryFile()})
        EXPECT_FALSE(InstalledTree::exists(gone)) << qPrintable(gone);
    // Stay: the year book and the folders that hold the dealer's data, his changed own data, the log and
    // the uninstaller in the Windows folder.
    for (const QString& stays :
         {t + "Data/2024.MDB", t + "Data/PC1/Korvalisto_Mervale_Vela.ini", t + "Data/Adresse_Kunde.mdb",
          t + "Data/eigentum.mdb", tree.logPath(), tree.windows() + "uinst32kmd", tree.home() + "QVT"})
        EXPECT_TRUE(InstalledTree::exists(stays)) << qPrintable(stays);
    QFile own(t + "Data/eigentum.mdb");
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("the dealer's own data"));

    // Left: the changed eigentum.mdb; the data folder, the installation folder that holds it and the level
    // above that holds that.
    EXPECT_EQ(result.filesLeft, 1);
    EXPECT_EQ(result.changedFiles, QStringList{t + "Data/eigentum.mdb"});
    EXPECT_EQ(result.foldersLeft, 3);
    EXPECT_TRUE(script.messages().isEmpty()) << qPrintable(script.messages().join('|'));

    // What is left of the installation folder is the dealer's.
    EXPECT_EQ(QDir(t).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"Data"});
}

TEST(Removal, EngineLibrariesOfTheInstallationRegisterOnce) {
    struct Case {
        const char* execute; // the log's installation folder; empty: the tree's
        int marks;
    };
    for (const Case c : {Case{"", 2}, Case{"/", 0}}) {
        InstalledTree tree;
        tree.install();
        const QString t = tree.target();
        // Two libraries of the installation, and a link in the place of a third that points elsewhere.
        ASSERT_TRUE(QFile::copy(SELFREGISTER_MARKER, t + "dao350.dll"));
        ASSERT_TRUE(QFile::copy(SELFREGISTER_MARKER, t + "mstext35.dll"));
        ASSERT_TRUE(QDir().mkpath(tree.outside()));
        ASSERT_TRUE(QFile::copy(SELFREGISTER_MARKER, tree.outside() + "msjet35.dll"));
        ASSERT_TRUE(QFile::link(tree.outside() + "msjet35.dll", t + "msjet35.dll"));
        if (*c.execute) {
            QFile f(tree.logPath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll().replace("Execute=" + t.toUtf8(), QByteArray("Execute=") + c.execute);
            f.close();
            InstalledTree::put(tree.logPath(), text);
        }
        const QString mark = tree.home() + "registered.txt";
        qputenv("KORVALISTO_SELFREGISTER_MARK", QFile::encodeName(mark));
        UiScript script;
        uninstallNow();
        qunsetenv("KORVALISTO_SELFREGISTER_MARK");
        QFile marks(mark);
        const QByteArray lines = marks.open(QIODevice::ReadOnly) ? marks.readAll() : QByteArray();
        EXPECT_EQ(lines.count('\n'), c.marks) << c.execute;
    }
}

TEST(Removal, UnchangedInstallationGoesWhole) {
    InstalledTree tree;
    tree.install();
    UiScript script;
    const RemovalResult result = uninstallNow();
    EXPECT_FALSE(QFileInfo::exists(tree.target()));
    EXPECT_EQ(result.filesLeft, 0);
    EXPECT_EQ(result.foldersLeft, 0);
    // The level above the installation folder that the log names goes with it once empty; the home folder and
    // the levels that hold it stay, though the log names them too.
    EXPECT_FALSE(QFileInfo::exists(tree.home() + "QVT"));
    EXPECT_TRUE(QFileInfo(tree.home()).isDir());
    EXPECT_TRUE(QFileInfo::exists(tree.logPath()));
    EXPECT_TRUE(QFileInfo::exists(tree.windows() + "uinst32kmd"));
}

TEST(Removal, LoggedPathsOutsideTheInstallationAreNotFollowed) {
    InstalledTree tree;
    const QString elsewhere = tree.outside();
    const QString t = tree.target();
    InstalledTree::put(elsewhere + "brief.txt");
    InstalledTree::put(elsewhere + "inner/liste.txt");
    QDir().mkpath(elsewhere + "leer");
    QDir().mkpath(t);
    // A file and a folder of the installation that are links now, pointing elsewhere.
    QFile::link(elsewhere + "brief.txt", t + "verweis.txt");
    QFile::link(elsewhere + "inner", t + "ordner");
    struct Entry {
        QString logged;
        QString watched;
    };
    const QList<Entry> files = {
        {elsewhere + "brief.txt", elsewhere + "brief.txt"},            // outside every root
        {t + "../../../elsewhere/brief.txt", elsewhere + "brief.txt"}, // climbs out
        {t + "./Data/../../../../elsewhere/brief.txt", elsewhere + "brief.txt"},
        {t + "verweis.txt", t + "verweis.txt"},                                 // a link itself
        {t + "ordner/liste.txt", elsewhere + "inner/liste.txt"},                // through a linked folder
        {tree.home() + ".bashrc", InstalledTree::put(tree.home() + ".bashrc")}, // home, not the installation
        {tree.logPath(), tree.logPath()},                                       // the log itself
        {tree.windows() + "uinst32kmd", tree.windows() + "uinst32kmd"},         // the uninstaller itself
    };
    for (const Entry& e : files)
        tree.logFile(e.logged);
    tree.logFolder(elsewhere + "leer");
    tree.logFolder(t + "ordner");
    tree.install();
    UiScript script;
    const RemovalResult result = uninstallNow();
    for (const Entry& e : files)
        EXPECT_TRUE(InstalledTree::exists(e.watched)) << qPrintable(e.logged);
    EXPECT_TRUE(QFileInfo(elsewhere + "leer").isDir());
    EXPECT_TRUE(QFileInfo(t + "ordner").isSymLink());
    // The installation's own files went all the same.
    EXPECT_FALSE(QFileInfo::exists(t + "Korvalisto_Mervale_Vela"));
    EXPECT_GE(result.filesLeft, 5);
}

TEST(Removal, ImplausibleInstallationFolderGuardsNothing) {
    // A damaged log that names the root, the home folder or a folder above it as the installation folder
    // must not widen what may be deleted.
    for (const char* execute : {"/", "HOME", "ABOVE", "relativ/pfad/"}) {
        InstalledTree tree;
        const QString folder = QString::fromLatin1(execute) == "HOME"    ? tree.home()
                               : QString::fromLatin1(execute) == "ABOVE" ? QFileInfo(tree.home().chopped(1)).path()
                                                                         : QString::fromLatin1(execute);
        const QString mine = InstalledTree::put(tree.home() + "Dokumente/brief.odt");
        tree.logFile(mine);
        tree.install();
        QByteArray log;
        QFile f(tree.logPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        log = f.readAll().replace("Execute=" + tree.target().toUtf8(), "Execute=" + folder.toUtf8());
        f.close();
        InstalledTree::put(tree.logPath(), log);
        UiScript script;
        uninstallNow();
        EXPECT_TRUE(QFileInfo::exists(mine)) << execute;
        EXPECT_TRUE(QFileInfo::exists(tree.target() + "Korvalisto_Mervale_Vela")) << execute;
    }
}

TEST(Removal, MissingLogRemovesOnlyTheFixedNames) {
    InstalledTree tree;
    tree.install();
    QFile::remove(tree.logPath());
    const QString standard = QDir::homePath() + "/Korvalisto_Mervale_Vela/";
    const QStringList fixed = {
        InstalledTree::put(standard + "QVTSYS/Korvalisto_Mervale_Vela.ini"),
        InstalledTree::put(standard + "QVTSYS/zemrat2.ini"),
        InstalledTree::put(standard + "QVTSYS/uinst32kmd.INI"),
    };
    const QString mine = InstalledTree::put(standard + "Data/2024.MDB");
    UiScript script;
    const UninstallLog log = ReadUninstallLog();
    EXPECT_FALSE(log.exists());
    TakeLogState(log);
    EXPECT_EQ(InstallFolder, standard);
    EXPECT_EQ(RemovalGroupName, QString("Korvalisto Mervale Vela"));
    RemovalResult result;
    RunRemovalSteps(log, nullptr, result);
    for (const QString& f : fixed)
        EXPECT_FALSE(QFileInfo::exists(f)) << qPrintable(f);
    EXPECT_FALSE(QFileInfo::exists(standard + "QVTSYS"));
    EXPECT_FALSE(QFileInfo::exists(tree.windows() + "Korvalisto_Mervale_Vela.ini"));
    EXPECT_FALSE(QFileInfo::exists(tree.desktop() + "Korvalisto Mervale Vela.desktop"));
    EXPECT_TRUE(QFileInfo::exists(mine));
    // The installation the missing log described is not touched, inst.ini included.
    EXPECT_TRUE(QFileInfo::exists(tree.target() + "Korvalisto_Mervale_Vela"));
    EXPECT_TRUE(QFileInfo::exists(tree.target() + "inst.ini"));
    // The group has the name the setup proposes, not the uninstaller's default: it goes all the same, with
    // its menu files; the group of the uninstaller's default name is not there, so nothing is said.
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(tree.groupFolder()));
    EXPECT_FALSE(QFileInfo::exists(tree.groupMenuFile()));
    EXPECT_FALSE(QFileInfo::exists(tree.groupDirectoryFile()));
}

TEST(Removal, LogIsFoundWithoutRegardToCase) {
    InstalledTree tree;
    tree.install();
    QFile::rename(tree.logPath(), tree.windows() + "UINST32KMD.INI");
    const UninstallLog log = ReadUninstallLog();
    ASSERT_TRUE(log.exists());
    EXPECT_EQ(log.filePath(), tree.windows() + "UINST32KMD.INI");
    EXPECT_EQ(log.installFolder("-"), tree.target());
}

TEST(Removal, ShortFileEntriesAndVanishedFoldersAreSkippedQuietly) {
    InstalledTree tree;
    tree.logFile("ab");
    tree.logFile("");
    tree.logFolder(tree.target() + "gibtsnicht");
    tree.install();
    UiScript script;
    const RemovalResult result = uninstallNow();
    EXPECT_EQ(result.filesLeft, 0);
    EXPECT_EQ(result.foldersLeft, 0);
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST(Removal, DamagedCountsReadOnlyWhatTheFileHolds) {
    InstalledTree tree;
    tree.install();
    QFile f(tree.logPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    const qsizetype at = text.indexOf("[Datei]\nAnzahl=");
    text.replace(at, text.indexOf('\n', at + 8) - at, "[Datei]\nAnzahl=2000000000");
    InstalledTree::put(tree.logPath(), text);
    const UninstallLog log = ReadUninstallLog();
    EXPECT_LT(log.files().size(), 100);
    EXPECT_EQ(log.files().first(), tree.loggedFiles().first());
}

TEST(Removal, FoldersGoFromTheHighestNumberDownAndFoldersWithDataStay) {
    InstalledTree tree;
    tree.install();
    InstalledTree::put(tree.target() + "bilder/meine.bmp", "the dealer's picture");
    UiScript script;
    uninstallNow();
    EXPECT_FALSE(QFileInfo::exists(tree.target() + "bilder/waffen"));
    EXPECT_TRUE(QFileInfo::exists(tree.target() + "bilder/meine.bmp"));
}

// A level above the installation folder goes only when the log names it (the setup logs the folders it made)
// and it is empty; one that holds something else stays and is named among what stayed.
TEST(Removal, LevelsAboveTheInstallationFolderGoOnlyWhenLoggedAndEmpty) {
    const struct {
        const char* state;
        bool logged;
        bool holds;
    } cases[] = {{"logged, empty", true, false}, {"logged, holds a file", true, true}, {"not logged", false, false}};
    for (const auto& c : cases) {
        InstalledTree tree;
        tree.install();
        const QString level = tree.home() + "QVT";
        if (!c.logged) {
            QFile f(tree.logPath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray log = f.readAll().replace("=" + QFile::encodeName(level) + "\n", "=\n");
            f.close();
            InstalledTree::put(tree.logPath(), log);
        }
        if (c.holds)
            InstalledTree::put(level + "/andere.txt");
        UiScript script;
        const RemovalResult result = uninstallNow();
        EXPECT_FALSE(QFileInfo::exists(tree.target())) << c.state;
        EXPECT_EQ(QFileInfo::exists(level), c.holds || !c.logged) << c.state;
        EXPECT_EQ(result.stayed, c.holds ? QStringList{level + u'/'} : QStringList()) << c.state;
        EXPECT_TRUE(QFileInfo(tree.home()).isDir()) << c.state;
    }
}

TEST(Removal, ProgramGroupOfTheLogIsRemovedAsTheSetupMadeIt) {
    struct Case {
        QString group;     // the log's group name
        QString extraFile; // a file in the group folder the setup did not make
        bool groupGone;
        int messages;
    };
    const QList<Case> cases = {
        {"Meine Gruppe", "", true, 0},
        {"Meine Gruppe", "notiz.txt", false, 1},
        {"Meine Gruppe", "eigenes.desktop", false, 1}, // an entry of the dealer's, not in the menu file
        {"../applications", "", true, 0},              // the setup made it as ".._applications"
    };
    for (const Case& c : cases) {
        InstalledTree tree;
        tree.install();
        const QString folder = setup_common::GroupEntryFolder(c.group);
        InstalledTree::makeGroup(c.group, {"Korvalisto_Mervale_Vela.desktop", "uinst32kmd.desktop"});
        if (!c.extraFile.isEmpty())
            InstalledTree::put(folder + c.extraFile);
        QFile f(tree.logPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll().replace("Name=" + QByteArray(InstalledTree::kGroup), "Name=" + c.group.toUtf8());
        f.close();
        InstalledTree::put(tree.logPath(), text);
        UiScript script;
        uninstallNow();
        EXPECT_TRUE(folder.startsWith(tree.applications())) << qPrintable(c.group);
        EXPECT_EQ(!QFileInfo::exists(folder), c.groupGone) << qPrintable(c.group);
        EXPECT_EQ(!QFileInfo::exists(setup_common::GroupMenuFile(c.group)), c.groupGone) << qPrintable(c.group);
        EXPECT_EQ(!QFileInfo::exists(setup_common::GroupDirectoryFile(c.group)), c.groupGone) << qPrintable(c.group);
        EXPECT_TRUE(QFileInfo::exists(tree.applications())) << qPrintable(c.group);
        EXPECT_TRUE(QFileInfo::exists(tree.groupFolder())) << "the default group is not the logged one";
        EXPECT_TRUE(QFileInfo::exists(tree.groupMenuFile())) << "the default group is not the logged one";
        ASSERT_EQ(script.messages().size(), c.messages) << qPrintable(c.group);
        if (c.messages) {
            EXPECT_EQ(script.messages().first(), UninstallString(150));
            EXPECT_EQ(script.requests().first().caption, UninstallString(149));
        }
        if (!c.extraFile.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(folder + c.extraFile));
            // The entries the setup made went all the same.
            EXPECT_FALSE(QFileInfo::exists(folder + "uinst32kmd.desktop"));
        }
    }
}

// A log names a menu group and a launcher that another installation made (an earlier setup let a later run
// into another folder take over the log): whatever starts a program of another folder stays, and so does the
// product's settings file that names that folder. Entries that start this installation's program, or the
// uninstaller in the Windows folder, go as before.
TEST(Removal, TheMenuGroupAndLauncherOfAnotherInstallationStay) {
    const struct {
        const char* owner;
        bool stays;
    } cases[] = {{"other", true}, {"own", false}};
    for (const auto& c : cases) {
        InstalledTree tree;
        tree.install();
        const QString folder = c.stays ? tree.outside() + "k4/" : tree.target();
        const QString exec = "Exec=\"" + folder + "Korvalisto_Mervale_Vela\"\nPath=" + folder + "\n";
        const QByteArray entry = "[Desktop Entry]\nType=Application\n" + exec.toUtf8();
        InstalledTree::put(tree.desktop() + "Korvalisto Mervale Vela.desktop", entry);
        InstalledTree::put(tree.groupFolder() + "Korvalisto Mervale Vela.desktop", entry);
        InstalledTree::put(tree.groupFolder() + "Deinstallation.desktop",
                           "[Desktop Entry]\nType=Application\nExec=\"" + tree.windows().toUtf8() + "uinst32kmd\"\n");
        InstalledTree::put(tree.windows() + "Korvalisto_Mervale_Vela.ini", "[Path]\nSETUP=" + folder.toUtf8() + "\n");
        UiScript script;
        uninstallNow();
        for (const QString& path :
             {tree.desktop() + "Korvalisto Mervale Vela.desktop",
              tree.groupFolder() + "Korvalisto Mervale Vela.desktop", tree.groupFolder() + "Deinstallation.desktop",
              tree.groupMenuFile(), tree.groupDirectoryFile(), tree.windows() + "Korvalisto_Mervale_Vela.ini"})
            EXPECT_EQ(InstalledTree::exists(path), c.stays) << c.owner << ": " << qPrintable(path);
        EXPECT_FALSE(InstalledTree::exists(tree.target() + "Korvalisto_Mervale_Vela")) << c.owner;
        EXPECT_TRUE(script.messages().isEmpty()) << qPrintable(script.messages().join('|'));
    }
}

// The program a desktop entry starts, as the setup quotes it and as a hand-written entry gives it.
TEST(Removal, ProgramOfADesktopEntry) {
    TempFolder temp;
    const struct {
        const char* text;
        const char* program;
    } cases[] = {{"[Desktop Entry]\nExec=\"/opt/a b/prog\" \"--hilfe\"\n", "/opt/a b/prog"},
                 {"[Desktop Entry]\nExec=\"/opt/x\\\\\\\\y/100%%\"\n", "/opt/x\\y/100%"},
                 {"[Desktop Entry]\nExec=/usr/bin/prog %f\n", "/usr/bin/prog"},
                 {"[Other]\nExec=/elsewhere\n[Desktop Entry]\nName=x\n", ""}};
    for (const auto& c : cases) {
        temp.write("entry.desktop", c.text);
        EXPECT_EQ(setup_common::DesktopEntryProgram(temp.path() + "entry.desktop"), QString::fromUtf8(c.program))
            << c.text;
    }
}
