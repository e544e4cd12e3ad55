#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Decides which paths the uninstaller may delete. A path from the log is outside input: a damaged or edited
// log must not make the uninstaller delete anything but what the setup put into its own folders. A path
// qualifies when it is absolute and plain (no "." or ".." parts), lies below one of the guarded folders,
// is no symbolic link, reaches its folder through no symbolic link, and is none of the files kept for good.
class RemovalGuard {
public:
    // `folder` and what lies below it may be deleted; with `removable` the folder itself may go too.
    void addRoot(const QString& folder, bool removable);
    // `folder` itself may be removed (only ever when empty), nothing below it: a level above the installation
    // folder that the setup made.
    void addFolder(const QString& folder);
    // `file` is never deleted (the log itself, the uninstaller's program).
    void keep(const QString& file);

    bool mayDeleteFile(const QString& path) const;
    bool mayRemoveFolder(const QString& path) const;

    // Whether `folder` may serve as the installation folder: absolute, plain, at least two levels deep and
    // neither the home folder nor one that holds the home, Windows, desktop or menu folder.
    static bool isPlausibleInstallFolder(const QString& folder);

    // `path` without a closing "/" when it is absolute and plain, else an empty text.
    static QString plainPath(const QString& path);

private:
    struct Root {
        QString path; // plain, without closing "/"
        bool removable = false;
    };

    bool qualifies(const QString& plain, bool folder) const;

    QList<Root> m_roots;
    QStringList m_folders; // plain, without closing "/"
    QStringList m_kept;    // canonical paths
};
