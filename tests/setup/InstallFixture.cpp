/*
 * Helpers for the install tests. InstallFolders points the environment variables that the setup
 * and the program read into one temporary folder, and puts the old values back when it is
 * destroyed. CopyMedium copies a medium, and FreshMedium rekeys such a copy's databases with
 * random passwords and rewrites its key files. InstallFromMedium runs the wizard's steps in order
 * and returns the messages shown, restoring the current directory. The listing helpers return
 * sorted absolute paths so the files of an installation can be compared with its uninstall log.
 */
#include "tests/setup/InstallFixture.h"

#include "setup/InstallEngine.h"
#include "setup/PostInstall.h"
#include "setup/SetupStartUp.h"
#include "setup/SetupState.h"
#include "setup/common/UninstallLog.h"
#include "tests/support/UiScript.h"

#include "platform/dao/CDaoException.h"
#include "store/Passwords.h"
#include "store/StoreTable.h"
#include "tests/support/Waits.h"

#include <QDir>
#include <QDirIterator>

#include <QProcess>
#include <map>

namespace {

// The destructor walks this array by index against m_saved, so the two must stay in the same
// order.
const char* const kVariables[] = {"HOME", "KORVALISTO_WINDOWS_DIR", "XDG_DESKTOP_DIR", "XDG_DATA_HOME",
                                  "XDG_CONFIG_HOME"};

} // namespace

InstallFolders::InstallFolders() {
    for (const char* name : kVariables)
        m_saved << (qEnvironmentVariableIsSet(name) ? QString::fromLocal8Bit(qgetenv(name)) : QStringLiteral("\x01"));
    // The folders are created before the variables point at them, so programs started under this
    // object find them in place.
    for (const QString& folder : {home(), windows(), desktop(), dataHome(), configHome()})
        QDir().mkpath(folder);
    qputenv("HOME", QFile::encodeName(home()));
    qputenv("KORVALISTO_WINDOWS_DIR", QFile::encodeName(windows()));
    qputenv("XDG_DESKTOP_DIR", QFile::encodeName(desktop()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
}

InstallFolders::~InstallFolders() {
    for (size_t i = 0; i < std::size(kVariables); ++i) {
        // A marker means the variable was unset before and is removed again; any other entry is
        // the previous value and is restored.
        if (m_saved[qsizetype(i)] == QStringLiteral("\x01"))
            qunsetenv(kVariables[i]);
        else
            qputenv(kVariables[i], QFile::encodeName(m_saved[qsizetype(i)]));
    }
}

QString BuiltMedium() {
    // KORVALISTO_MEDIUM_DIR is a string macro given at build time; literal concatenation appends
    // the "/".
    return QStringLiteral(KORVALISTO_MEDIUM_DIR "/");
}

QString CopyMedium(const QString& from, const QString& to) {
    QDir().mkpath(to);
    // Appending "." to `from` makes cp -a copy the folder's contents, hidden entries included,
    // into `to` instead of making a subfolder, so `from` must end with "/". The exit status is not
    // looked at.
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from + QStringLiteral("."), to});
    // The result always ends with "/", so callers can append file names directly.
    return to.endsWith(u'/') ? to : to + u'/';
}

