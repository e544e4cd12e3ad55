#include "uninstall/UninstallSteps.h"

#include "platform/system/System.h"
#include "platform/ui/Ui.h"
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

void removeGuardedFolder(const RemovalGuard& guard, const QString& path) {
    if (guard.mayRemoveFolder(path))
        QDir().rmdir(path);
}

} // namespace

QString SettingsFileName(const QString& program) {
    const qsizetype dot = program.lastIndexOf(u'.');
    return (dot < 0 ? program : program.left(dot)) + QStringLiteral(".ini");
}

QString GroupFolder(const QString& groupName) {
    if (groupName.isEmpty() || groupName == QStringLiteral(".") || groupName == QStringLiteral("..") ||
        groupName.contains(u'/') || groupName.contains(QChar(0)))
        return {};
    return sys::ApplicationsFolder() + groupName;
}

UninstallLog ReadUninstallLog() {
    return UninstallLog(sys::WindowsFolder(), UninstallString(139));
}

void TakeLogState(const UninstallLog& log) {
    RemovalGroupName = log.groupName(UninstallString(118));
    InstallFolder = log.installFolder(DefaultInstallFolder());
}

void RunRemovalSteps(const UninstallLog& log, RemovalProgress* progress, RemovalResult& result) {
    const RemovalGuard guard = MakeRemovalGuard(log);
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
    const QString group = GroupFolder(RemovalGroupName);
    if (!group.isEmpty())
        guard.addRoot(group, true);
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
    const QString desktop = sys::DesktopFolder();
    if (desktop.isEmpty() || name.isEmpty() || name.contains(u'/'))
        return;
    const QFileInfo launcher(desktop + name + QStringLiteral(".desktop"));
    if (!launcher.isSymLink() && launcher.isFile())
        QFile::remove(launcher.filePath());
}

int DdeDeleteGroup(const QString& groupName) {
    const QString folder = GroupFolder(groupName);
    const QFileInfo info(folder);
    if (!folder.isEmpty() && !info.exists() && !info.isSymLink())
        return 1; // no such group: nothing to remove
    bool removed = false;
    if (!folder.isEmpty() && !info.isSymLink() && info.isDir()) {
        const QDir dir(folder);
        const QStringList entries =
            dir.entryList({QStringLiteral("*.desktop"), QStringLiteral("*.directory")}, QDir::Files | QDir::Hidden);
        for (const QString& entry : entries) {
            const QFileInfo item(dir.filePath(entry));
            if (!item.isSymLink())
                QFile::remove(item.filePath());
        }
        removed = QDir().rmdir(folder);
    }
    if (!removed)
        ui::MessageBox(nullptr, UninstallString(150), UninstallString(149), ui::MB_OK);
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
