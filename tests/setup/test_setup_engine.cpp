/*
 * Tests the setup engine one step at a time in temporary folders: product detection, the
 * target-folder rules, the start-up's library-size question, SZDD expansion, the copy run and its
 * uninstall log, overwrite confirmation, the post-install settings files and launchers, engine
 * library registration, and a whole install from the built medium. Tests that write outside their
 * own temporary folder hold an InstallFolders. Tests that call StartUp reset the shared setup
 * state and point the current directory at the medium first. UiScript queues the answers to
 * message boxes and records each text shown.
 */
#include "platform/profile/Profile.h"
#include "platform/system/System.h"
#include "setup/InstallEngine.h"
#include "setup/MediumPaths.h"
#include "setup/PostInstall.h"
#include "setup/ProductTable.h"
#include "setup/SetupStartUp.h"
#include "setup/SetupState.h"
#include "setup/SzddDecoder.h"
#include "setup/TargetFolderDialog.h"
#include "setup/common/MenuEntries.h"
#include "setup/common/SelfRegister.h"
#include "setup/common/UninstallLog.h"
#include "tests/setup/InstallFixture.h"
#include "tests/setup/SzddTestCompressor.h"
#include "tests/support/UiScript.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <span>

namespace {

// A small medium: the program, the uninstaller and SETUP.INI.
QString makeMedium(const TempFolder& temp, const QString& name = QStringLiteral("medium")) {
    temp.write(name + "/exe/Korvalisto_Mervale_Vela", "program");
    temp.write(name + "/exe/uinst32kmd", "uninstaller");
    temp.write(name + "/SETUP.INI", "[START]\nCD=0\n");
    return temp.path() + name + u'/';
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A missing file reads as a fixed marker instead of empty bytes, so an absent file never
    // equals an expected empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

} // namespace

TEST(SetupEngine, FirstProductOfTheTableWins) {
    TempFolder temp;
    temp.write("exe/Zweites", "x");
    temp.write("exe/Erstes", "x");
    const setup::ProductEntry table[] = {{1, "Fehlt", "Fehlt", "", "u0"},
                                         {2, "Erstes", "Erstes Produkt", "", "u1"},
                                         {3, "Zweites", "Zweites Produkt", "", "u2"}};
    // FindProduct returns the index of the first entry whose program exists on the medium. Entry
    // 0's program is missing, so the result is 1 even though entry 2's program exists too.
    EXPECT_EQ(setup::FindProduct(table, temp.path() + "exe/"), 1);
    // With none of the real table's programs present, the result is -1.
    EXPECT_EQ(setup::FindProduct(setup::ProductTable(), temp.path() + "exe/"), -1);
    temp.write("exe/Korvalisto_Mervale_Vela", "x");
    EXPECT_EQ(setup::FindProduct(setup::ProductTable(), temp.path() + "exe/"), setup::ThisProductIndex);
    EXPECT_EQ(setup::ProductTable().size(), 40u);
    EXPECT_EQ(setup::ProductTable()[25].uninstallerStem, QStringLiteral("uinst32kmd"));
}

TEST(SetupEngine, TargetFolderRules) {
    InstallFolders folders; // the Windows folder is folders.windows()
    // The closing "/" is removed so that the cases can append text directly after the folder name.
    const QString windows = folders.windows().chopped(1);
    const struct {
        QString typed;
        FolderCheck check;
        QString result;
    } cases[] = {
        {"/opt/Meine Programme", FolderCheck::Ok, "/opt/Meine_Programme"},
        {"/x", FolderCheck::Refused, ""},
        {"opt/prog", FolderCheck::Refused, ""},
        {"/" + QString(99, u'a'), FolderCheck::Refused, ""},
        {windows + "X", FolderCheck::WindowsFolder, windows + "X"},
        {windows.toUpper() + "/prog", FolderCheck::WindowsFolder, windows.toUpper() + "/prog"},
        {"/opt/pro*", FolderCheck::Wildcard, "/opt/pro*"},
        {"/opt/pro?", FolderCheck::BadCharacter, "/opt/pro?"},
        {"/opt/Prog.2", FolderCheck::BadCharacter, "/opt/Prog.2"},
    };
    for (const auto& c : cases) {
        QString result;
        // The folded result is compared only for checks other than Refused; a refused folder has
        // no expected result.
        EXPECT_EQ(int(CheckTargetFolder(c.typed, result)), int(c.check)) << c.typed.toStdString();
        if (c.check != FolderCheck::Refused) {
            EXPECT_EQ(result, c.result) << c.typed.toStdString();
        }
    }
}

TEST(SetupEngine, OleUpdateQuestionFollowsTheLibrarySizeAndIsAskedOnce) {
    const struct {
        qint64 size;
        bool asked;
    } sizes[] = {{491700, false}, {491699, true}};
    for (const auto& s : sizes) {
        InstallFolders folders;
        TempFolder temp;
        const QString medium = makeMedium(temp);
        temp.write("medium/EXE/zemrat", "converter");
        QDir().mkpath(sys::SystemFolder());
        QFile lib(sys::SystemFolder() + "OLEAUT32.DLL");
        ASSERT_TRUE(lib.open(QIODevice::WriteOnly));
        // The library file is given exactly s.size bytes.
        lib.write(QByteArray(s.size, 'x'));
        lib.close();
        UiScript script;
        script.answer(ui::IDNO);
        setup::ResetSetupState();
        const QString before = QDir::currentPath();
        QDir::setCurrent(medium);
        EXPECT_TRUE(setup::StartUp(medium));
        EXPECT_EQ(script.messages().size(), s.asked ? 1 : 0);
        if (s.asked) {
            // Both converters: No to the first question asks the same again.
            temp.write("medium/EXE/zemrat2", "converter");
            script.clear();
            script.answer(ui::IDNO);
            script.answer(ui::IDNO);
            EXPECT_TRUE(setup::StartUp(medium));
            EXPECT_EQ(script.messages().size(), 2);
            EXPECT_EQ(script.messages().value(0), script.messages().value(1));
            // Yes: remembered in the log; the update program is missing, so message 228 and the end.
            script.clear();
            script.answer(ui::IDYES);
            EXPECT_FALSE(setup::StartUp(medium));
            EXPECT_EQ(script.messages().value(1),
                      QStringLiteral("Starten Sie bitte OADIST.EXE im OADIST Verzeichnis !"));
            EXPECT_EQ(uninstall_log::Value(folders.uninstallLog(), "OLEOUT", "INSTALL"), QStringLiteral("1"));
            script.clear();
            // Once Yes is recorded in the log, a further StartUp asks nothing.
            EXPECT_TRUE(setup::StartUp(medium));
            EXPECT_TRUE(script.messages().isEmpty());
        }
        QDir::setCurrent(before);
    }
}

TEST(SetupEngine, CompressedFilesAreExpandedOthersCopiedAsTheyAre) {
    TempFolder temp;
    QByteArray text;
    for (int i = 0; i < 200; ++i)
        text += "Waffenbuch Zeile " + QByteArray::number(i % 17) + "    \r\n";
    text += QByteArray("\0\x01\xFF  Ende", 10);
    const QByteArray compressed = SzddCompress(text);
    ASSERT_LT(compressed.size(), text.size() / 2);
    const struct {
        QByteArray file;
        QByteArray expected;
        bool ok;
    } cases[] = {
        {compressed, text, true},
        {SzddCompress(QByteArray()), QByteArray(), true},
        {SzddCompress("   "), "   ", true}, // a match into the blank-filled window
        {"plain bytes, not compressed", "plain bytes, not compressed", true},
        {compressed.left(compressed.size() / 2), QByteArray(), false}, // truncated
    };
    for (const auto& c : cases) {
        const QString source = temp.write("quelle", c.file);
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        QString error;
        // ExpandFile writes into the buffer. A file without the SZDD header is copied unchanged,
        // and truncated data makes it return false.
        EXPECT_EQ(setup::ExpandFile(source, buffer, &error), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.expected);
        }
    }
}

