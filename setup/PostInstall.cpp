/*
 * Finishes an installation after the copy run. It records the target in the product's settings
 * file in the Windows folder and self-registers the engine libraries when a converter program is
 * on the medium. It then writes per-program settings files, builds the menu group and the optional
 * desktop launchers, and writes the remaining uninstall log values. Each menu or launcher file
 * goes through writeText, which first logs every missing level of its folder through
 * makeMenuFolder. Every step reads the shared TargetFolder, GroupName and DisplayName.
 */
#include "setup/PostInstall.h"

#include "platform/profile/Profile.h"
#include "platform/system/System.h"
#include "platform/ui/Ui.h"
#include "setup/InstallEngine.h"
#include "setup/MediumPaths.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"
#include "setup/common/MenuEntries.h"
#include "setup/common/SelfRegister.h"
#include "setup/common/UninstallLog.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace setup {

using setup_common::DesktopEntryValue;
using setup_common::DesktopShortcutPath;
using setup_common::GroupDirectoryFile;
using setup_common::GroupEntryFileName;
using setup_common::GroupEntryFolder;
using setup_common::GroupMenuFile;

namespace {

// This is the medium's program folder however it is spelled, with a closing slash. onMedium asks
// whether a program is there, not whether it was installed.
QString exeFolder() {
    return WithSlash(PathNoCase(MediumFolder, QString::fromLatin1(ExeFolderName)));
}

bool onMedium(const QString& file) {
    return QFileInfo(exeFolder() + file).isFile();
}

// Makes `folder` with every missing level, recording each level it makes in the log's "MenueOrdner", so that
// the uninstaller removes the folders the menu entries needed and no other.
bool makeMenuFolder(const QString& folder) {
    QStringList missing;
    // Walks up from `folder` until a level exists, collecting the missing ones outermost first;
    // the break stops at a root, whose parent path is itself. Example: "/a/b/c" with only "/a"
    // present gives "/a/b" then "/a/b/c".
    for (QString level = QDir::cleanPath(folder); !level.isEmpty() && !QFileInfo::exists(level);
         level = QFileInfo(level).path()) {
        missing.prepend(level);
        if (level == QFileInfo(level).path())
            break;
    }
    // Logged before they are made: a run stopped right after making one leaves no folder the log does not know.
    const QString log = UninstallLogPath();
    for (const QString& level : missing) {
        // The count is read again for each level, so each level gets the next free number after
        // what the log already holds.
        const int number = uninstall_log::EntryCount(log, uninstall_log::MenuFolderSection) + 1;
        uninstall_log::WriteEntry(log, uninstall_log::MenuFolderSection, number, level);
    }
    return QDir().mkpath(folder);
}

bool writeText(const QString& path, const QString& text, bool executable) {
    // The levels of the containing folder are logged before the file is written, so the
    // uninstaller knows of them even when the write fails.
    makeMenuFolder(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    // QSaveFile replaces `path` only on commit, so a short write leaves no partial entry behind
    // and gives false.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    if (executable)
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

// The program's icon as installed, for every entry; empty when the installation brings none.
QString programIcon() {
    return FindNoCase(TargetFolder, QStringLiteral("Korvalisto.png"));
}

QString desktopEntry(const QString& name, const QString& comment, const QString& exec, const QString& workFolder) {
    // Comment, Path and Icon are left out when empty, and every value passes through
    // DesktopEntryValue.
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += QStringLiteral("Name=") + DesktopEntryValue(name) + u'\n';
    if (!comment.isEmpty())
        text += QStringLiteral("Comment=") + DesktopEntryValue(comment) + u'\n';
    text += QStringLiteral("Exec=") + DesktopEntryValue(exec) + u'\n';
    if (!workFolder.isEmpty())
        text += QStringLiteral("Path=") + DesktopEntryValue(workFolder) + u'\n';
    if (const QString icon = programIcon(); !icon.isEmpty())
        text += QStringLiteral("Icon=") + DesktopEntryValue(icon) + u'\n';
    text += QStringLiteral("Terminal=false\nCategories=Office;\n");
    return text;
}

} // namespace

QList<CompanionEntry> CompanionList() {
    const QString zemrat = PlatformProgramName(LoadSetupString(138));
    const QString zemrat2 = PlatformProgramName(LoadSetupString(139));
    // Both companions share the caption, launcher name and description strings and have every flag
    // set. Only the first is skipped, for the product id "ZEMRAT", compared without regard to
    // case.
    return {{zemrat, 140, 140, 200, true, true, true, QStringLiteral("ZEMRAT")},
            {zemrat2, 140, 140, 200, true, true, true, QString()}};
}

QString DesktopExec(const QString& program, const QStringList& arguments) {
    QStringList parts;
    for (const QString& argument : QStringList{program} + arguments) {
        QString quoted = argument;
        // Backslashes are doubled first, so the backslashes added for quotes, backquotes and
        // dollars are not doubled again. Percent signs are doubled so they are not read as field
        // codes. Example: a"b$ becomes "a\"b\$".
        quoted.replace(u'\\', QStringLiteral("\\\\"));
        quoted.replace(u'"', QStringLiteral("\\\""));
        quoted.replace(u'`', QStringLiteral("\\`"));
        quoted.replace(u'$', QStringLiteral("\\$"));
        quoted.replace(u'%', QStringLiteral("%%"));
        parts << u'"' + quoted + u'"';
    }
    return parts.join(u' ');
}

int RegisterJetDlls(const QString& folder) {
    int mask = 0;
    const QStringList libraries = setup_common::EngineLibraries();
    // Bit i of the mask stands for library i of EngineLibraries: with libraries 0 and 2 failing,
    // the mask is 5. A library not found in `folder` leaves its bit clear.
    for (int i = 0; i < libraries.size(); ++i) {
        const QString path = FindNoCase(folder, libraries[i]);
        if (path.isEmpty())
            continue;
        if (setup_common::SelfRegisterDll(path) != setup_common::Registered)
            mask |= 1 << i;
    }
    return mask;
}

void WriteProgramSettingsIni(const QString& program) {
    if (!onMedium(program))
        return;
    const QString system = FindNoCase(TargetFolder, QStringLiteral("QVTSYS"));
    if (system.isEmpty() || !QFileInfo(system).isDir())
        return;
    const qsizetype dot = program.lastIndexOf(u'.');
    // The settings file takes the program's name up to its last dot: both "conv.exe" and "conv"
    // give "conv.ini".
    const QString file = WithSlash(system) + (dot < 0 ? program : program.left(dot)) + QStringLiteral(".ini");
    // The help video path is the target folder only when SETUP.INI's VideoHilfe/INI is 1;
    // otherwise the key is written empty.
    const bool video =
        SetupIniValue(QStringLiteral("VideoHilfe"), QStringLiteral("INI"), QStringLiteral("0")).toInt() == 1;
    profile::WritePrivateProfileString(QStringLiteral("VideoHilfe"), QStringLiteral("Path"),
                                       video ? TargetFolder : QString(), file);
    profile::WritePrivateProfileString(QStringLiteral("ANFANG"), QStringLiteral("ANZEIGEN"), QStringLiteral("1"), file);
    profile::WritePrivateProfileString(QStringLiteral("Path"), QStringLiteral("LIB"), TargetFolder, file);
    profile::WritePrivateProfileString(QStringLiteral("Datum"), QStringLiteral("Setup"),
                                       QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), file);
}

bool CreateProgramGroup() {
    const QString folder = GroupEntryFolder(GroupName);
    if (!makeMenuFolder(folder))
        return false;
    struct Item {
        QString file;
        QString name;
        QString exec;
        QString work;
    };
    QList<Item> items;
    const QString program = ProgramFileName(ProductId);
    if (onMedium(program))
        items.append({program, DisplayName, DesktopExec(TargetFolder + program), TargetFolder});
    for (const CompanionEntry& entry : CompanionList()) {
        if (entry.groupItem && onMedium(entry.file) && entry.skippedFor.compare(ProductId, Qt::CaseInsensitive) != 0)
            items.append(
                {entry.file, LoadSetupString(entry.captionId), DesktopExec(TargetFolder + entry.file), TargetFolder});
    }
    const QString uninstaller = ProgramFileName(UninstallerStem);
    if (onMedium(uninstaller))
        items.append(
            {uninstaller, LoadSetupString(157), DesktopExec(sys::WindowsFolder() + uninstaller), sys::WindowsFolder()});
    // The help opens in the program's own help window: no desktop opens compiled help files.
    const QString help = FindNoCase(TargetFolder, QStringLiteral("Korvalisto.chm"));
    // The help entry needs both the help file in the target and the main program on the medium,
    // because it starts that program with "--hilfe".
    if (!help.isEmpty() && onMedium(program))
        items.append({QStringLiteral("Hilfe"), FormatString(407, {DisplayName}),
                      DesktopExec(TargetFolder + program, {QStringLiteral("--hilfe")}), TargetFolder});

    bool ok = true;
    QStringList files;
    for (const Item& item : items) {
        const QString file = GroupEntryFileName(item.file);
        // writeText is evaluated before `&& ok`, so one failed entry does not stop the others from
        // being written; `ok` only records that one failed.
        ok = writeText(folder + file, desktopEntry(item.name, QString(), item.exec, item.work), true) && ok;
        files << file;
    }
    ok = writeText(GroupDirectoryFile(GroupName), setup_common::GroupDirectoryText(GroupName), false) && ok;
    // The menu file names every entry the setup made: the uninstaller removes those and no others.
    ok = writeText(GroupMenuFile(GroupName), setup_common::GroupMenuText(GroupName, files), false) && ok;
    return ok;
}

bool CreateDesktopShortcut(const QString& folder, const QString& program, const QString& description,
                           const QString& name) {
    const QString desktop = sys::DesktopFolder();
    if (!QFileInfo(desktop).isDir())
        return false;
    const QString work = WithSlash(folder);
    return writeText(DesktopShortcutPath(name), desktopEntry(name, description, DesktopExec(work + program), work),
                     true);
}

void PostInstall(QWidget* owner) {
    profile::WritePrivateProfileString(QStringLiteral("Path"), QStringLiteral("SETUP"), TargetFolder,
                                       sys::WindowsFolder() + ProductIniName);

    // Registration runs once for each converter program found on the medium, with the target as
    // the current folder.
    for (const int converter : {138, 139}) {
        if (!onMedium(PlatformProgramName(LoadSetupString(converter))))
            continue;
        QDir::setCurrent(TargetFolder);
        int mask = RegisterJetDlls(TargetFolder);
        // A second pass retries the libraries once. Only what still fails then falls to the
        // regdao.sh script in the target. When the script is missing or cannot start, a message
        // shows the failure mask.
        if (mask != 0)
            mask = RegisterJetDlls(TargetFolder);
        if (mask != 0) {
            const QString script = TargetFolder + QStringLiteral("regdao.sh");
            if (!QFileInfo(script).isFile() ||
                !QProcess::startDetached(QStringLiteral("/bin/sh"), {script}, TargetFolder))
                ui::MessageBox(owner, FormatString(229, {TargetFolder}),
                               LoadSetupString(216) + u':' + QString::number(mask), ui::MB_OK);
        }
    }

    // The main program's settings file is always tried; a companion's settings file is tried only
    // when its settingsFile flag is set.
    WriteProgramSettingsIni(ProgramFileName(ProductId));
    for (const CompanionEntry& entry : CompanionList()) {
        if (entry.settingsFile)
            WriteProgramSettingsIni(entry.file);
    }

    // The group is built before DisplayName may be replaced below, so its entries keep the earlier
    // name, while the launcher takes SETUP.INI's Version/Desktop name.
    CreateProgramGroup();

    if (DesktopShortcuts) {
        const QString description = LoadSetupString(SloganId);
        const QString desktopName = SetupIniValue(QStringLiteral("Version"), QStringLiteral("Desktop"));
        if (!desktopName.isEmpty())
            DisplayName = desktopName;
        CreateDesktopShortcut(TargetFolder, ProgramFileName(ProductId), description, DisplayName);
        for (const CompanionEntry& entry : CompanionList()) {
            if (entry.shortcut && onMedium(entry.file) && entry.skippedFor.compare(ProductId, Qt::CaseInsensitive) != 0)
                CreateDesktopShortcut(TargetFolder, entry.file, LoadSetupString(entry.descriptionId),
                                      LoadSetupString(entry.shortcutNameId));
        }
    }

    // The log is written last: the uninstaller keeps every logged file that is newer than the log, taking it
    // for the dealer's work, so nothing the setup writes may come after it.
    const QString log = UninstallLogPath();
    uninstall_log::SetValue(log, QStringLiteral("Anzahl"), QStringLiteral("Files"), QStringLiteral("0"));
    uninstall_log::SetValue(log, QStringLiteral("Path"), QStringLiteral("Execute"), TargetFolder);
    uninstall_log::SetValue(log, QStringLiteral("Gruppe"), QStringLiteral("Name"), GroupName);
}

} // namespace setup