QString FreshMedium(const QString& from, const QString& to) {
    const QString medium = CopyMedium(from, to);
    const QString programKey = medium + QStringLiteral("exe/Korvalisto.key");
    const QString dataKey = medium + QStringLiteral("exe/DATA/Korvalisto_Daten.key");
    const QList<store::PasswordRole> dataRoles = store::DataFolderRoles();
    // Both key files are loaded first because the store's current password for each role is needed
    // to open the databases that are rekeyed below.
    if (!store::LoadKeyFile(programKey, store::ProgramFolderRoles()) || !store::LoadKeyFile(dataKey, dataRoles))
        qFatal("The medium's key files cannot be read");
    // The password is changed on the file with the role's old password before the store takes the
    // new one; in the reverse order the file could not be opened.
    const auto rekey = [](const QString& path, store::PasswordRole role, const QString& fresh) {
        StoreTable::setPassword(path, store::Password(role), fresh);
        store::SetPassword(role, fresh);
    };
    // Every database of the data folder opens with exactly one of the data folder's passwords.
    std::map<store::PasswordRole, QString> fresh;
    // One new password is drawn per role before the loop, so every database of the same role ends
    // up with the same password.
    for (const store::PasswordRole role : dataRoles)
        fresh[role] = store::RandomPassword();
    for (const QFileInfo& file : QDir(medium + QStringLiteral("exe/DATA")).entryInfoList({QStringLiteral("*.mdb")})) {
        for (const store::PasswordRole role : dataRoles) {
            // The data roles are tried in turn. A CDaoException means that role's password did not
            // open the file, and break stops at the first that does. A database that no role opens
            // keeps its password.
            try {
                StoreTable::setPassword(file.filePath(), store::Password(role), fresh[role]);
                break;
            } catch (const CDaoException&) {
            }
        }
    }
    // The store switches to the new passwords only after the loop, because the loop opens each
    // file with the old ones.
    for (const store::PasswordRole role : dataRoles)
        store::SetPassword(role, fresh[role]);
    rekey(medium + QStringLiteral("exe/Korvalisto.mdb"), store::PasswordRole::Catalogue, store::RandomPassword());
    // The program folder's key file keeps its other sections (the archive password).
    QFile key(programKey);
    if (!key.open(QIODevice::ReadOnly))
        qFatal("The medium's key file cannot be read");
    QString text = QString::fromUtf8(key.readAll());
    key.close();
    // Only the text from "Katalog=" up to the end of its line is replaced, so the rest of the key
    // file stays as it was.
    const qsizetype at = text.indexOf(QStringLiteral("Katalog="));
    const qsizetype end = text.indexOf(u'\n', at);
    text.replace(at, end - at, QStringLiteral("Katalog=") + store::Password(store::PasswordRole::Catalogue));
    if (!key.open(QIODevice::WriteOnly | QIODevice::Truncate) || key.write(text.toUtf8()) < 0)
        qFatal("The medium's key file cannot be written");
    key.close();
    // The data key file is written anew from the store's current data passwords and given the same
    // permissions as the program key file.
    QFile::remove(dataKey);
    if (!store::WriteKeyFile(dataKey, dataRoles))
        qFatal("The medium's data key file cannot be written");
    QFile::setPermissions(dataKey, QFile::permissions(programKey));
    return medium;
}

InstallOutcome InstallFromMedium(const QString& medium, const QString& target, const QString& group) {
    InstallOutcome outcome;
    UiScript script;
    const QString before = QDir::currentPath();
    // StartUp reads the medium through the current directory, so the directory is switched here
    // and set back before returning.
    QDir::setCurrent(medium);
    // The setup state lives for the whole process, so it is reset to keep an earlier install in
    // the same test from carrying over.
    setup::ResetSetupState();
    outcome.started = setup::StartUp(QDir::currentPath());
    if (outcome.started) {
        setup::UserName = QStringLiteral("Test");
        setup::CompanyName = QStringLiteral(" ");
        setup::TargetFolder = target;
        setup::GroupName = group.isEmpty() ? QStringLiteral("Ostrevan ® ") + setup::DisplayName : group;
        setup::CreateTargetFolders();
        outcome.copyResult = setup::CopyAllFiles(nullptr);
        // inst.ini and the post-install steps run only when the copy run returned 0. The log's
        // version entry is written whenever start-up accepted the medium.
        if (outcome.copyResult == 0) {
            outcome.instIni = setup::WriteInstIni();
            setup::PostInstall(nullptr);
        }
        uninstall_log::SetValue(setup::UninstallLogPath(), QStringLiteral("Update"), QStringLiteral("Version"),
                                setup::SetupTimeStamp);
    }
    // The shown messages are taken before the UiScript goes out of scope.
    outcome.messages = script.messages();
    QDir::setCurrent(before);
    return outcome;
}

bool StartInstalledProgram(QProcess& program, const QString& target, const QString& workFolder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(workFolder);
    program.start(target + QStringLiteral("Korvalisto_Mervale_Vela"), {});
    // Waits only for the start, not for the end; the caller owns the running process.
    return program.waitForStarted(testwait::kHangGuardMs);
}

QStringList FilesBelow(const QString& folder) {
    QStringList files;
    // Hidden and system files are listed too, so no leftover file escapes a comparison; sorting
    // makes the lists comparable.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

QStringList FoldersBelow(const QString& folder) {
    // cleanPath drops a closing "/", so the top folder has the same form as the folders found
    // below it.
    QString top = QDir::cleanPath(folder);
    QStringList folders{top};
    QDirIterator it(top, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << it.next();
    folders.sort();
    return folders;
}
