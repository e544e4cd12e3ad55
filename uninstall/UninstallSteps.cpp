#include "uninstall/UninstallSteps.h"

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
#include <QSet>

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

void removeGuardedFolder(const RemovalGuard& guard, const QString& path) {
    if (guard.mayRemoveFolder(path))
        QDir().rmdir(path);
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
    DeleteDesktopShortcut(InstallFolder, UninstallString(119), UninstallString(116));
    DeleteProgramGroup();
}

RemovalGuard MakeRemovalGuard(const UninstallLog& log) {
    RemovalGuard guard;
    if (RemovalGuard::isPlausibleInstallFolder(InstallFolder))
        guard.addRoot(InstallFolder, true);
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
    ProgressPos = 3.0;
    ProgressStep = files.isEmpty() || !progress ? 0.0 : (progress->progressFieldWidth() - 2) / double(files.size());
    const QDateTime installed = log.writtenAt();
    for (const QString& path : files) {
        if (path.size() <= 2)
            continue;
        if (progress)
            progress->showFileName(path.mid(path.lastIndexOf(u'/') + 1));
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            continue; // gone already
        bool deleted = false;
        if (guard.mayDeleteFile(path) && info.isFile()) {
            // A file written after the installation holds the dealer's work (his own data, his layouts):
            // it is no longer what the setup put there.
            if (info.lastModified() > installed)
                result.changedFiles.append(path);
            else
                deleted = QFile::remove(path);
        }
        if (!deleted) {
            ++result.filesLeft;
            continue;
        }
        if (progress)
            progress->paintProgressBar(static_cast<int>(ProgressPos));
        ProgressPos += ProgressStep;
    }

    RemoveLoggedFolders(log, guard, result);
    return 0;
}

void RemoveLoggedFolders(const UninstallLog& log, const RemovalGuard& guard, RemovalResult& result) {
    // Sub-folders were made after their parents, so going from the highest number down empties the
    // children first; a folder that still holds anything stays.
    const QStringList folders = log.folders();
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
    deleteGuardedFile(guard, sys::WindowsFolder() + settingsName);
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
    Q_UNUSED(folder);
    Q_UNUSED(program);
    if (sys::DesktopFolder().isEmpty() || name.isEmpty())
        return;
    removePlainFile(setup_common::DesktopShortcutPath(name));
}

int DdeDeleteGroup(const QString& groupName) {
    const QString folder = setup_common::GroupEntryFolder(groupName).chopped(1);
    const QFileInfo info(folder);
    bool removed = !info.exists() && !info.isSymLink(); // no such group: nothing to remove
    if (!removed && !info.isSymLink() && info.isDir()) {
        // Only the entries the setup made, as its menu file names them; anything else keeps the folder.
        for (const QString& entry : setup_common::GroupMenuEntries(groupName))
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

int DeleteProgramGroup() {
    try {
        return DdeDeleteGroup(RemovalGroupName);
    } catch (const std::bad_alloc&) {
        ui::MessageBox(nullptr, UninstallString(151), UninstallString(149), ui::MB_OK);
        return 0;
    }
}

} // namespace uninstall