TEST(SetupEngine, CopyRunLogsWhatItMakesAndSkipsShortNames) {
    InstallFolders folders;
    TempFolder temp;
    const QString medium = makeMedium(temp);
    // "ab" is skipped as a short name, while the three-character "abc" is copied and expanded.
    temp.write("medium/exe/ab", "short");
    temp.write("medium/exe/abc", SzddCompress("expanded text"));
    temp.write("medium/exe/Sub/Users.db", "new users");
    temp.write("medium/Datenb/daten.txt", "data");
    // "Programme" exists beforehand, so only the folders the run creates, Kasse and below, are
    // logged.
    const QString existing = folders.root() + "Programme/";
    QDir().mkpath(existing);
    setup::ResetSetupState();
    UiScript script;
    const QString before = QDir::currentPath();
    QDir::setCurrent(medium);
    ASSERT_TRUE(setup::StartUp(medium));
    setup::TargetFolder = existing + "Kasse";
    setup::CreateTargetFolders();
    // CreateTargetFolders appends the closing "/" to the target.
    EXPECT_EQ(setup::TargetFolder, existing + "Kasse/");
    ASSERT_EQ(setup::CopyAllFiles(nullptr), 0);
    QDir::setCurrent(before);
    const QString log = folders.uninstallLog();
    // The level that was there before is not logged; the new ones in order of making.
    const auto text = [](const QStringList& list) { return list.join(u'\n').toStdString(); };
    EXPECT_EQ(text(uninstall_log::Entries(log, uninstall_log::DirSection)),
              text({existing + "Kasse", existing + "Kasse/Sub", existing + "Kasse/Datenb"}));
    EXPECT_EQ(text(uninstall_log::Entries(log, uninstall_log::FileSection)),
              text({existing + "Kasse/Korvalisto_Mervale_Vela", existing + "Kasse/abc", existing + "Kasse/uinst32kmd",
                    existing + "Kasse/Sub/Users.db", existing + "Kasse/Datenb/daten.txt"}));
    EXPECT_FALSE(QFileInfo::exists(existing + "Kasse/ab"));
    EXPECT_EQ(readAll(existing + "Kasse/abc"), QByteArray("expanded text"));
    // The uninstaller is also copied into the Windows folder.
    EXPECT_EQ(readAll(folders.windows() + "uinst32kmd"), QByteArray("uninstaller"));
    EXPECT_EQ(setup::TotalFiles, 5); // every file of exe/, short names included
}

