#pragma once

#include "tests/support/TempFolder.h"

#include <QString>
#include <QStringList>

// Installation from the built medium into temporary folders, for the tests of the setup and of the
// uninstaller. The folders of the installation (home, Windows folder, desktop, menu entries and the rest of
// the user's data and configuration) all lie in one temporary folder; the environment variables that the
// programs read are pointed there while the object lives.
class QProcess;

class InstallFolders {
public:
    InstallFolders();
    ~InstallFolders();
    InstallFolders(const InstallFolders&) = delete;
    InstallFolders& operator=(const InstallFolders&) = delete;

    QString root() const { return m_temp.path(); }
    QString home() const { return root() + QStringLiteral("home/"); }
    QString windows() const { return root() + QStringLiteral("windows/"); }
    QString desktop() const { return root() + QStringLiteral("desktop/"); }
    QString dataHome() const { return root() + QStringLiteral("data/"); }
    QString configHome() const { return root() + QStringLiteral("config/"); }
    // The default target of InstallFromMedium: a folder that does not exist yet.
    QString target() const { return root() + QStringLiteral("Programme/QVT/Korvalisto_Mervale_Vela/"); }
    // The uninstall log of this product in the Windows folder.
    QString uninstallLog() const { return windows() + QStringLiteral("uinst32kmd.ini"); }

private:
    TempFolder m_temp;
    QStringList m_saved;
};

// The medium the build assembled (build/medium).
QString BuiltMedium();

// A copy of the medium `from` in `to` (made), for tests that change a medium.
QString CopyMedium(const QString& from, const QString& to);

// A medium as a build made afresh would give it, in `to` (made): a copy of `from` whose databases are keyed
// with other random passwords, the key files written with them (the archive password stays).
QString FreshMedium(const QString& from, const QString& to);

struct InstallOutcome {
    bool started = false; // start-up accepted the medium
    int copyResult = -1;  // 0: every file arrived
    bool instIni = false; // inst.ini written
    QStringList messages; // message boxes shown (each answered with its first button)
};

// Installs from `medium` into `target` (ending with "/") without the wizard, in the order the wizard's copy
// page runs the steps: start-up, the target folders, the copy run, inst.ini and the post-install steps, and the
// finish page's entry in the log. The current directory is restored afterwards.
InstallOutcome InstallFromMedium(const QString& medium, const QString& target, const QString& group = {});

// Starts the register program installed in `target` (ending with "/") as a child process on the offscreen
// platform, in `workFolder`, with the environment of this process. False when it does not start.
bool StartInstalledProgram(QProcess& program, const QString& target, const QString& workFolder);

// Every file and every folder below `folder` (absolute paths; folders without closing "/"), `folder` itself
// included in the folders.
QStringList FilesBelow(const QString& folder);
QStringList FoldersBelow(const QString& folder);
