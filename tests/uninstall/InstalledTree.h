#pragma once

#include "tests/support/TempFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// An installation as the setup leaves it, made by hand in temporary folders: the program, picture and data
// folders in the target folder, the settings files, the desktop launcher, the menu group, the uninstaller
// and its log in the Windows folder. The environment points the uninstaller's folders (home, Windows,
// desktop, menus) here while the tree lives.
class InstalledTree {
public:
    InstalledTree();
    ~InstalledTree();
    InstalledTree(const InstalledTree&) = delete;
    InstalledTree& operator=(const InstalledTree&) = delete;

    static constexpr const char* kGroup = "Ostrevan ® Korvalisto Mervale Vela";

    QString home() const { return m_root.path() + QStringLiteral("home/"); }
    QString windows() const { return home() + QStringLiteral(".local/share/QVT/windows/"); }
    QString desktop() const { return home() + QStringLiteral("Desktop/"); }
    QString applications() const { return home() + QStringLiteral(".local/share/applications/"); }
    QString target() const { return home() + QStringLiteral("QVT/Korvalisto_Mervale_Vela/"); }
    QString groupFolder() const { return applications() + QString::fromUtf8(kGroup) + u'/'; }
    // The files that show the group in the menu, beside its folder.
    QString groupMenuFile() const;
    QString groupDirectoryFile() const;
    QString logPath() const { return windows() + QStringLiteral("uinst32kmd.ini"); }
    QString outside() const { return m_root.path() + QStringLiteral("elsewhere/"); }

    // Installs the tree and writes the log; everything installed is dated before the log.
    void install();
    // The dealer works with the program: a year book and his settings appear, his own data changes.
    void useProgram();

    // Adds a logged file or folder (a path of the tree or any other text) to the log before install().
    void logFile(const QString& path) { m_files.append(path); }
    void logFolder(const QString& path) { m_folders.append(path); }
    // Writes the log again with `extra` lines appended.
    void writeLog(const QByteArray& extra = {});

    QStringList loggedFiles() const { return m_files; }
    QStringList loggedFolders() const { return m_folders; }

    // Makes the menu group `group` as the setup does: its folder with the entries `entries` (file names),
    // the ".directory" file and the ".menu" file that names the entries.
    static void makeGroup(const QString& group, const QStringList& entries);

    // Writes `content` to the absolute path `path`, making its folders.
    static QString put(const QString& path, const QByteArray& content = "x");
    static bool exists(const QString& path);

private:
    void setEnv(const char* name, const QString& value);

    TempFolder m_root;
    QStringList m_files;
    QStringList m_folders;
    QList<QPair<QByteArray, QByteArray>> m_savedEnv;
};