TEST(SetupEngine, UsersDatabaseIsReplacedOnlyWhenConfirmed) {
    TempFolder temp;
    temp.write("Users.db", "old");
    temp.write("Other.db", "old");
    UiScript script;
    script.answer(ui::IDNO);
    // Only "Users.db" with exactly this case, and only when it exists, is asked about. The three
    // other calls return true without a message, so the question is shown twice in all.
    EXPECT_FALSE(setup::ConfirmOverwrite(nullptr, temp.path() + "Users.db", "Users.db"));
    EXPECT_EQ(script.messages(), QStringList{"Möchten Sie die Datei Users.db überschreiben ?"});
    script.answer(ui::IDYES);
    EXPECT_TRUE(setup::ConfirmOverwrite(nullptr, temp.path() + "Users.db", "Users.db"));
    EXPECT_TRUE(setup::ConfirmOverwrite(nullptr, temp.path() + "Other.db", "Other.db"));
    EXPECT_TRUE(setup::ConfirmOverwrite(nullptr, temp.path() + "users.db", "users.db"));
    EXPECT_TRUE(setup::ConfirmOverwrite(nullptr, temp.path() + "Users.mdb", "Users.mdb")); // not there
    EXPECT_EQ(script.messages().size(), 2);
}

TEST(SetupEngine, CountFilesLeavesOutDotEntries) {
    TempFolder temp;
    temp.write("a/one", "1");
    temp.write("a/b/two", "2");
    temp.write("a/.hidden/three", "3");
    temp.write("a/.four", "4");
    // Dot entries at any level are left out: the ".hidden" folder's file and ".four" are not
    // counted, which leaves 2.
    EXPECT_EQ(setup::CountFilesInTree(temp.path() + "a"), 2);
}

