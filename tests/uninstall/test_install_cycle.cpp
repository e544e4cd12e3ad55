#include "base/FolderCopy.h"
#include "platform/profile/Profile.h"
#include "platform/system/System.h"
#include "resources/StringTable.h"
#include "setup/InstallEngine.h"
#include "setup/SetupStartUp.h"
#include "setup/SetupState.h"
#include "setup/SetupWizard.h"
#include "setup/common/MenuEntries.h"
#include "setup/common/UninstallLog.h"
#include "store/CEigentuemerDaten.h"
#include "store/CJahrDaten.h"
#include "store/CWaffenDaten.h"
#include "store/Passwords.h"
#include "store/StoreTable.h"
#include "tests/setup/InstallFixture.h"
#include "tests/support/DaoFailure.h"
#include "tests/support/UiScript.h"
#include "tests/support/Waits.h"
#include "uninstall/UninstallSteps.h"
#include "uninstall/UninstallStrings.h"
#include "uninstall/UninstallWizard.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <array>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using uninstall::UninstallString;

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A database of the data folder that the register program made and finished writing: not logged, not
// empty, and without the journal of a transaction still under way.
QString madeDatabase(const QString& data, const QStringList& logged) {
    for (const QFileInfo& entry : QDir(data).entryInfoList({QStringLiteral("*.mdb")}, QDir::Files)) {
        if (!logged.contains(entry.filePath()) && entry.size() > 0 &&
            !QFileInfo::exists(entry.filePath() + QStringLiteral("-journal")))
            return entry.filePath();
    }
    return {};
}

// The register program's passwords for an installation in `target`: the program folder's key file and the
// data folder's.
void useDataFolder(const QString& target) {
    QVERIFY(store::LoadProgramKeyFile(target + "Korvalisto.key"));
    QCOMPARE(store::LoadDataFolderKey(target + "DATA/"), store::DataKeyState::Loaded);
}

void changeDealerData(const QString& own, const QString& name) {
    CEigentuemerDaten::Eigentuemer dealer;
    QCOMPARE(CEigentuemerDaten::ReadEigentuemer(own, dealer, 0), 1);
    dealer[0] = name;
    QCOMPARE(CEigentuemerDaten::WriteEigentuemer(own, dealer, 0), 1);
}

QString dealerName(const QString& own) {
    CEigentuemerDaten::Eigentuemer dealer;
    return CEigentuemerDaten::ReadEigentuemer(own, dealer, 0) == 1 ? dealer[0] : QStringLiteral("<nicht lesbar>");
}

QString weaponNumber(const QString& book) {
    CWaffenDaten weapon;
    return weapon.Read(book, 0) == 1 ? weapon.value(CWaffenDaten::Waffennummer) : QString();
}

// Runs the uninstaller's removal as its page does after the confirmation.
RemovalResult uninstallNow() {
    const UninstallLog log = uninstall::ReadUninstallLog();
    uninstall::TakeLogState(log);
    RemovalResult result;
    uninstall::RunRemovalSteps(log, nullptr, result);
    return result;
}

