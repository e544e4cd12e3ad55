#include "setup/InstallEngine.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/profile/Profile.h"
#include "platform/system/KeyFile.h"
#include "platform/system/OwnerOnly.h"
#include "platform/system/SafeFile.h"
#include "platform/system/System.h"
#include "platform/ui/Ui.h"
#include "setup/MediumPaths.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"
#include "setup/SzddDecoder.h"
#include "setup/ZipExtract.h"
#include "setup/common/MenuEntries.h"
#include "setup/common/ProgressField.h"
#include "setup/common/UninstallLog.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>

namespace setup {
namespace {

// The outcome of the picture archive of the last run, for the copy page's report.
ZipResult& lastArchive() {
    static ZipResult result;
    return result;
}

void advanceProgress() {
    PaintProgressBar(CopyProgressField, int(ProgressPos));
    ProgressPos += ProgressStep;
}

QString withoutSlash(QString path) {
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// A folder of the target that a name of the medium stands for, found without regard to case.
QString targetFolderNoCase(const QString& name) {
    return WithSlash(PathNoCase(TargetFolder, name));
}

// The passwords of a key file, by their keys in section "Kennwoerter"; the data folder's four only.
using KeyValues = QMap<QString, QString>;

KeyValues dataKeyValues(const QString& keyFile) {
    KeyValues values;
    keyfile::Entries read;
    if (!QFileInfo(keyFile).isFile() || !keyfile::Read(keyFile, read))
        return values;
    for (const auto& entry : keyfile::DataValues(read))
        values.insert(entry.first, entry.second);
    return values;
}

// The target's data folder as the copy run finds it: the medium's passwords of the data folder's files and,
// when the folder keeps a key file of its own (an earlier installation's), that folder's passwords.
struct DataFolderCopy {
    QString folder; // TargetFolder plus the data folder's name, with closing "/"
    KeyValues medium;
    KeyValues kept; // empty: the medium's key file is the folder's
};

DataFolderCopy& dataCopy() {
    static DataFolderCopy state;
    return state;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the file at `destination` holds what the medium's `source` expands to.
bool sameAsMedium(const QString& source, const QString& destination) {
    if (QFileInfo(destination).isSymLink() || !QFileInfo(destination).isFile())
        return false;
    QByteArray expanded;
    QBuffer buffer(&expanded);
    return buffer.open(QIODevice::WriteOnly) && ExpandFile(source, buffer) && expanded == fileBytes(destination);
}

// Finds out what the data folder of the target keeps before anything is copied into it. A data folder of an
// installation made before the data folder had a key file of its own gets one written from the passwords
// that the program folder's key file of that installation still holds.
void prepareDataFolder(const QString& exeFolder) {
    DataFolderCopy& state = dataCopy();
    state = DataFolderCopy();
    const QString mediumData = FindNoCase(exeFolder, QString::fromLatin1(TemplateDataFolder));
    if (mediumData.isEmpty())
        return;
    state.folder = WithSlash(TargetFolder) + QFileInfo(mediumData).fileName() + u'/';
    // An earlier installation's data folder that others could read becomes its owner's alone.
    if (QFileInfo(state.folder).isDir() && !QFileInfo(state.folder).isSymLink())
        sys::MakeOwnerOnly(state.folder);
    const QString mediumKey = WithSlash(mediumData) + QLatin1String(DataKeyFileName);
    state.medium = dataKeyValues(mediumKey);
    const QString folderKey = state.folder + QLatin1String(DataKeyFileName);
    if (!QFileInfo::exists(folderKey)) {
        const KeyValues older = dataKeyValues(WithSlash(TargetFolder) + QLatin1String(KeyFileName));
        if (older.isEmpty() || !QFileInfo(state.folder).isDir())
            return;
        keyfile::Entries entries;
        for (const char* key : keyfile::DataKeys)
            entries.append({QLatin1String(key), older.value(QLatin1String(key))});
        if (!keyfile::Write(folderKey, entries))
            return;
    }
    const KeyValues folder = dataKeyValues(folderKey);
    if (!folder.isEmpty() && folder != state.medium)
        state.kept = folder;
}

bool inTargetDataFolder(const QString& destination) {
    const QString& folder = dataCopy().folder;
    return !folder.isEmpty() && destination.startsWith(folder) && !destination.mid(folder.size()).contains(u'/');
}

// Gives a database file that the medium keyed with the medium's password of its role the data folder's
// password of that role. A file that opens with none of the medium's passwords is left as it is.
bool rekeyForDataFolder(const QString& path) {
    const DataFolderCopy& state = dataCopy();
    for (auto it = state.medium.cbegin(); it != state.medium.cend(); ++it) {
        CDaoDatabase database;
        try {
            database.Open(path, true, false, QStringLiteral(";pwd=") + it.value());
        } catch (const CDaoException&) {
            continue;
        }
        try {
            database.SetPassword(it.value(), state.kept.value(it.key()));
            database.Close();
            return true;
        } catch (const CDaoException&) {
            return false;
        }
    }
    return true;
}

// One file of the medium's data folder: a file of the target's data folder that differs from the medium's
// holds the dealer's work and stays as it is (logged as kept, not as installed); the others are written and,
// when the folder keeps a key file of its own, keyed with it.
int copyDataFile(const QString& source, const QString& destination) {
    const QFileInfo existing(destination);
    if ((existing.exists() || existing.isSymLink()) && !sameAsMedium(source, destination)) {
        ++KeptCounter;
        uninstall_log::WriteEntry(UninstallLogPath(), uninstall_log::KeptSection, KeptCounter, destination);
        return 0;
    }
    const DataFolderCopy& state = dataCopy();
    if (state.kept.isEmpty() || !destination.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        return CopyFileLogged(source, destination, 1);
    const QString work = destination + QStringLiteral(".neu");
    if (CopyFileLogged(source, work, 0) == -1 || !rekeyForDataFolder(work) || !QFile::rename(work, destination)) {
        QFile::remove(work);
        LastCopyFailure = destination;
        return -1;
    }
    LogFile(destination);
    return 0;
}

} // namespace

const ZipResult& LastArchiveResult() {
    return lastArchive();
}

void LogFolder(const QString& path) {
    ++DirCounter;
    uninstall_log::WriteEntry(UninstallLogPath(), uninstall_log::DirSection, DirCounter, withoutSlash(path));
}

void LogFile(const QString& path) {
    ++FileCounter;
    uninstall_log::WriteEntry(UninstallLogPath(), uninstall_log::FileSection, FileCounter, path);
    uninstall_log::WriteContent(UninstallLogPath(), FileCounter, path);
}

bool MakeFolderLogged(const QString& path) {
    const QString folder = withoutSlash(path);
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    // A file or a link in the folder's place: nothing is made there, so nothing is logged.
    if (info.exists() || info.isSymLink())
        return false;
    // The data folder holds the dealer's work: its owner's alone, as every folder the register makes of it.
    const bool data = !dataCopy().folder.isEmpty() && WithSlash(folder).startsWith(dataCopy().folder);
    // Logged before it is made: a run stopped right after making it leaves no folder the log does not know.
    LogFolder(folder);
    return data ? sys::CreateOwnerOnlyFolder(folder) : QDir().mkdir(folder);
}

namespace {

// The installation folder the log names, with closing "/"; empty when there is none.
QString loggedFolder(const UninstallLog& log) {
    return log.exists() ? log.installFolder(QString()) : QString();
}

// The levels of the proposed installation folder below the home folder, each without closing "/".
QStringList ownLevels() {
    const QString home = WithSlash(QDir::cleanPath(QDir::homePath()));
    const QString proposed = QDir::cleanPath(ProposedTargetFolder());
    QStringList levels;
    if (!proposed.startsWith(home) || home == QStringLiteral("/"))
        return levels;
    for (qsizetype i = home.size(); i < proposed.size(); ++i) {
        if (proposed.at(i) == u'/')
            levels << proposed.left(i);
    }
    levels << proposed;
    return levels;
}

bool sameFolder(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() && QDir::cleanPath(a) == QDir::cleanPath(b);
}

// How the installation in another folder that `log` names can be dealt with: by the uninstaller's menu
// entry, which its post-install steps made (under the group it logged, or the one the setup proposes when a
// run stopped before logging it), or by the uninstaller in the Windows folder.
void findRemedies(const UninstallLog& log, InstallationCheck& check) {
    const QString uninstaller = ProgramFileName(UninstallerStem);
    const QString proposed = SetupIniValue(QStringLiteral("Version"), QStringLiteral("Gruppe"));
    for (const QString& group :
         {log.groupName(QString()), proposed.isEmpty() ? LoadSetupString(168) + DisplayName : proposed}) {
        if (setup_common::GroupShowsEntry(group, uninstaller))
            check.uninstallMenuEntry = true;
    }
    const QString installed = sys::WindowsFolder() + uninstaller;
    if (QFileInfo(installed).isFile() && QFileInfo(installed).isExecutable())
        check.uninstaller = installed;
}

} // namespace

InstallationCheck CheckInstallationAt(const QString& folder) {
    const QString target = WithSlash(folder);
    const UninstallLog log(UninstallLogPath());
    const QString logged = loggedFolder(log);
    const bool ours = sameFolder(logged, target);
    // Another folder's installation keeps its log only while no other installation takes it over.
    if (!logged.isEmpty() && !ours && log.holdsInstalledFiles()) {
        InstallationCheck elsewhere;
        elsewhere.kind = InstallationCheck::Elsewhere;
        elsewhere.otherFolder = logged;
        findRemedies(log, elsewhere);
        return elsewhere;
    }
    // The program and inst.ini: a whole installation, unless the log shows that its post-install steps never
    // ran (a setup ended between the copy and the menu); a folder without inst.ini holds a stopped copy run.
    const bool whole = QFileInfo::exists(target + ProgramFileName(ProductId)) &&
                       QFileInfo::exists(target + QStringLiteral("inst.ini"));
    InstallationCheck check;
    if (whole && !(ours && !log.postInstallDone())) {
        check.kind = InstallationCheck::Installed;
        check.logged = ours;
        if (ours) {
            findRemedies(log, check);
            // Without the menu entry and the installed uninstaller, the medium's own uninstaller removes it:
            // it reads the same log.
            const QString onMedium =
                FindNoCase(MediumFolder, QString::fromLatin1(ExeFolderName) + u'/' + ProgramFileName(UninstallerStem));
            if (!check.uninstallMenuEntry && check.uninstaller.isEmpty() && QFileInfo(onMedium).isExecutable())
                check.uninstaller = onMedium;
        }
    }
    return check;
}

void CreateTargetFolders() {
    KeptCounter = 0;
    TargetFolder = WithSlash(TargetFolder);
    const QString logPath = UninstallLogPath();
    const UninstallLog log(logPath);
    const bool ours = sameFolder(loggedFolder(log), TargetFolder);
    // A run into the folder of an installation that is still (partly) in place, such as one that stopped
    // halfway, goes on with its log. Once that installation has been removed, its entries of what went are
    // stale: the log starts anew, with what the removal left (the data folder, its key file).
    if (ours && log.holdsInstalledFiles()) {
        DirCounter = uninstall_log::EntryCount(logPath, uninstall_log::DirSection);
        FileCounter = uninstall_log::EntryCount(logPath, uninstall_log::FileSection);
        // This run decides anew what it keeps, and its post-install steps are still to come.
        uninstall_log::SetValue(logPath, QString::fromLatin1(uninstall_log::KeptSection),
                                QString::fromLatin1(uninstall_log::CountKey), QStringLiteral("0"));
        uninstall_log::SetValue(logPath, QStringLiteral("Anzahl"), QStringLiteral("Files"), QString());
    } else {
        // An earlier installation's entries in another folder (its menu folders, the files it kept) are none
        // of this one's.
        if (ours)
            uninstall_log::StartAnewAfterRemoval(logPath);
        else
            uninstall_log::StartAnew(logPath);
        DirCounter = uninstall_log::EntryCount(logPath, uninstall_log::DirSection);
        FileCounter = uninstall_log::EntryCount(logPath, uninstall_log::FileSection);
    }
    // Recorded before anything is copied, so that the uninstaller can take away a copy that stopped halfway.
    uninstall_log::SetValue(UninstallLogPath(), QStringLiteral("Path"), QStringLiteral("Execute"), TargetFolder);
    // The levels of the folder the setup proposes ("~/QVT" and the program's folder in it) are the setup's own:
    // one that is there already was made by an earlier installation and stayed for the data folder it holds,
    // while the log may have been taken over by an installation elsewhere since. It is logged as this
    // installation's again, so that the uninstaller removes it once it is empty and names it while it stays.
    const QStringList own = ownLevels();
    const QStringList logged = uninstall_log::Entries(logPath, uninstall_log::DirSection);
    const auto makeLevel = [&](const QString& level) {
        const QFileInfo info(level);
        if (info.isDir() && !info.isSymLink() && own.contains(level) && !logged.contains(level))
            LogFolder(level);
        else
            MakeFolderLogged(level);
    };
    const QString work = withoutSlash(TargetFolder);
    for (qsizetype i = 1; i < work.size(); ++i) {
        if (work.at(i) == u'/')
            makeLevel(work.left(i));
    }
    makeLevel(work);
}

QString ProposedTargetFolder() {
    QString folder = SetupIniValue(QStringLiteral("Version"), QStringLiteral("Path"));
    if (folder.isEmpty()) {
        folder = LoadSetupString(188) + ProductId;
        if (folder.startsWith(QStringLiteral("~/")))
            folder = WithSlash(QDir::homePath()) + folder.mid(2);
    }
    return folder.left(255);
}

int CountFilesInTree(const QString& folder) {
    int count = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(u'.'))
            continue;
        if (entry.isDir())
            count += entry.isSymLink() ? 0 : CountFilesInTree(entry.filePath());
        else if (entry.exists())
            ++count;
    }
    return count;
}

bool ConfirmOverwrite(QWidget* owner, const QString& destination, const QString& name) {
    if ((name == QLatin1String("Users.db") || name == QLatin1String("Users.mdb")) && QFileInfo::exists(destination))
        return ui::MessageBox(owner, FormatString(233, {name}), LoadSetupString(160),
                              ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES;
    return true;
}

int CopyFileLogged(const QString& source, const QString& destination, int mode) {
    // A link in the file's place is replaced, never written through.
    if (QFileInfo(destination).isSymLink())
        QFile::remove(destination);
    QString error;
    // A key file and the files of the data folder are the installing user's alone from their creation on,
    // however readable the medium's copy is, and are on the disk whole before they take their name.
    if (destination.endsWith(QLatin1String(".key"), Qt::CaseInsensitive) || inTargetDataFolder(destination)) {
        QByteArray expanded;
        QBuffer buffer(&expanded);
        if (!buffer.open(QIODevice::WriteOnly) || !ExpandFile(source, buffer, &error) ||
            !sys::WriteFileSafely(destination, expanded, sys::SafeFile::OwnerOnly)) {
            LastCopyFailure = destination;
            return -1;
        }
    } else {
        QSaveFile out(destination);
        if (!out.open(QIODevice::WriteOnly) || !ExpandFile(source, out, &error) || !out.commit()) {
            out.cancelWriting();
            LastCopyFailure = destination;
            return -1;
        }
        // The medium may be read-only; the installed files must stay writable for their owner (the databases).
        QFile::setPermissions(destination, QFile::permissions(source) | QFileDevice::ReadOwner |
                                               QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                               QFileDevice::WriteUser);
    }
    if (mode == 1)
        LogFile(destination);
    return 0;
}

int CopyFolderTree(CopyView* view, const QString& label, const QString& source, const QString& destination, int mode) {
    Q_UNUSED(label);
    const QString sourceFolder = WithSlash(PathNoCase(MediumFolder, source));
    const QFileInfoList entries =
        QDir(sourceFolder)
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name | QDir::DirsLast);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (entry.isDir()) {
            if (name.startsWith(u'.') || entry.isSymLink())
                continue;
            const QString made = destination + name;
            if (!MakeFolderLogged(made) && mode == 1) {
                LastCopyFailure = made;
                return -1;
            }
            if (view)
                view->showFile(name);
            if (CopyFolderTree(view, label, WithSlash(source) + name, WithSlash(made), mode) == -1)
                return -1;
            continue;
        }
        if (name.size() < 3)
            continue;
        if (inTargetDataFolder(destination + name)) {
            if (view)
                view->showFile(name);
            if (copyDataFile(sourceFolder + name, destination + name) == -1)
                return -1;
            advanceProgress();
            continue;
        }
        if (ConfirmOverwrite(view ? view->owner() : nullptr, destination + name, name)) {
            if (view)
                view->showFile(name);
            if (CopyFileLogged(sourceFolder + name, destination + name, mode) == -1)
                return -1;
        }
        advanceProgress();
    }
    return 0;
}

int CopyAllFiles(CopyView* view) {
    LastCopyFailure.clear();
    lastArchive() = ZipResult();
    // The wait cursor while the run lasts (a run without a window system, as in tests, shows none).
    const bool cursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString exeFolder = PathNoCase(MediumFolder, QString::fromLatin1(ExeFolderName));
    const QString pictures = FindNoCase(MediumFolder, QString::fromLatin1(PictureFolderName));
    const QString data = FindNoCase(MediumFolder, QString::fromLatin1(DataTreeName));
    bool ok = false;
    TotalFiles = SetupIniValue(QStringLiteral("EXE"), QStringLiteral("Anz"), QStringLiteral("-1")).toInt(&ok);
    if (!ok || TotalFiles == -1) {
        TotalFiles = CountFilesInTree(exeFolder);
        if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
            TotalFiles += CountFilesInTree(pictures);
    }
    ProgressPos = 3.0;
    CopyProgressField = view ? view->progressField() : nullptr;
    const int width = CopyProgressField ? CopyProgressField->contentsRect().width() : 0;
    ProgressStep = TotalFiles > 0 ? double(width - 2) / TotalFiles : 0.0;

    const auto finish = [&](int result) {
        PaintProgressBar(CopyProgressField, -1);
        if (cursor)
            QApplication::restoreOverrideCursor();
        return result;
    };

    // The uninstaller goes into the Windows folder, unlogged: it stays there when it has removed the rest.
    const QString windows = sys::WindowsFolder();
    QDir().mkpath(windows);
    const QString uninstaller = ProgramFileName(UninstallerStem);
    if (CopyFileLogged(WithSlash(exeFolder) + uninstaller, windows + uninstaller, 0) == -1) {
        QFile::remove(windows + uninstaller);
        if (CopyFileLogged(WithSlash(exeFolder) + uninstaller, windows + uninstaller, 0) == -1)
            return finish(-1);
    }

    prepareDataFolder(exeFolder);
    if (CopyFolderTree(view, QStringLiteral("EXE"), QString::fromLatin1(ExeFolderName), TargetFolder, 1) == -1)
        return finish(-1);

    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) {
        const QString folder = targetFolderNoCase(QString::fromLatin1(TargetPictureFolder));
        if (!MakeFolderLogged(folder) ||
            CopyFolderTree(view, QStringLiteral("BILDER"), QString::fromLatin1(PictureFolderName), folder, 1) == -1)
            return finish(-1);
    }
    if (!data.isEmpty() && QFileInfo(data).isDir()) {
        const QString folder = targetFolderNoCase(QString::fromLatin1(DataTreeName));
        if (!MakeFolderLogged(folder) ||
            CopyFolderTree(view, QStringLiteral("DATENB"), QString::fromLatin1(DataTreeName), folder, 1) == -1)
            return finish(-1);
    }

