#include "uninstall/UninstallSteps.h"

#include "platform/profile/Profile.h"
#include "platform/system/FolderLock.h"
#include "platform/system/System.h"
#include "platform/ui/Ui.h"
#include "setup/common/MenuEntries.h"
#include "setup/common/SelfRegister.h"
#include "uninstall/RemovalProgress.h"
#include "uninstall/UninstallGlobals.h"
#include "uninstall/UninstallStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <new>

namespace uninstall {
namespace {

QString withSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The settings files of the maker's companion programs that the setup may have written into "QVTSYS".
const char* const kCompanionSettings[] = {"zemrat2.ini", "zemrat.ini", "qvtbild.ini", "qvttext.ini"};

void deleteGuardedFile(const RemovalGuard& guard, const QString& path) {
    if (guard.mayDeleteFile(path) && QFileInfo(path).isFile())
        QFile::remove(path);
}

// Deletes `path` when it is a file of its own, never through a link.
void removePlainFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink() && info.isFile())
        QFile::remove(path);
}

// The key file of a data folder: without it the year books, address books and dealer data beside it do
// not open.
bool isDataKeyFile(const QString& path) {
    return QFileInfo(path).fileName() == QLatin1String(uninstall_log::DataKeyFileName);
}

// Whether `folder` holds a database file (a year book, an address book, the dealer's data).
bool holdsDatabase(const QString& folder) {
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    return std::any_of(entries.cbegin(), entries.cend(), [](const QFileInfo& entry) {
        return entry.suffix().compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0;
    });
}

void removeGuardedFolder(const RemovalGuard& guard, const QString& path) {
    if (guard.mayRemoveFolder(path))
        QDir().rmdir(path);
}

// The folders an entry of this installation may start a program from: the installation folder and the
// Windows folder (the uninstaller). Empty without a logged installation folder: then nothing is compared.
QStringList ownFolders(const QString& installFolder) {
    QStringList folders;
    if (!installFolder.isEmpty())
        folders << installFolder << sys::WindowsFolder();
    return folders;
}

// What stayed below `folder` after the removal, the folder itself first: folders with a closing "/".
void listWhatStayed(const QString& folder, QStringList& stayed) {
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir())
        return;
    stayed << withSlash(folder);
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsLast);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            listWhatStayed(entry.filePath(), stayed);
        else
            stayed << entry.filePath();
    }
}

} // namespace

QString SettingsFileName(const QString& program) {
    const qsizetype dot = program.lastIndexOf(u'.');
    return (dot < 0 ? program : program.left(dot)) + QStringLiteral(".ini");
}

UninstallLog ReadUninstallLog() {
    return UninstallLog(uninstall_log::WindowsFolderLog(UninstallString(139)));
}

void TakeLogState(const UninstallLog& log) {
    RemovalGroupName = log.groupName(UninstallString(118));
    InstallFolder = log.installFolder(DefaultInstallFolder());
}

void RunRemovalSteps(const UninstallLog& log, RemovalProgress* progress, RemovalResult& result) {
    const RemovalGuard guard = MakeRemovalGuard(log);
    RegisterEngineLibraries(guard);
    DeleteLoggedFiles(log, guard, progress, result);
    DeleteSettingsFiles(guard, log.exists());
    // The settings files were the last entries of the installation folder and of "QVTSYS".
    RemoveLoggedFolders(log, guard, result);
    // A launcher or a menu group that starts another folder's program belongs to another installation (a log
    // of an earlier setup may name a group and a launcher that a later run into another folder never made).
    const QString owner = log.installFolder(QString());
    DeleteDesktopShortcut(owner, UninstallString(119), UninstallString(116));
    // Whether the program's menu group was there and went, for the note on Finish that says so.
    bool groupFound = false;
    bool groupLeft = false;
    const auto removeGroup = [&] {
        const QString folder = setup_common::GroupEntryFolder(RemovalGroupName);
        const bool there = QFileInfo(folder).isDir();
        DeleteProgramGroup(owner);
        groupFound = groupFound || there;
        groupLeft = groupLeft || (there && QFileInfo::exists(folder));
    };
    removeGroup();
    // Without a logged name the group may have either default name: the uninstaller's own, or the one the
    // setup proposes (its brand followed by the product's name).
    if (log.groupName(QString()).isEmpty() && RemovalGroupName != UninstallString(156)) {
        RemovalGroupName = UninstallString(156);
        removeGroup();
    }
    result.menuGroupRemoved = groupFound && !groupLeft;
    RemoveMenuFolders(log);
    ListWhatStayed(log, guard, result);
}