TEST(SetupEngine, SecondRunLeavesOlderKeysAboveTheCountUnread) {
    TempFolder temp;
    const QString log = temp.path() + "log.ini";
    for (int i = 1; i <= 5; ++i)
        uninstall_log::WriteEntry(log, uninstall_log::FileSection, i, QStringLiteral("/alt/%1").arg(i));
    uninstall_log::WriteEntry(log, uninstall_log::FileSection, 1, "/neu/1");
    uninstall_log::WriteEntry(log, uninstall_log::FileSection, 2, "/neu/2");
    // The second run sets the count to 2, so only keys 1 and 2 are read, though key 5 of the
    // earlier run is still in the file.
    EXPECT_EQ(uninstall_log::Entries(log, uninstall_log::FileSection), QStringList({"/neu/1", "/neu/2"}));
    EXPECT_EQ(profile::GetPrivateProfileString("Datei", "5", "", log), QStringLiteral("/alt/5"));
}

TEST(SetupEngine, LogIsFoundWithoutRegardToCase) {
    TempFolder temp;
    // Without a file, the given name is returned. Once a file exists whose name differs only in
    // case, its actual name is returned.
    EXPECT_EQ(uninstall_log::LogPath(temp.path(), "uinst32kmd.INI"), temp.path() + "uinst32kmd.INI");
    temp.write("uinst32kmd.ini", "[Dir]\nAnzahl=0\n");
    EXPECT_EQ(uninstall_log::LogPath(temp.path(), "uinst32kmd.INI"), temp.path() + "uinst32kmd.ini");
    EXPECT_EQ(uninstall_log::LogPath(temp.path(), "uinst32kmd.ini"), temp.path() + "uinst32kmd.ini");
}

TEST(SetupEngine, LauncherCommandIsQuoted) {
    EXPECT_EQ(setup::DesktopExec("/opt/a b/prog"), QStringLiteral("\"/opt/a b/prog\""));
    // Inside the quotes $, ` and " get a backslash and % is doubled.
    EXPECT_EQ(setup::DesktopExec("/opt/$x`y\"z%/p"), QStringLiteral("\"/opt/\\$x\\`y\\\"z%%/p\""));
    EXPECT_EQ(setup::DesktopExec("xdg-open", {"/h/Hilfe.chm"}), QStringLiteral("\"xdg-open\" \"/h/Hilfe.chm\""));
}

TEST(SetupEngine, MissingEngineLibrariesHaveNothingToRegister) {
    TempFolder temp;
    EXPECT_EQ(setup::RegisterJetDlls(temp.path()), 0);
    temp.write("dao350.dll", "not a library");
    temp.write("msrd2x35.dll", "not a library");
    // An empty folder gives 0. Library files that exist but cannot be loaded give 5, the same
    // number the failed-registration test below finds in the message caption.
    EXPECT_EQ(setup::RegisterJetDlls(temp.path()), 5);
    EXPECT_EQ(setup_common::SelfRegisterDll(temp.path() + "fehlt.dll"), setup_common::CannotLoad);
}

TEST(SetupEngine, SelfRegistrationResults) {
    // The SELFREGISTER_ values are paths to the small test libraries supplied by the build.
    EXPECT_EQ(setup_common::SelfRegisterDll(SELFREGISTER_OK), setup_common::Registered);
    EXPECT_EQ(setup_common::SelfRegisterDll(SELFREGISTER_FAILS), setup_common::EntryFailed);
    EXPECT_EQ(setup_common::SelfRegisterDll(SELFREGISTER_NONE), setup_common::NoEntry);
}

