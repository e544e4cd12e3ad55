/*
 * Collects roots, folders that may only be removed themselves, and kept files, then answers per
 * path whether it may be deleted. Each query first reduces the path with plainPath and then
 * matches it against these lists. Kept files are stored in canonical form, so a kept file reached
 * by another spelling still matches. Roots are checked in the order they were added, and the first
 * one that covers the path decides.
 */
#include "uninstall/RemovalGuard.h"

#include "platform/system/System.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isSameOrBelow(const QString& path, const QString& folder) {
    // This is also true for any path when folder is "/", so a candidate of "/" counts as holding
    // every guarded folder.
    return path == folder || path.startsWith(folder + u'/') || folder == QStringLiteral("/");
}

QString canonical(const QString& path) {
    const QString c = QFileInfo(path).canonicalFilePath();
    // A path that does not exist has no canonical form, so the given text is used as it is.
    return c.isEmpty() ? path : c;
}

} // namespace

QString RemovalGuard::plainPath(const QString& path) {
    QString p = path;
    if (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    // Only one closing "/" is dropped: "/opt/qvt/" gives "/opt/qvt". "/opt//" still fails
    // cleanPath and gives an empty text, as do "/a/../b" and relative paths.
    if (!p.startsWith(u'/') || QDir::cleanPath(p) != p)
        return {};
    return p;
}

void RemovalGuard::addRoot(const QString& folder, bool removable) {
    const QString plain = plainPath(folder);
    if (!plain.isEmpty() && plain != QStringLiteral("/"))
        m_roots.append({plain, removable});
}

void RemovalGuard::addFolder(const QString& folder) {
    const QString plain = plainPath(folder);
    if (!plain.isEmpty() && plain != QStringLiteral("/"))
        m_folders.append(plain);
}

void RemovalGuard::keep(const QString& file) {
    if (!file.isEmpty())
        m_kept.append(canonical(file));
}

bool RemovalGuard::mayDeleteFile(const QString& path) const {
    const QString plain = plainPath(path);
    // A file entry is never written with a closing "/".
    return !plain.isEmpty() && plain == path && qualifies(plain, false);
}

bool RemovalGuard::mayRemoveFolder(const QString& path) const {
    const QString plain = plainPath(path);
    if (plain.isEmpty())
        return false;
    if (m_folders.contains(plain)) {
        const QFileInfo info(plain);
        return !info.isSymLink() && !m_kept.contains(canonical(plain));
    }
    return qualifies(plain, true);
}

bool RemovalGuard::qualifies(const QString& plain, bool folder) const {
    for (const Root& root : m_roots) {
        const bool isRoot = plain == root.path;
        // A root itself qualifies only as a removable folder; every other path must lie strictly
        // below the root.
        if (isRoot ? !(folder && root.removable) : !plain.startsWith(root.path + u'/'))
            continue;
        const QFileInfo info(plain);
        if (info.isSymLink())
            return false;
        // Every level between the root and the path must be a real folder: a level replaced by a link would
        // lead the deletion somewhere else.
        const QString rootCanonical = QFileInfo(root.path).canonicalFilePath();
        if (rootCanonical.isEmpty())
            return false;
        if (!isRoot) {
            const QString parent = info.path();
            // With root "/opt/qvt" and path "/opt/qvt/a/f", the parent "/opt/qvt/a" must resolve
            // to the root's real path plus "/a".
            const QString expected = rootCanonical + parent.mid(root.path.size());
            if (QFileInfo(parent).canonicalFilePath() != expected)
                return false;
        }
        if (m_kept.contains(canonical(plain)))
            return false;
        return true;
    }
    return false;
}

bool RemovalGuard::isPlausibleInstallFolder(const QString& folder) {
    const QString plain = plainPath(folder);
    // At least two levels: "/opt" has one "/" and is refused, while "/opt/qvt" passes.
    if (plain.isEmpty() || plain.count(u'/') < 2)
        return false;
    const QStringList guarded = {QDir::homePath(), sys::WindowsFolder(), sys::DesktopFolder(),
                                 sys::ApplicationsFolder()};
    for (const QString& g : guarded) {
        const QString p = plainPath(g);
        if (!p.isEmpty() && isSameOrBelow(p, plain))
            return false;
    }
    return true;
}