void ListWhatStayed(const UninstallLog& log, const RemovalGuard& guard, RemovalResult& result) {
    result.stayed.clear();
    if (!log.installFolder(QString()).isEmpty() && RemovalGuard::isPlausibleInstallFolder(InstallFolder))
        listWhatStayed(RemovalGuard::plainPath(InstallFolder), result.stayed);
    // Logged files and folders elsewhere that are still there, the levels above the installation folder that
    // the setup made among them. (The menu folders it made stay only while other programs' entries are in
    // them: they are not this installation's.)
    for (const QString& path : log.files() + log.folders()) {
        const QString plain = RemovalGuard::plainPath(path);
        if (plain.isEmpty() || (!guard.mayDeleteFile(plain) && !guard.mayRemoveFolder(plain)))
            continue;
        const QFileInfo info(plain);
        const QString shown = info.isDir() && !info.isSymLink() ? withSlash(plain) : plain;
        if ((info.exists() || info.isSymLink()) && !result.stayed.contains(shown))
            result.stayed << shown;
    }
    // A data folder's key file that stays, whatever kept it (books beside it, the dealer's change, a setup
    // that found it as an earlier installation left it), is named with what it is needed for.
    for (const QString& path : result.stayed) {
        if (isDataKeyFile(path) && QFileInfo(path).isFile() && !result.keptKeyFiles.contains(path))
            result.keptKeyFiles << path;
    }
}

void RemoveMenuFolders(const UninstallLog& log) {
    if (!log.exists())
        return;
    // Made from the outermost level inwards, so removed the other way round; a folder that holds anything
    // (other programs' entries) stays.
    const QStringList made = uninstall_log::Entries(log.filePath(), uninstall_log::MenuFolderSection);
    for (qsizetype i = made.size() - 1; i >= 0; --i) {
        const QFileInfo info(made.at(i));
        if (setup_common::MayBeMenuFolder(made.at(i)) && !info.isSymLink() && info.isDir())
            QDir().rmdir(made.at(i));
    }
}

RemovalGuard MakeRemovalGuard(const UninstallLog& log) {
    RemovalGuard guard;
    if (RemovalGuard::isPlausibleInstallFolder(InstallFolder)) {
        guard.addRoot(InstallFolder, true);
        // The levels above the installation folder that the setup made (it logs only the folders it makes,
        // "~/QVT" of the proposed folder): each goes once it is empty; the home folder and those that hold it or
        // another folder of the user's never.
        const QString install = RemovalGuard::plainPath(InstallFolder);
        for (const QString& folder : log.folders()) {
            const QString plain = RemovalGuard::plainPath(folder);
            if (!plain.isEmpty() && install.startsWith(plain + u'/') && RemovalGuard::isPlausibleInstallFolder(plain))
                guard.addFolder(plain);
        }
    }
    guard.addRoot(sys::WindowsFolder(), false);
    guard.addRoot(setup_common::GroupEntryFolder(RemovalGroupName), true);
    // The log and the uninstaller stay in the Windows folder, so that the removal can be run again.
    const QString logName = UninstallString(139);
    const QString stem = logName.left(logName.lastIndexOf(u'.'));
    guard.keep(log.filePath());
    guard.keep(sys::WindowsFolder() + logName);
    guard.keep(sys::WindowsFolder() + stem);
    guard.keep(sys::WindowsFolder() + stem + QStringLiteral(".exe"));
    if (QCoreApplication::instance())
        guard.keep(QCoreApplication::applicationFilePath());
    return guard;
}