TEST(SetupEngine, ProgramSettingsFilesOnlyWhereTheirFolderExists) {
    InstallFolders folders;
    TempFolder temp;
    const QString medium = makeMedium(temp);
    temp.write("medium/SETUP.INI", "[Version]\nDesktop=Waffenbuch\n[VideoHilfe]\nINI=1\n");
    const QString before = QDir::currentPath();
    QDir::setCurrent(medium);
    UiScript script;
    setup::ResetSetupState();
    ASSERT_TRUE(setup::StartUp(medium));
    setup::TargetFolder = folders.target();
    setup::GroupName = "Gruppe";
    QDir().mkpath(setup::TargetFolder);
    setup::PostInstall(nullptr);
    // Without a QVTSYS folder under the target, no settings file is written; once the folder is
    // made, the second run writes it.
    EXPECT_FALSE(QFileInfo::exists(setup::TargetFolder + "QVTSYS"));
    QDir().mkpath(setup::TargetFolder + "QVTSYS");
    // DisplayName is reset because the first PostInstall replaced it with the medium's desktop
    // name.
    setup::DisplayName = QStringLiteral("Korvalisto Mervale Vela"); // as before the first run
    setup::PostInstall(nullptr);
    QDir::setCurrent(before);
    const QString ini = setup::TargetFolder + "QVTSYS/Korvalisto_Mervale_Vela.ini";
    EXPECT_EQ(profile::GetPrivateProfileString("ANFANG", "ANZEIGEN", "", ini), QStringLiteral("1"));
    EXPECT_EQ(profile::GetPrivateProfileString("Path", "LIB", "", ini), setup::TargetFolder);
    EXPECT_EQ(profile::GetPrivateProfileString("VideoHilfe", "Path", "", ini), setup::TargetFolder);
    // The setup stamps the system clock's date (it has no clock of the register's): this check needs the real
    // clock, and reads it right after the stamp.
    EXPECT_EQ(profile::GetPrivateProfileString("Datum", "Setup", "", ini), QDate::currentDate().toString("dd.MM.yyyy"));
    // The launcher takes the medium's desktop name; the menu entry keeps the product's name.
    EXPECT_EQ(setup::DisplayName, QStringLiteral("Waffenbuch"));
    EXPECT_TRUE(QFileInfo::exists(folders.desktop() + "Waffenbuch.desktop"));
    QFile entry(setup_common::GroupEntryFolder("Gruppe") + "Korvalisto_Mervale_Vela.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("Name=Korvalisto Mervale Vela\n"));
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST(SetupEngine, WholeInstallationFromTheBuiltMedium) {
    InstallFolders folders;
    const InstallOutcome outcome = InstallFromMedium(BuiltMedium(), folders.target());
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.copyResult, 0);
    EXPECT_TRUE(outcome.instIni);
    EXPECT_TRUE(outcome.messages.isEmpty()) << outcome.messages.join(" | ").toStdString();
    QStringList files = uninstall_log::Entries(folders.uninstallLog(), uninstall_log::FileSection);
    files.sort();
    // Both lists are sorted and joined, so the check fails on any installed file the log lacks and
    // on any log entry with no file behind it.
    EXPECT_EQ(files.join(u'\n').toStdString(), FilesBelow(folders.root() + "Programme").join(u'\n').toStdString());
}

TEST(SetupEngine, FailedEngineRegistrationNamesTheMask) {
    InstallFolders folders;
    TempFolder temp;
    const QString medium = makeMedium(temp);
    temp.write("medium/exe/zemrat", "converter");
    temp.write("medium/exe/dao350.dll", "not a library");
    temp.write("medium/exe/msrd2x35.dll", "not a library");
    const QString before = QDir::currentPath();
    QDir::setCurrent(medium);
    UiScript script;
    setup::ResetSetupState();
    ASSERT_TRUE(setup::StartUp(medium));
    setup::TargetFolder = folders.target();
    setup::GroupName = "Gruppe";
    setup::CreateTargetFolders();
    ASSERT_EQ(setup::CopyAllFiles(nullptr), 0);
    setup::PostInstall(nullptr);
    QDir::setCurrent(before);
    // The only request is the regdao.bat instruction, which names the target folder and carries
    // the registration result in its caption.
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].text, "Starten Sie bitte regdao.bat im Verzeichnis:\n" + folders.target() + " !");
    EXPECT_EQ(script.requests()[0].caption, QStringLiteral("Installation:5"));
    // The converter gets its menu entry and launcher under the converter's caption.
    EXPECT_TRUE(QFileInfo::exists(setup_common::GroupEntryFolder("Gruppe") + "zemrat.desktop"));
    EXPECT_TRUE(QFileInfo::exists(folders.desktop() + "DB-Konverter.desktop"));
}
