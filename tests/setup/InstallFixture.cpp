#include "tests/setup/InstallFixture.h"

#include "setup/InstallEngine.h"
#include "setup/PostInstall.h"
#include "setup/SetupStartUp.h"
#include "setup/SetupState.h"
#include "setup/common/UninstallLog.h"
#include "tests/support/UiScript.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>

namespace {

const char* const kVariables[] = {"HOME", "KORVALISTO_WINDOWS_DIR", "XDG_DESKTOP_DIR", "XDG_DATA_HOME",
                                  "XDG_CONFIG_HOME"};

} // namespace

InstallFolders::InstallFolders() {
    for (const char* name : kVariables)
        m_saved << (qEnvironmentVariableIsSet(name) ? QString::fromLocal8Bit(qgetenv(name)) : QStringLiteral("\x01"));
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
        if (m_saved[qsizetype(i)] == QStringLiteral("\x01"))
            qunsetenv(kVariables[i]);
        else
            qputenv(kVariables[i], QFile::encodeName(m_saved[qsizetype(i)]));
    }
}

QString BuiltMedium() {
    return QStringLiteral(KORVALISTO_MEDIUM_DIR "/");
}

QString CopyMedium(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from + QStringLiteral("."), to});
    return to.endsWith(u'/') ? to : to + u'/';
}

InstallOutcome InstallFromMedium(const QString& medium, const QString& target, const QString& group) {
    InstallOutcome outcome;
    UiScript script;
    const QString before = QDir::currentPath();
    QDir::setCurrent(medium);
    setup::ResetSetupState();
    outcome.started = setup::StartUp(QDir::currentPath());
    if (outcome.started) {
        setup::UserName = QStringLiteral("Test");
        setup::CompanyName = QStringLiteral(" ");
        setup::TargetFolder = target;
        setup::GroupName = group.isEmpty() ? QStringLiteral("Ostrevan ® ") + setup::DisplayName : group;
        setup::CreateTargetFolders();
        outcome.copyResult = setup::CopyAllFiles(nullptr);
        if (outcome.copyResult == 0) {
            outcome.instIni = setup::WriteInstIni();
            setup::PostInstall(nullptr);
        }
        uninstall_log::SetValue(setup::UninstallLogPath(), QStringLiteral("Update"), QStringLiteral("Version"),
                                setup::SetupTimeStamp);
    }
    outcome.messages = script.messages();
    QDir::setCurrent(before);
    return outcome;
}

bool StartInstalledProgram(QProcess& program, const QString& target, const QString& workFolder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(workFolder);
    program.start(target + QStringLiteral("Korvalisto_Mervale_Vela"), {});
    return program.waitForStarted();
}

QStringList FilesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

QStringList FoldersBelow(const QString& folder) {
    QString top = QDir::cleanPath(folder);
    QStringList folders{top};
    QDirIterator it(top, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << it.next();
    folders.sort();
    return folders;
}