void RegisterEngineLibraries(const RemovalGuard& guard) {
    if (!RemovalGuard::isPlausibleInstallFolder(InstallFolder))
        return;
    // The same pass as the setup's over the engine libraries; its results are not examined. Only the
    // installation's own files are loaded, never a link or a file elsewhere.
    for (const QString& library : setup_common::EngineLibraries()) {
        const QString path = withSlash(InstallFolder) + library;
        if (guard.mayDeleteFile(path) && QFileInfo(path).isFile())
            setup_common::SelfRegisterDll(path);
    }
}

int DeleteLoggedFiles(const UninstallLog& log, const RemovalGuard& guard, RemovalProgress* progress,
                      RemovalResult& result) {
    if (progress)
        progress->redrawBackground();
    const QStringList files = log.files();
    const QStringList contents = log.contents();
    ProgressPos = 3.0;
    ProgressStep = files.isEmpty() || !progress ? 0.0 : (progress->progressFieldWidth() - 2) / double(files.size());
    const QDateTime installed = log.writtenAt();
    // A data folder's key file is decided on last, once it is known which books stay beside it.
    QList<qsizetype> keyFiles;
    // A run that completed what an earlier one began logs its files again: the last entry of a path tells
    // what is there now.
    QHash<QString, qsizetype> lastEntry;
    for (qsizetype i = 0; i < files.size(); ++i)
        lastEntry.insert(files.at(i), i);
    const auto remove = [&](qsizetype i) {
        const QString& path = files.at(i);
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return; // gone already
        bool deleted = false;
        if (guard.mayDeleteFile(path) && info.isFile()) {
            // A file that is no longer what the setup put there holds the dealer's work (his own data, his
            // layouts). The log records what was written; an earlier setup's log only when it was written.
            if (!uninstall_log::AsInstalled(path, contents.value(i), installed))
                result.changedFiles.append(path);
            else if (isDataKeyFile(path) && holdsDatabase(info.path()))
                result.keptKeyFiles.append(path);
            else
                deleted = QFile::remove(path);
        }
        if (!deleted) {
            ++result.filesLeft;
            return;
        }
        if (progress)
            progress->paintProgressBar(static_cast<int>(ProgressPos));
        ProgressPos += ProgressStep;
    };
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& path = files.at(i);
        if (path.size() <= 2 || lastEntry.value(path) != i)
            continue;
        if (progress)
            progress->showFileName(path.mid(path.lastIndexOf(u'/') + 1));
        if (isDataKeyFile(path))
            keyFiles.append(i);
        else
            remove(i);
    }
    for (const qsizetype i : keyFiles)
        remove(i);

    RemoveLoggedFolders(log, guard, result);
    return 0;
}

void RemoveLoggedFolders(const UninstallLog& log, const RemovalGuard& guard, RemovalResult& result) {
    const QStringList folders = log.folders();
    // A data folder's lock file that a program ended by a kill or a power cut left beside it holds nothing:
    // taken and let go, it is removed. One that a running program holds stays with that program.
    for (const QString& folder : folders) {
        const QString plain = RemovalGuard::plainPath(folder);
        if (plain.isEmpty() || !QFileInfo(plain).isDir() ||
            !guard.mayDeleteFile(sys::FolderLock::LockFilePath(plain)) ||
            !QFileInfo::exists(sys::FolderLock::LockFilePath(plain)))
            continue;
        sys::FolderLock lock = sys::FolderLock::Take(plain);
        lock.release();
    }
    // Sub-folders were made after their parents, so going from the highest number down empties the
    // children first; a folder that still holds anything stays.
    for (qsizetype i = folders.size() - 1; i >= 0; --i)
        removeGuardedFolder(guard, folders.at(i));
    QSet<QString> left;
    for (const QString& folder : folders) {
        const QString plain = RemovalGuard::plainPath(folder);
        if (!plain.isEmpty() && guard.mayRemoveFolder(plain) && QFileInfo(plain).isDir())
            left.insert(plain);
    }
    result.foldersLeft = static_cast<int>(left.size());
}