    // An empty uninstaller in the Windows folder is replaced by the installed copy.
    const QFileInfo copied(windows + uninstaller);
    if (copied.exists() && copied.size() == 0) {
        QFile::remove(windows + uninstaller);
        CopyFileLogged(TargetFolder + uninstaller, windows + uninstaller, 0);
    }

    const QString archive = FindNoCase(MediumFolder, QString::fromLatin1(ArchivePath));
    if (!archive.isEmpty()) {
        const QString folder = targetFolderNoCase(QString::fromLatin1(TargetPictureFolder));
        if (!MakeFolderLogged(folder)) {
            LastCopyFailure = folder;
            return finish(-1);
        }
        lastArchive() =
            ExtractZipToFolder(archive, folder, ArchivePassword, UninstallLogPath(), FileCounter, DirCounter);
    }
    return finish(0);
}

bool WriteInstIni() {
    const QString file = WithSlash(TargetFolder) + QStringLiteral("inst.ini");
    const bool existed = QFileInfo::exists(file);
    const bool written =
        profile::WritePrivateProfileString(QStringLiteral("Path"), QStringLiteral("PRG"), TargetFolder, file) &&
        profile::WritePrivateProfileString(QStringLiteral("Daten"), QStringLiteral("Path"),
                                           WithSlash(TargetFolder) + QString::fromLatin1(TemplateDataFolder), file);
    // Logged like the copied files, so that the uninstaller can empty the installation folder.
    if (written && !existed)
        LogFile(file);
    return written;
}

} // namespace setup
