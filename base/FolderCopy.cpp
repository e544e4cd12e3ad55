#include "base/FolderCopy.h"

#include "base/FileFaultHook.h"
#include "base/Globals.h"
#include "platform/system/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace folders {
namespace {

// Writes `source` to `target` under a hidden name beside it and renames it into place, so the target
// is either the old file or the whole new one.
bool replaceFile(const QString& source, const QString& target) {
    const QFileInfo info(target);
    const QString temporary = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".neu");
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary))
        return false;
    sys::MakeOwnerOnly(temporary);
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

class TreeCopy {
public:
    TreeCopy(const CopyOptions& options, const QString& targetRoot)
        : m_options(options), m_targetRoot(QFileInfo(targetRoot).canonicalFilePath()) {}

    CopyResult copy(const QString& source, const QString& target) {
        const QFileInfoList entries = QDir(source).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            const QString name = entry.fileName();
            if (entry.isDir()) {
                if (name.startsWith(u'.') || entry.isSymLink() || entry.canonicalFilePath() == m_targetRoot)
                    continue;
                const QString folder = target + name;
                if (!QFileInfo(folder).isDir()) {
                    if (!sys::CreateOwnerOnlyFolder(folder))
                        return {false, folder};
                    noteCreated(folder);
                }
                const CopyResult inner = copy(entry.absoluteFilePath() + u'/', folder + u'/');
                if (!inner.ok)
                    return inner;
                step();
            } else if (name.size() > 2) {
                if (!copyFile(entry, target + name))
                    return {false, entry.absoluteFilePath()};
                step();
            }
        }
        // A folder that vanished or cannot be listed is a failure, not an empty folder.
        if (entries.isEmpty() && !QFileInfo(source).isDir())
            return {false, source};
        return {};
    }

private:
    bool copyFile(const QFileInfo& entry, const QString& target) {
        const bool exists = QFileInfo::exists(target);
        if (exists && m_options.existing == ExistingFile::Keep)
            return true;
        if (exists && m_options.existing == ExistingFile::Fail)
            return false;
        if (!fileio::writeAllowed(target))
            return false;
        if (!exists) {
            if (!QFile::copy(entry.absoluteFilePath(), target))
                return false;
            noteCreated(target);
            sys::MakeOwnerOnly(target);
            return true;
        }
        return replaceFile(entry.absoluteFilePath(), target);
    }
    void noteCreated(const QString& path) {
        if (m_options.created)
            m_options.created->append(path);
    }
    void step() {
        if (m_options.step)
            m_options.step();
    }

    const CopyOptions& m_options;
    QString m_targetRoot;
};

} // namespace

CopyResult CopyDirectory(const QString& sourceRoot, const QString& subPath, const QString& target,
                         const CopyOptions& options) {
    QString source = WithTrailingSlash(sourceRoot);
    if (!subPath.isEmpty())
        source = WithTrailingSlash(source + subPath);
    if (!QFileInfo(source).isDir())
        return {false, source};
    if (!QFileInfo(target).isDir())
        return {false, target};
    TreeCopy tree(options, target);
    return tree.copy(source, WithTrailingSlash(target));
}

int CountEntries(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    int count = 0;
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        ++count;
        if (entry.isDir() && !entry.isSymLink() && entry.fileName().size() > 2)
            count += CountEntries(entry.absoluteFilePath());
    }
    return count;
}

void RemoveCreated(const QStringList& created) {
    for (auto it = created.crbegin(); it != created.crend(); ++it) {
        if (QFileInfo(*it).isDir())
            QDir().rmdir(*it);
        else
            QFile::remove(*it);
    }
}

} // namespace folders