void DeleteSettingsFiles(const RemovalGuard& guard, bool folderFromLog) {
    const QString settingsName = SettingsFileName(UninstallString(119));
    // The product's settings file names the folder of the installation that wrote it last.
    const QString product = sys::WindowsFolder() + settingsName;
    const QString named =
        profile::GetPrivateProfileString(QStringLiteral("Path"), QStringLiteral("SETUP"), QString(), product);
    if (!folderFromLog || named.isEmpty() || QDir::cleanPath(named) == QDir::cleanPath(InstallFolder))
        deleteGuardedFile(guard, product);
    if (!RemovalGuard::isPlausibleInstallFolder(InstallFolder))
        return;
    const QString installFolder = withSlash(InstallFolder);
    const QString systemFolder = installFolder + QStringLiteral("QVTSYS/");
    if (settingsName.size() > 1)
        deleteGuardedFile(guard, systemFolder + settingsName);
    for (const char* name : kCompanionSettings)
        deleteGuardedFile(guard, systemFolder + QString::fromLatin1(name));
    const QString logName = UninstallString(139);
    deleteGuardedFile(guard, systemFolder + logName);
    deleteGuardedFile(guard, systemFolder + logName.toLower());
    // The register program finds its data folder through inst.ini; without the program it points nowhere.
    if (folderFromLog)
        deleteGuardedFile(guard, installFolder + QStringLiteral("inst.ini"));
    removeGuardedFolder(guard, installFolder + QStringLiteral("QVTSYS"));
    removeGuardedFolder(guard, installFolder + QStringLiteral("0#tmps"));
}

void DeleteDesktopShortcut(const QString& folder, const QString& program, const QString& name) {
    Q_UNUSED(program);
    if (sys::DesktopFolder().isEmpty() || name.isEmpty())
        return;
    const QString launcher = setup_common::DesktopShortcutPath(name);
    if (setup_common::StartsProgramOutside(launcher, ownFolders(folder)))
        return;
    removePlainFile(launcher);
}

int DdeDeleteGroup(const QString& groupName, const QString& installFolder) {
    const QString folder = setup_common::GroupEntryFolder(groupName).chopped(1);
    const QFileInfo info(folder);
    bool removed = !info.exists() && !info.isSymLink(); // no such group: nothing to remove
    const QStringList entries = setup_common::GroupMenuEntries(groupName);
    const QStringList own = ownFolders(installFolder);
    if (!own.isEmpty() && std::any_of(entries.cbegin(), entries.cend(), [&](const QString& entry) {
            return setup_common::StartsProgramOutside(folder + u'/' + entry, own);
        }))
        return 1; // another installation's group, with its menu files
    if (!removed && !info.isSymLink() && info.isDir()) {
        // Only the entries the setup made, as its menu file names them; anything else keeps the folder.
        for (const QString& entry : entries)
            removePlainFile(folder + u'/' + entry);
        removed = QDir().rmdir(folder);
    }
    if (!removed) {
        ui::MessageBox(nullptr, UninstallString(150), UninstallString(149), ui::MB_OK);
        return 1;
    }
    // The submenu's name and its place in the menu go with the group.
    removePlainFile(setup_common::GroupDirectoryFile(groupName));
    removePlainFile(setup_common::GroupMenuFile(groupName));
    return 1;
}

int DeleteProgramGroup(const QString& installFolder) {
    try {
        return DdeDeleteGroup(RemovalGroupName, installFolder);
    } catch (const std::bad_alloc&) {
        ui::MessageBox(nullptr, UninstallString(151), UninstallString(149), ui::MB_OK);
        return 0;
    }
}

} // namespace uninstall