// Runs the setup from the built medium into `target` in a child process that is killed (SIGKILL) where a
// dealer's machine may stop it: after `names` names shown by the copy run, or, with a negative `names`, once
// the copy run and inst.ini are done, before the post-install steps. True when the child died so.
bool killedSetup(const QString& target, int names) {
    const pid_t child = ::fork();
    if (child == 0) {
        UiScript script;
        QDir::setCurrent(BuiltMedium());
        setup::ResetSetupState();
        if (!setup::StartUp(QDir::currentPath()))
            ::_exit(2);
        setup::UserName = QStringLiteral("Test");
        setup::TargetFolder = target;
        setup::GroupName = QStringLiteral("Ostrevan ® ") + setup::DisplayName;
        struct Killing : setup::CopyView {
            explicit Killing(int left) : left(left) {}
            int left;
            void showFile(const QString&) override {
                if (left-- == 0)
                    ::kill(::getpid(), SIGKILL);
            }
            ProgressField* progressField() override { return nullptr; }
            QWidget* owner() override { return nullptr; }
        } view(names);
        setup::CreateTargetFolders();
        setup::CopyAllFiles(&view);
        setup::WriteInstIni();
        ::kill(::getpid(), SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// What a setup of an earlier build left in the log when it was killed after `count` files of a run into
// `target`: it went on writing the log as it found it, numbering from 1, and never reached its post-install
// steps. The files are copied from the medium as that run copied them.
void earlierBuildsKilledRun(const QString& log, const QString& target, int count) {
    QVERIFY(uninstall_log::SetValue(log, "Path", "Execute", target));
    QStringList missing;
    for (QString level = QDir::cleanPath(target); !QFileInfo::exists(level); level = QFileInfo(level).path())
        missing.prepend(level);
    int number = 0;
    for (const QString& level : missing) {
        QVERIFY(QDir().mkdir(level));
        QVERIFY(uninstall_log::WriteEntry(log, uninstall_log::DirSection, ++number, level));
    }
    const QFileInfoList medium = QDir(BuiltMedium() + "exe").entryInfoList(QDir::Files, QDir::Name);
    QVERIFY(medium.size() > count);
    for (int i = 0; i < count; ++i) {
        const QString copied = target + medium.at(i).fileName();
        QVERIFY(QFile::copy(medium.at(i).filePath(), copied));
        QVERIFY(uninstall_log::WriteEntry(log, uninstall_log::FileSection, i + 1, copied));
        QVERIFY(uninstall_log::WriteContent(log, i + 1, copied));
    }
}

// The menu group, its menu files, the launcher and the product's settings file of the installation made
// with the default names, each with its content.
QMap<QString, QByteArray> menuAndLauncher(const InstallFolders& folders) {
    const QString group = QStringLiteral("Ostrevan ® Korvalisto Mervale Vela");
    QStringList files = FilesBelow(setup_common::GroupEntryFolder(group));
    files << setup_common::GroupMenuFile(group) << setup_common::GroupDirectoryFile(group)
          << setup_common::DesktopShortcutPath(UninstallString(116))
          << folders.windows() + "Korvalisto_Mervale_Vela.ini";
    QMap<QString, QByteArray> found;
    for (const QString& file : files)
        found.insert(file, QFileInfo::exists(file) ? contents(file) : QByteArray("<fehlt>"));
    return found;
}

// The entries of the log that name what an installation made, by section: its folders, its files with what
// the setup wrote into them, its menu folders and the files of the data folder it kept.
QMap<QString, QStringList> logEntries(const QString& log) {
    return {{"Dir", uninstall_log::Entries(log, uninstall_log::DirSection)},
            {"Datei", uninstall_log::Entries(log, uninstall_log::FileSection)},
            {"Inhalt", UninstallLog(log).contents()},
            {"MenueOrdner", uninstall_log::Entries(log, uninstall_log::MenuFolderSection)},
            {"Behalten", uninstall_log::Entries(log, uninstall_log::KeptSection)}};
}

// Everything of the installation in `target` that is on the disk now, as the completion page names it
// (folders with a closing "/"): what lies in the installation folder, every file and folder the log names,
// the menu group with its menu files, the launcher and the product's settings file.
QStringList stillOnDisk(const InstallFolders& folders, const QString& target) {
    const QString log = folders.uninstallLog();
    const QString group = uninstall_log::Value(log, "Gruppe", "Name");
    QStringList paths = FilesBelow(target) + FoldersBelow(target);
    paths << uninstall_log::Entries(log, uninstall_log::DirSection)
          << uninstall_log::Entries(log, uninstall_log::FileSection)
          << uninstall_log::Entries(log, uninstall_log::MenuFolderSection)
          << FoldersBelow(setup_common::GroupEntryFolder(group)) << FilesBelow(setup_common::GroupEntryFolder(group))
          << setup_common::GroupMenuFile(group) << setup_common::GroupDirectoryFile(group)
          << setup_common::DesktopShortcutPath(UninstallString(116))
          << folders.windows() + "Korvalisto_Mervale_Vela.ini";
    QStringList there;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            continue;
        const QString shown = info.isDir() && !path.endsWith(u'/') ? path + u'/' : path;
        if (!there.contains(shown))
            there << shown;
    }
    there.sort();
    return there;
}

// The uninstaller's wizard, confirmed and run to its completion page.
struct UninstalledByWizard {
    QStringList listed;  // the completion page's list of what stayed, sorted
    QString keyFileNote; // its note on the data folder's key file, empty when it shows none
    QString countText;   // its count of what stayed, empty when it shows none
    RemovalResult result;
    QStringList messages; // the message boxes shown, from the confirmation to the note on Finish
};

UninstalledByWizard uninstallWithWizard() {
    UninstalledByWizard done;
    UiScript script;
    UninstallWizard wizard;
    wizard.show();
    script.answer(ui::IDYES);
    wizard.button(QWizard::NextButton)->click();
    if (wizard.currentId() != int(UninstallWizard::FinishPageId))
        return done;
    auto* list = wizard.currentPage()->findChild<QPlainTextEdit*>("listStayed");
    auto* note = wizard.currentPage()->findChild<QLabel*>("textKeyFile");
    auto* count = wizard.currentPage()->findChild<QLabel*>("textLeft");
    if (list && list->isVisible() && !list->toPlainText().isEmpty())
        done.listed = list->toPlainText().split(u'\n');
    done.listed.sort();
    done.keyFileNote = note && note->isVisible() ? note->text() : QString();
    done.countText = count && count->isVisible() ? count->text() : QString();
    done.result = wizard.removalResult();
    wizard.button(QWizard::FinishButton)->click();
    done.messages = script.messages();
    return done;
}

// What the setup's target page says to each folder in turn, from the built medium: the message it shows, or
// an empty text when it takes the folder and goes on (back to the page then, for the next folder).
QStringList targetPageAnswers(const QStringList& targets) {
    QStringList answers;
    const QString before = QDir::currentPath();
    QDir::setCurrent(BuiltMedium());
    {
        UiScript script;
        setup::ResetSetupState();
        if (setup::StartUp(QDir::currentPath())) {
            CSetupWizard wizard;
            wizard.show();
            wizard.setStartId(pages::Target);
            wizard.restart();
            for (const QString& target : targets) {
                const qsizetype shown = script.messages().size();
                wizard.currentPage()->findChild<QLineEdit*>("id600")->setText(target);
                wizard.pressNext();
                if (wizard.currentId() == pages::Target) {
                    answers << (script.messages().size() > shown ? script.messages().last() : "<nichts gezeigt>");
                } else {
                    answers << QString();
                    wizard.back();
                }
            }
        }
    }
    QDir::setCurrent(before);
    return answers;
}

// Every file and folder below `folder` and the folder itself, as the completion page names them (folders with
// a closing "/"), sorted.
QStringList onDiskBelow(const QString& folder) {
    QStringList paths = FilesBelow(folder);
    for (const QString& below : FoldersBelow(folder))
        paths << below + u'/';
    paths.sort();
    return paths;
}

} // namespace

// The setup and the uninstaller as a pair: what the one installs from the built medium, the other takes
// away again, and what the dealer made in between stays.
class TestInstallCycle : public QObject {
    Q_OBJECT
private slots:
    void installUseUninstallLeavesTheDealersDataTheLogAndTheUninstaller() {
        InstallFolders folders;
        const QString target = folders.target();
        const InstallOutcome outcome = InstallFromMedium(BuiltMedium(), target);
        QVERIFY(outcome.started);
        QCOMPARE(outcome.copyResult, 0);
        QVERIFY(outcome.instIni);

        const QString log = folders.uninstallLog();
        const QStringList files = uninstall_log::Entries(log, uninstall_log::FileSection);
        const QStringList loggedFolders = uninstall_log::Entries(log, uninstall_log::DirSection);
        const QString group = uninstall_log::Value(log, QStringLiteral("Gruppe"), QStringLiteral("Name"));
        const QString groupFolder = setup_common::GroupEntryFolder(group);
        const QString launcher = setup_common::DesktopShortcutPath(UninstallString(116));
        QVERIFY(files.contains(target + "DATA/eigentum.mdb"));
        QVERIFY(QFileInfo(groupFolder).isDir());
        QVERIFY(QFileInfo::exists(setup_common::GroupMenuFile(group)));
        QVERIFY(QFileInfo::exists(setup_common::GroupDirectoryFile(group)));
        QVERIFY(QFileInfo::exists(launcher));

        // The log is written last: nothing the setup wrote is newer, or the uninstaller would keep it.
        const QDateTime logged = QFileInfo(log).lastModified();
        QStringList written = files;
        written << launcher << setup_common::GroupMenuFile(group) << setup_common::GroupDirectoryFile(group)
                << FilesBelow(groupFolder) << folders.windows() + "Korvalisto_Mervale_Vela.ini";
        for (const QString& file : written)
            QVERIFY2(QFileInfo(file).lastModified() <= logged, qPrintable(file));

        // The dealer uses the installed program once: it makes its year book in the data folder. The
        // agreement is accepted for good and the first steps are not shown, so that it comes up at once.
        const QString data = target + "DATA/";
        const QString settings = data + sys::ComputerName() + "/Korvalisto_Mervale_Vela.ini";
        QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
        QVERIFY(profile::WritePrivateProfileString("Anfang", "Show", "1", settings));
        QVERIFY(profile::WritePrivateProfileString("Start", "ErsteSchritte", "0", settings));
        QProcess program;
        QVERIFY(StartInstalledProgram(program, target, folders.home()));
        QTRY_VERIFY_WITH_TIMEOUT(!madeDatabase(data, files).isEmpty(), testwait::kHangGuardMs);
        program.kill();
        program.waitForFinished(testwait::kHangGuardMs);
        const QString book = madeDatabase(data, files);
        const QByteArray bookBytes = contents(book);

        // His own data changed after the installation; whatever its time says (here: before the log's), it is
        // no longer what the setup wrote.
        const QString own = data + "eigentum.mdb";
        useDataFolder(target);
        changeDealerData(own, QStringLiteral("Waffen Muster"));
        {
            QFile file(own);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(logged.addSecs(-60), QFileDevice::FileModificationTime));
        }
        const QByteArray ownBytes = contents(own);
        const QStringList changed{own};
        const bool applicationsMade = uninstall_log::Entries(log, uninstall_log::MenuFolderSection)
                                          .contains(sys::ApplicationsFolder().chopped(1));

        // The uninstaller, confirmed through the message-box hook.
        UiScript script;
        UninstallWizard wizard;
        wizard.show();
        QCOMPARE(wizard.currentId(), int(UninstallWizard::RemovalPageId));
        script.answer(ui::IDYES);
        wizard.button(QWizard::NextButton)->click();
        QCOMPARE(wizard.currentId(), int(UninstallWizard::FinishPageId));
        wizard.button(QWizard::FinishButton)->click();
        QCOMPARE(script.messages(), QStringList({UninstallString(146).replace("%s", target), UninstallString(153)}));

        // The logged files are gone, but for the ones changed since (those stay as they are) and the data
        // folder's key file, without which the books beside it would not open.
        const QString dataKey = data + "Korvalisto_Daten.key";
        for (const QString& file : files)
            QVERIFY2(QFileInfo::exists(file) == (changed.contains(file) || file == dataKey), qPrintable(file));
        QCOMPARE(contents(own), ownBytes);
        // The year book and its folder stay; every logged folder left empty is gone.
        QCOMPARE(contents(book), bookBytes);
        for (const QString& folder : loggedFolders) {
            const bool holds = !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            QVERIFY2(QFileInfo::exists(folder) == holds, qPrintable(folder));
        }
        QVERIFY(QFileInfo(data).isDir());
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"DATA"});
        // The completion page says why the key file stayed.
        QVERIFY(QFileInfo::exists(dataKey));
        QCOMPARE(wizard.removalResult().keptKeyFiles, QStringList{dataKey});
        // The log and the uninstaller stay in the Windows folder; the product's settings file goes.
        QVERIFY(QFileInfo::exists(log));
        QVERIFY(QFileInfo(folders.windows() + "uinst32kmd").isExecutable());
        QVERIFY(!QFileInfo::exists(folders.windows() + "Korvalisto_Mervale_Vela.ini"));
        // The launcher and the whole menu group are gone, and so are the menu folders the setup made for them
        // once empty; the desktop stays.
        QVERIFY(!QFileInfo::exists(launcher));
        QVERIFY(!QFileInfo::exists(groupFolder));
        QVERIFY(!QFileInfo::exists(setup_common::GroupMenuFile(group)));
        QVERIFY(!QFileInfo::exists(setup_common::GroupDirectoryFile(group)));
        QCOMPARE(QFileInfo(sys::ApplicationsFolder()).isDir(), !applicationsMade);
        for (const QString& made : uninstall_log::Entries(log, uninstall_log::MenuFolderSection))
            QVERIFY2(!QFileInfo::exists(made), qPrintable(made));
        QVERIFY(QFileInfo(folders.desktop()).isDir());
        QVERIFY(QFileInfo(folders.dataHome()).isDir());
        // The completion page counted what stayed and names the key file.
        QCOMPARE(wizard.removalResult().changedFiles, changed);
        QCOMPARE(wizard.removalResult().filesLeft, int(changed.size()) + 1);
        QVERIFY(wizard.findChild<QLabel*>("textKeyFile")->text().contains(UninstallString(155).arg(dataKey)));
        // And names everything that stayed: his data, the year book, the program's folder for this computer.
        const QStringList stayed = wizard.removalResult().stayed;
        for (const QString& path :
             QStringList{target, data, own, dataKey, book, settings, QFileInfo(settings).path() + u'/'})
            QVERIFY2(stayed.contains(path), qPrintable(path));
        // With the levels above that the setup made, which hold the installation folder.
        const QStringList above{folders.root() + "Programme/", folders.root() + "Programme/QVT/"};
        for (const QString& level : above)
            QVERIFY2(stayed.contains(level), qPrintable(level));
        QCOMPARE(stayed.size(), FilesBelow(target).size() + FoldersBelow(target).size() + above.size());
    }

    // The dealer's books outlive the installation: installed, used, uninstalled, installed again from a medium
    // built afresh (other random passwords), his book opens and his data are his; so does a backup restored
    // onto a new installation from that medium, while a book moved without its key file is refused clearly.
    void reinstallFromAFreshMediumKeepsTheBooksReadableAndTheDealersDataHis() {
        InstallFolders folders;
        const QString target = folders.target();
        const QString data = target + "DATA/";
        QCOMPARE(InstallFromMedium(BuiltMedium(), target).copyResult, 0);

        // A year book with one weapon and his own data, made with the installation's keys.
        useDataFolder(target);
        const QString book = data + "Korvalisto 2026.MDB";
        CWaffenDaten::CreateYearDatabase(book);
        CWaffenDaten weapon;
        weapon.setValue(CWaffenDaten::Waffennummer, QStringLiteral("SN-4711"));
        QCOMPARE(weapon.Write(book, -1, 1, 0, 0, 0, 0), 1);
        changeDealerData(data + "eigentum.mdb", QStringLiteral("Waffen Muster"));
        const QByteArray bookBytes = contents(book);
        // A log written after his change (an edit, a copy without times) does not make his data deletable.
        {
            QFile log(folders.uninstallLog());
            QVERIFY(log.open(QIODevice::ReadWrite));
            QVERIFY(log.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
        }
        const RemovalResult removed = uninstallNow();
        QVERIFY(!QFileInfo::exists(target + "Korvalisto_Mervale_Vela"));
        QVERIFY(!QFileInfo::exists(data + "p1.mdb")); // unchanged: removed
        QCOMPARE(removed.changedFiles, QStringList{data + "eigentum.mdb"});
        QCOMPARE(removed.keptKeyFiles, QStringList{data + "Korvalisto_Daten.key"});
        const QByteArray keyBytes = contents(data + "Korvalisto_Daten.key");

        // Installed again into the same folder from a medium built afresh.
        const QString second = FreshMedium(BuiltMedium(), folders.root() + "medium2");
        QVERIFY(contents(second + "exe/DATA/Korvalisto_Daten.key") != keyBytes);
        QCOMPARE(InstallFromMedium(second, target).copyResult, 0);
        const QString log = folders.uninstallLog();
        QCOMPARE(uninstall_log::Entries(log, uninstall_log::KeptSection),
                 QStringList({data + "Korvalisto_Daten.key", data + "eigentum.mdb"}));
        QCOMPARE(contents(data + "Korvalisto_Daten.key"), keyBytes);
        QCOMPARE(contents(book), bookBytes);
        useDataFolder(target);
        QCOMPARE(CWaffenDaten::Count(book), 1);
        QCOMPARE(weaponNumber(book), QStringLiteral("SN-4711"));
        QCOMPARE(dealerName(data + "eigentum.mdb"), QStringLiteral("Waffen Muster"));
        // The files the setup wrote anew into his data folder took his folder's key.
        QCOMPARE(StoreTable::count(data + "p1.mdb", store::PasswordRole::Layout, QStringLiteral("Journal"), true), 0);
        QCOMPARE(CJahrDaten::Count(target + "Korvalisto.mdb"), 30);

        // His backup of the data folder, restored onto a new installation from the second medium.
        const QString backup = folders.root() + "Sicherung/Data/";
        QVERIFY(QDir().mkpath(backup));
        QVERIFY(folders::CopyDirectory(data, QString(), backup, {}).ok);
        const QString other = folders.root() + "Neu/Korvalisto/";
        const QString otherData = other + "DATA/";
        QCOMPARE(InstallFromMedium(second, other).copyResult, 0);
        // First a book carried over alone: its folder's key file stayed behind.
        const QString moved = otherData + "Korvalisto 2026.MDB";
        QVERIFY(QFile::copy(book, moved));
        useDataFolder(other);
        const DaoFailure refused = daoFailureOf([&] { CWaffenDaten::Count(moved); });
        QCOMPARE(refused.code, store::ErrForeignDataKey);
        QCOMPARE(refused.text, resources::LoadString(63903).arg(moved, QStringLiteral("Korvalisto_Daten.key")));
        QCOMPARE(contents(moved), bookBytes);
        // Then the whole backup: the books come with their key file and open.
        folders::CopyOptions restore;
        restore.existing = folders::ExistingFile::Replace;
        QVERIFY(folders::CopyDirectory(backup, QString(), otherData, restore).ok);
        useDataFolder(other);
        QCOMPARE(weaponNumber(moved), QStringLiteral("SN-4711"));
        QCOMPARE(dealerName(otherData + "eigentum.mdb"), QStringLiteral("Waffen Muster"));
    }

    // A whole installation, then a setup into another folder: the setup refuses it before writing anything. A
    // log that an earlier build left after it let such a setup run and be killed names the other folder and
    // the whole installation's menu group: the uninstaller takes away what the killed run copied and leaves
    // the whole installation, its menu, its launcher and the log in place.
    void anUninstallAfterAKilledSetupIntoAnotherFolderLeavesTheWholeInstallation() {
        InstallFolders folders;
        const QString whole = folders.root() + "K/k4/";
        const QString killed = folders.root() + "K/k5/";
        QCOMPARE(InstallFromMedium(BuiltMedium(), whole).copyResult, 0);
        const QString log = folders.uninstallLog();
        const QStringList wholeFiles = FilesBelow(whole);
        const QMap<QString, QByteArray> menu = menuAndLauncher(folders);
        QVERIFY(!menu.values().contains("<fehlt>"));

        const QByteArray logBefore = contents(log);
        QCOMPARE(int(setup::CheckInstallationAt(killed).kind), int(setup::InstallationCheck::Elsewhere));
        QCOMPARE(setup::CheckInstallationAt(killed).otherFolder, whole);
        QVERIFY(!QFileInfo::exists(killed));
        QCOMPARE(contents(log), logBefore);

        earlierBuildsKilledRun(log, killed, 5);
        const QStringList copied = FilesBelow(killed);
        QCOMPARE(copied.size(), 5);
        const RemovalResult removed = uninstallNow();
        for (const QString& file : copied)
            QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
        QVERIFY(!QFileInfo::exists(killed));
        QCOMPARE(removed.stayed, QStringList());
        QCOMPARE(menuAndLauncher(folders), menu);
        QCOMPARE(FilesBelow(whole), wholeFiles);
        for (const QString& made : uninstall_log::Entries(log, uninstall_log::MenuFolderSection))
            QVERIFY2(QFileInfo(made).isDir(), qPrintable(made));
        QVERIFY(QFileInfo::exists(log));
    }

    // Two folders, one after the other: while the first installation is in place, the second is refused; once
    // it is uninstalled (twice, his changed data kept each time), the second folder installs with a log of its
    // own that names nothing of the first, and the whole cycle leaves nothing of either behind.
    void aSecondFolderInstallsOnlyOnceTheFirstIsRemovedAndTakesAFreshLog() {
        InstallFolders folders;
        const QString first = folders.root() + "K/k4/";
        const QString second = folders.root() + "K/k5/";
        const QString log = folders.uninstallLog();
        QCOMPARE(InstallFromMedium(BuiltMedium(), first).copyResult, 0);
        useDataFolder(first);
        changeDealerData(first + "DATA/eigentum.mdb", QStringLiteral("Waffen Muster"));
        QCOMPARE(int(setup::CheckInstallationAt(second).kind), int(setup::InstallationCheck::Elsewhere));
        uninstallNow();
        // His changed data keep the first folder; it holds nothing the log could still remove.
        QVERIFY(QFileInfo::exists(first + "DATA/eigentum.mdb"));
        QCOMPARE(int(setup::CheckInstallationAt(second).kind), int(setup::InstallationCheck::Free));
        // Installed into the first folder once more, which keeps his data (the log lists them as kept).
        QCOMPARE(int(setup::CheckInstallationAt(first).kind), int(setup::InstallationCheck::Free));
        QCOMPARE(InstallFromMedium(BuiltMedium(), first).copyResult, 0);
        QVERIFY(!uninstall_log::Entries(log, uninstall_log::KeptSection).isEmpty());
        QCOMPARE(int(setup::CheckInstallationAt(second).kind), int(setup::InstallationCheck::Elsewhere));
        uninstallNow();

        QCOMPARE(InstallFromMedium(BuiltMedium(), second).copyResult, 0);
        QFile text(log);
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QByteArray written = text.readAll();
        QVERIFY2(!written.contains(QFile::encodeName(first)), written.constData());
        QCOMPARE(uninstall_log::Entries(log, uninstall_log::KeptSection), QStringList());
        QCOMPARE(uninstall_log::Value(log, "Path", "Execute"), second);
        // The first folder is now an installation of nobody's: the setup into it is refused while the second
        // one is in place, and the second one's uninstaller leaves the first folder's data alone.
        QCOMPARE(int(setup::CheckInstallationAt(first).kind), int(setup::InstallationCheck::Elsewhere));
        const QStringList firstLeft = FilesBelow(first);
        const RemovalResult removed = uninstallNow();
        QVERIFY(!QFileInfo::exists(second));
        QCOMPARE(FilesBelow(first), firstLeft);
        QCOMPARE(removed.stayed, QStringList());
        QCOMPARE(menuAndLauncher(folders).values(), QList<QByteArray>(menuAndLauncher(folders).size(), "<fehlt>"));
    }

    // A setup killed during the copy, or between the copy and the post-install steps, is completed by the next
    // setup into the same folder (the latter was refused as an existing installation); the completed
    // installation has its menu and launcher, its log lists everything both runs made, and the uninstaller
    // removes all of it.
    void aKilledSetupIsCompletedByTheNextAndThenRemovedWhole() {
        const struct {
            const char* when;
            int names;
        } cases[] = {{"after five names of the copy", 5}, {"between the copy and the post-install steps", -1}};
        for (const auto& c : cases) {
            InstallFolders folders;
            const QString target = folders.root() + "K/k5/";
            const QString log = folders.uninstallLog();
            QVERIFY2(killedSetup(target, c.names), c.when);
            QCOMPARE(uninstall_log::Value(log, "Path", "Execute"), target);
            QVERIFY2(!UninstallLog(log).postInstallDone(), c.when);
            QVERIFY2(!QFileInfo::exists(setup_common::DesktopShortcutPath(UninstallString(116))), c.when);
            QCOMPARE(QFileInfo::exists(target + "inst.ini"), c.names < 0);
            const QStringList madeFolders = FoldersBelow(folders.root() + "K");

            QCOMPARE(int(setup::CheckInstallationAt(target).kind), int(setup::InstallationCheck::Free));
            const InstallOutcome completed = InstallFromMedium(BuiltMedium(), target);
            QCOMPARE(completed.copyResult, 0);
            QVERIFY(completed.instIni);
            QVERIFY(UninstallLog(log).postInstallDone());
            QVERIFY2(!menuAndLauncher(folders).values().contains("<fehlt>"), c.when);
            QCOMPARE(int(setup::CheckInstallationAt(target).kind), int(setup::InstallationCheck::Installed));
            const QStringList files = uninstall_log::Entries(log, uninstall_log::FileSection);
            for (const QString& file : FilesBelow(target))
                QVERIFY2(files.contains(file), qPrintable(file));
            const QStringList loggedFolders = uninstall_log::Entries(log, uninstall_log::DirSection);
            for (const QString& folder : madeFolders)
                QVERIFY2(loggedFolders.contains(folder), qPrintable(folder));

            const RemovalResult removed = uninstallNow();
            QVERIFY2(!QFileInfo::exists(target), c.when);
            QCOMPARE(removed.stayed, QStringList());
            QCOMPARE(removed.changedFiles, QStringList());
            QCOMPARE(menuAndLauncher(folders).values(), QList<QByteArray>(menuAndLauncher(folders).size(), "<fehlt>"));
        }
    }

    // A copy run that stops after some files can be taken away by the uninstaller and run again.
    void aFailedCopyIsUndoneByTheUninstallerAndCanBeRunAgain() {
        InstallFolders folders;
        const QString target = folders.target();
        QVERIFY(QDir().mkpath(target + "n1.hlp")); // a folder where a file of the medium must go
        const InstallOutcome failed = InstallFromMedium(BuiltMedium(), target);
        QCOMPARE(failed.copyResult, -1);
        const QString log = folders.uninstallLog();
        QCOMPARE(uninstall_log::Value(log, "Path", "Execute"), target);
        const QStringList copied = uninstall_log::Entries(log, uninstall_log::FileSection);
        QVERIFY(copied.contains(target + "Korvalisto_Mervale_Vela"));
        for (const QString& file : copied)
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));

        const RemovalResult removed = uninstallNow();
        for (const QString& file : copied)
            QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
        QCOMPARE(removed.filesLeft, 0);

        QVERIFY(QDir(target + "n1.hlp").removeRecursively());
        const InstallOutcome again = InstallFromMedium(BuiltMedium(), target);
        QCOMPARE(again.copyResult, 0);
        QVERIFY(again.instIni);
        QVERIFY(QFileInfo(target + "Korvalisto_Mervale_Vela").isExecutable());
    }

    // Installed, uninstalled and installed again into one folder, three times: a setup after an uninstall
    // starts the log afresh, so that it names what that setup made and nothing of the removed runs, and the
    // uninstaller has no more to read in the third cycle than in the first.
    void cyclesIntoOneFolderStartTheLogAfreshAfterEachUninstall() {
        InstallFolders folders;
        const QString target = folders.home() + "QVT/Korvalisto_Mervale_Vela/";
        const QString log = folders.uninstallLog();
        QCOMPARE(InstallFromMedium(BuiltMedium(), target).copyResult, 0);
        const QMap<QString, QStringList> first = logEntries(log);
        QVERIFY(first.value("Dir").contains(folders.home() + "QVT"));
        QVERIFY(first.value("Datei").contains(target + "Korvalisto_Mervale_Vela"));
        for (int cycle = 2; cycle <= 3; ++cycle) {
            uninstallNow();
            QCOMPARE(InstallFromMedium(BuiltMedium(), target).copyResult, 0);
            QVERIFY(UninstallLog(log).postInstallDone());
        }
        const QMap<QString, QStringList> third = logEntries(log);
        for (auto it = first.cbegin(); it != first.cend(); ++it)
            QCOMPARE(third.value(it.key()), it.value());
    }

    // A setup killed during its copy made no menu entry and no launcher, only the uninstaller in its folder: a
    // second setup into another folder is refused with a message that names what can be done, and what it
    // names works: the uninstaller at its place takes away what the killed run copied, after which the other
    // folder installs; or a setup into the first folder completes the installation.
    void aSecondFolderAfterASetupKilledDuringItsCopyIsRefusedWithWhatCanBeDone() {
        const struct {
            const char* state;
            bool uninstallerThere;
        } cases[] = {{"uninstaller in its folder", true}, {"uninstaller deleted since", false}};
        for (const auto& c : cases) {
            InstallFolders folders;
            const QString first = folders.home() + "QVT/Korvalisto_Mervale_Vela/";
            const QString second = folders.root() + "Andere/Korvalisto/";
            const QString uninstaller = folders.windows() + "uinst32kmd";
            QVERIFY2(killedSetup(first, 5), c.state);
            QVERIFY(QFileInfo(uninstaller).isExecutable());
            if (!c.uninstallerThere)
                QVERIFY(QFile::remove(uninstaller));
            QVERIFY2(!QFileInfo::exists(sys::ApplicationsFolder()), c.state);
            QVERIFY(!QFileInfo::exists(setup_common::DesktopShortcutPath(UninstallString(116))));

            const QString before = QDir::currentPath();
            QDir::setCurrent(BuiltMedium());
            UiScript script;
            setup::ResetSetupState();
            QVERIFY(setup::StartUp(QDir::currentPath()));
            {
                CSetupWizard wizard;
                wizard.show();
                wizard.setStartId(pages::Target);
                wizard.restart();
                wizard.currentPage()->findChild<QLineEdit*>("id600")->setText(second);
                wizard.pressNext();
                QCOMPARE(wizard.currentId(), pages::Target);
                const QString expected =
                    c.uninstallerThere
                        ? QStringLiteral("Die Installation des Programms im Verzeichnis %1 wurde nicht beendet.\nEs "
                                         "wird nur einmal installiert, damit Ihr Waffenbuch an einer Stelle geführt "
                                         "wird.\nWählen Sie dieses Verzeichnis, um die Installation zu "
                                         "vervollständigen, oder entfernen Sie die dort schon kopierten Dateien "
                                         "zuerst mit dem Programm %2; Ihre Jahrbücher und Ihre Daten bleiben dabei "
                                         "erhalten.")
                              .arg(first, uninstaller)
                        : QStringLiteral("Die Installation des Programms im Verzeichnis %1 wurde nicht beendet.\nEs "
                                         "wird nur einmal installiert, damit Ihr Waffenbuch an einer Stelle geführt "
                                         "wird.\nWählen Sie dieses Verzeichnis, um die Installation zu "
                                         "vervollständigen.")
                              .arg(first);
                QCOMPARE(script.messages(), QStringList{expected});
                QVERIFY(!QFileInfo::exists(folders.root() + "Andere"));
                // The folder it names is taken.
                wizard.back();
                wizard.currentPage()->findChild<QLineEdit*>("id600")->setText(first);
                wizard.pressNext();
                QCOMPARE(wizard.currentId(), pages::Group);
                QCOMPARE(script.messages().size(), 1);
            }
            QDir::setCurrent(before);

            if (c.uninstallerThere) {
                // It asks, removes, and says nothing of a menu that never was.
                const UninstalledByWizard removed = uninstallWithWizard();
                QVERIFY2(!QFileInfo::exists(first), c.state);
                QCOMPARE(removed.listed, QStringList());
                QCOMPARE(removed.messages, QStringList{UninstallString(146).replace("%s", first)});
                QCOMPARE(int(setup::CheckInstallationAt(second).kind), int(setup::InstallationCheck::Free));
                QCOMPARE(InstallFromMedium(BuiltMedium(), second).copyResult, 0);
            } else {
                QCOMPARE(InstallFromMedium(BuiltMedium(), first).copyResult, 0);
                QVERIFY(UninstallLog(folders.uninstallLog()).postInstallDone());
                QVERIFY(QFileInfo::exists(setup_common::DesktopShortcutPath(UninstallString(116))));
            }
        }
    }

    // The completion page names every file and folder of the installation that stayed, as the disk has them
    // after the uninstall: nothing of an unused installation (the level "~/QVT" that the setup made goes with
    // it); once the dealer worked with it, his books, his data, their folders, the level above and the key file
    // with its note; and the same when a later setup found the key file left from before and kept it.
    void theCompletionPageNamesWhatStayedAsTheDiskHasIt() {
        InstallFolders folders;
        const QString target = folders.home() + "QVT/Korvalisto_Mervale_Vela/";
        const QString data = target + "DATA/";
        const QString dataKey = data + "Korvalisto_Daten.key";
        const QString note = UninstallString(155).arg(dataKey);

        QCOMPARE(InstallFromMedium(BuiltMedium(), target).copyResult, 0);
        UninstalledByWizard done = uninstallWithWizard();
        QCOMPARE(done.listed, QStringList());
        QCOMPARE(stillOnDisk(folders, target), QStringList());
        QVERIFY(!QFileInfo::exists(folders.home() + "QVT"));
        QCOMPARE(done.countText, QString());
        QCOMPARE(done.keyFileNote, QString());

        QCOMPARE(InstallFromMedium(BuiltMedium(), target).copyResult, 0);
        useDataFolder(target);
        const QString book = data + "Korvalisto 2026.MDB";
        CWaffenDaten::CreateYearDatabase(book);
        changeDealerData(data + "eigentum.mdb", QStringLiteral("Waffen Muster"));
        done = uninstallWithWizard();
        QVERIFY(done.listed.contains(folders.home() + "QVT/"));
        QVERIFY(done.listed.contains(book));
        QCOMPARE(done.listed, stillOnDisk(folders, target));
        const qsizetype listedFolders =
            std::count_if(done.listed.cbegin(), done.listed.cend(), [](const QString& p) { return p.endsWith(u'/'); });
        QCOMPARE(done.countText, UninstallString(154).arg(done.listed.size() - listedFolders).arg(listedFolders));
        QCOMPARE(done.keyFileNote, note);

        // Installed elsewhere and removed again; then from a medium built afresh into the first folder, which
        // finds the key file and keeps it, for the books beside it.
        const QString medium = FreshMedium(BuiltMedium(), folders.root() + "medium2");
        QCOMPARE(InstallFromMedium(medium, folders.root() + "Andere/Korvalisto/").copyResult, 0);
        QCOMPARE(uninstallWithWizard().listed, QStringList());
        QCOMPARE(InstallFromMedium(medium, target).copyResult, 0);
        QVERIFY(uninstall_log::Entries(folders.uninstallLog(), uninstall_log::KeptSection).contains(dataKey));
        done = uninstallWithWizard();
        QVERIFY(done.listed.contains(dataKey));
        QCOMPARE(done.listed, stillOnDisk(folders, target));
        QCOMPARE(done.keyFileNote, note);
    }

    // A whole installation in the folder chosen is refused with what can be done, and what the message names
    // works: while the log names that installation, another folder is refused as well, and its uninstaller (by
    // the menu entry, the installed program, or the medium's own when both are gone) takes it away with the
    // books kept, after which the setup into the same folder installs again (a repair) and so does one into
    // another folder. An installation that the log does not name leaves another folder free.
    void aWholeInstallationInTheFolderChosenIsRefusedWithWhatCanBeDone() {
        const QString advice =
            QStringLiteral("Das Programm ist im Verzeichnis %1 schon installiert.\nDiese Version ist keine "
                           "Update-Version: Sie installiert nicht über eine vorhandene Installation, und solange diese "
                           "besteht, auch in kein anderes Verzeichnis.\nEntfernen Sie das Programm zuerst mit %2; "
                           "Ihre Jahrbücher und Ihre Daten bleiben dabei erhalten. Danach können Sie das Setup noch "
                           "einmal in dieses Verzeichnis ausführen, um die Installation zu reparieren, oder ein "
                           "anderes Verzeichnis wählen.");
        enum Remedy { MenuEntry, InstalledUninstaller, MediumsUninstaller, NotLogged };
        const struct {
            const char* state;
            Remedy remedy;
        } cases[] = {{"menu entry", MenuEntry},
                     {"menu group deleted", InstalledUninstaller},
                     {"menu group and uninstaller deleted", MediumsUninstaller},
                     {"log deleted", NotLogged}};
        for (const auto& c : cases) {
            InstallFolders folders;
            const QString target = folders.home() + "QVT/Korvalisto_Mervale_Vela/";
            const QString other = folders.root() + "Andere/Korvalisto/";
            const QString uninstaller = folders.windows() + "uinst32kmd";
            QCOMPARE(InstallFromMedium(BuiltMedium(), target).copyResult, 0);
            useDataFolder(target);
            const QString book = target + "DATA/Korvalisto 2026.MDB";
            CWaffenDaten::CreateYearDatabase(book);
            const QByteArray bookBytes = contents(book);
            const QString group = uninstall_log::Value(folders.uninstallLog(), "Gruppe", "Name");
            if (c.remedy != MenuEntry) {
                QVERIFY(QDir(setup_common::GroupEntryFolder(group)).removeRecursively());
                QVERIFY(QFile::remove(setup_common::GroupMenuFile(group)));
            }
            if (c.remedy == MediumsUninstaller)
                QVERIFY(QFile::remove(uninstaller));
            if (c.remedy == NotLogged)
                QVERIFY(QFile::remove(folders.uninstallLog()));
            const QString named = c.remedy == MenuEntry ? QStringLiteral("\"Deinstallation\" im Menü")
                                  : c.remedy == InstalledUninstaller
                                      ? QStringLiteral("dem Programm ") + uninstaller
                                      : QStringLiteral("dem Programm ") + BuiltMedium() + "exe/uinst32kmd";
            const QStringList answers = targetPageAnswers({target, other});
            QVERIFY2(answers.size() == 2, c.state);
            if (c.remedy == NotLogged) {
                QCOMPARE(answers[0], QStringLiteral("Es wurde eine vorhandene Insatalltion gefunden!\nDiese Version "
                                                    "ist keine Update-Version!\nBitte wählen Sie ein anderes "
                                                    "Verzeichns!"));
                QCOMPARE(answers[1], QString());
                continue;
            }
            QCOMPARE(answers[0], advice.arg(target, named));
            QVERIFY2(!answers[1].isEmpty() && answers[1].contains(target), c.state);
            QVERIFY2(!QFileInfo::exists(folders.root() + "Andere"), c.state);
            if (c.remedy == MediumsUninstaller)
                QVERIFY(QFileInfo(BuiltMedium() + "exe/uinst32kmd").isExecutable());

            // Removed as the message says: the book stays.
            const UninstalledByWizard removed = uninstallWithWizard();
            QVERIFY2(!QFileInfo::exists(target + "Korvalisto_Mervale_Vela"), c.state);
            QCOMPARE(contents(book), bookBytes);
            QVERIFY2(removed.listed.contains(book), c.state);
            // Then this folder and another one are taken, and the setup into this one installs it again.
            QCOMPARE(targetPageAnswers({target, other}), QStringList({QString(), QString()}));
            QCOMPARE(InstallFromMedium(BuiltMedium(), target).copyResult, 0);
            QVERIFY2(QFileInfo(target + "Korvalisto_Mervale_Vela").isExecutable(), c.state);
            QCOMPARE(contents(book), bookBytes);
            useDataFolder(target);
            QCOMPARE(CWaffenDaten::Count(book), 0);
        }
    }

    // The completion page names every folder that stays, also after an installation in another folder had the
    // log in between: the proposed folder installed, used and uninstalled (its books keep "~/QVT"), another
    // folder installed and uninstalled, the proposed folder installed again and uninstalled.
    void theCompletionPageNamesTheLevelAboveAfterAnInstallationElsewhere() {
        InstallFolders folders;
        const QString qvt = folders.home() + "QVT";
        const QString target = qvt + "/Korvalisto_Mervale_Vela/";
        const QString book = target + "DATA/Korvalisto 2026.MDB";
        QCOMPARE(InstallFromMedium(BuiltMedium(), target).copyResult, 0);
        useDataFolder(target);
        CWaffenDaten::CreateYearDatabase(book);
        changeDealerData(target + "DATA/eigentum.mdb", QStringLiteral("Waffen Muster"));
        UninstalledByWizard done = uninstallWithWizard();
        QVERIFY(done.listed.contains(qvt + u'/'));
        QCOMPARE(done.listed, onDiskBelow(qvt));

        const QString elsewhere = folders.home() + "K/k/";
        QCOMPARE(InstallFromMedium(BuiltMedium(), elsewhere).copyResult, 0);
        QCOMPARE(uninstallWithWizard().listed, QStringList());
        QVERIFY(!QFileInfo::exists(folders.home() + "K"));

        QCOMPARE(InstallFromMedium(BuiltMedium(), target).copyResult, 0);
        done = uninstallWithWizard();
        QVERIFY(QFileInfo::exists(book));
        QCOMPARE(done.listed, onDiskBelow(qvt));
        const qsizetype listedFolders =
            std::count_if(done.listed.cbegin(), done.listed.cend(), [](const QString& p) { return p.endsWith(u'/'); });
        QCOMPARE(done.countText, UninstallString(154).arg(done.listed.size() - listedFolders).arg(listedFolders));
    }

    // The menu folders a setup needs are in the log before they are made, so that a run stopped right after
    // making one (here: stopped before, then the folder made as that run would have) leaves none that the
    // uninstaller would neither remove nor name.
    void aMenuFolderIsLoggedBeforeItIsMade() {
        InstallFolders folders;
        const QString target = folders.home() + "QVT/Korvalisto_Mervale_Vela/";
        // The menu entries' data folder is a file: no menu folder can be made in it.
        const QString share = folders.root() + "share";
        {
            QFile file(share);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        qputenv("XDG_DATA_HOME", QFile::encodeName(share));
        const QString applications = share + "/applications";
        QCOMPARE(sys::ApplicationsFolder(), applications + u'/');
        QCOMPARE(InstallFromMedium(BuiltMedium(), target).copyResult, 0);
        QVERIFY(!QFileInfo::exists(applications));
        QVERIFY(
            uninstall_log::Entries(folders.uninstallLog(), uninstall_log::MenuFolderSection).contains(applications));

        QVERIFY(QFile::remove(share));
        QVERIFY(QDir().mkpath(applications));
        const UninstalledByWizard done = uninstallWithWizard();
        QVERIFY(!QFileInfo::exists(applications));
        QCOMPARE(done.listed, stillOnDisk(folders, target));
        QCOMPARE(done.listed, QStringList());
    }
};

QTEST_MAIN(TestInstallCycle)
#include "test_install_cycle.moc"
