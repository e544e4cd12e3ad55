/*
 * Copies a folder tree with TreeCopy, which walks each folder's entries in name order and recurses
 * into subfolders. Each file goes through copyFile, which applies the ExistingFile rule and the
 * write hook, then remakes a link with copyLink or writes a regular file through a WholeFile. The
 * options and both roots are shared by the whole walk, and the first failure's path travels back
 * up through every level. CountEntries sizes a progress bar for such a copy.
 */
#include "base/FolderCopy.h"

#include "base/FileFaultHook.h"
#include "base/Globals.h"
#include "base/WholeFile.h"
#include "platform/system/FolderLock.h"
#include "platform/system/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace folders {
namespace {

enum class FileCopy { Copied, Skipped, Failed };

// Copies the regular file `source` into a new file `target` through a temporary name. The source is opened
// without following a link, so a link put in its place meanwhile is not read either.
FileCopy copyRegularFile(const QString& source, const QString& target, bool replace) {
    // O_NOFOLLOW makes the open fail with ELOOP on a link, which counts as skipped; O_NONBLOCK
    // keeps a pipe in the source's place from blocking the open until a writer comes.
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return errno == ELOOP ? FileCopy::Skipped : FileCopy::Failed;
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        return FileCopy::Skipped;
    }
    // The copy is the owner's alone, whatever the source allowed others.
    fileio::WholeFile out(target, int(info.st_mode & 0700));
    // With the mode masked to 0700, a source of 0644 becomes 0600 and 0755 becomes 0700; a failed
    // open leaves ok false, so the loop is skipped.
    bool ok = out.open();
    char block[64 * 1024];
    while (ok) {
        const ssize_t got = ::read(in, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = out.write(block, got);
    }
    ::close(in);
    // The commit runs only when every block was written; otherwise the temporary file is discarded
    // and the target name is not touched.
    return ok && out.commit(replace) ? FileCopy::Copied : FileCopy::Failed;
}

bool copyLink(const QString& source, const QString& target) {
    const QByteArray link = QFile::encodeName(source);
    QByteArray pointsTo(4096, '\0');
    // readlink does not end the text with a zero byte, and a result that fills the whole 4096-byte
    // buffer may have been cut short, so it counts as failure; truncate sets the real length
    // before the text is used.
    const ssize_t size = ::readlink(link.constData(), pointsTo.data(), size_t(pointsTo.size()));
    if (size < 0 || size >= pointsTo.size())
        return false;
    pointsTo.truncate(size);
    return ::symlink(pointsTo.constData(), QFile::encodeName(target).constData()) == 0;
}

class TreeCopy {
public:
    TreeCopy(const CopyOptions& options, const QString& sourceRoot, const QString& targetRoot)
        : m_options(options), m_sourceRoot(sourceRoot), m_targetRoot(QFileInfo(targetRoot).canonicalFilePath()) {}

    CopyResult copy(const QString& source, const QString& target) {
        const QFileInfoList entries = QDir(source).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            // The lock test works because CopyDirectory passes the same slash-ended text as
            // sourceRoot and as the first source; subfolders get other paths, so only the
            // top-level lock file is left out.
            const QString name = entry.fileName();
            // The lock of a data folder belongs to the folder it lies in, not to a copy of its data.
            if (source == m_sourceRoot && name == sys::FolderLock::LockFileName())
                continue;
            // The link test must come before isDir because QFileInfo::isDir follows links, so a
            // link to a folder would otherwise be walked into.
            if (entry.isSymLink()) {
                if (!m_options.everything) {
                    skip(entry);
                    continue;
                }
                if (!copyFile(entry, target + name))
                    return {false, entry.absoluteFilePath()};
                step();
            } else if (entry.isDir()) {
                // Hidden folders are left out unless everything is set; the target folder is
                // always left out, so a copy into its own source does not copy itself again.
                if ((name.startsWith(u'.') && !m_options.everything) || entry.canonicalFilePath() == m_targetRoot)
                    continue;
                const QString folder = target + name;
                if (!QFileInfo(folder).isDir() && !sys::CreateOwnerOnlyFolder(folder))
                    return {false, folder};
                const CopyResult inner = copy(entry.absoluteFilePath() + u'/', folder + u'/');
                if (!inner.ok)
                    return inner;
                step();
            } else if (name.size() > 2 || m_options.everything) {
                if (!copyFile(entry, target + name))
                    return {false, entry.absoluteFilePath()};
                step();
            }
        }
        // A folder that vanished or cannot be listed is a failure, not an empty folder.
        if (entries.isEmpty() && !QFileInfo(source).isDir())
            return {false, source};
        // The new names must be on the disk before anything relies on the copy.
        if (!fileio::SyncFolder(target))
            return {false, target};
        return {};
    }

private:
    bool copyFile(const QFileInfo& entry, const QString& target) {
        QFileInfo existing(target);
        // A link that points nowhere reports exists() false, so isSymLink is asked too, and such a
        // link counts as an existing file.
        const bool exists = existing.exists() || existing.isSymLink();
        if (exists && m_options.existing == ExistingFile::Keep)
            return true;
        if (exists && m_options.existing == ExistingFile::Fail)
            return false;
        if (!fileio::writeAllowed(target))
            return false;
        if (entry.isSymLink()) {
            if (exists && !QFile::remove(target))
                return false;
            return copyLink(entry.absoluteFilePath(), target);
        }
        // Only Replace lets the rename overwrite; under Keep and Fail, the rename also refuses a
        // file that appeared after the test above.
        switch (copyRegularFile(entry.absoluteFilePath(), target, m_options.existing == ExistingFile::Replace)) {
        case FileCopy::Copied:
            return true;
        case FileCopy::Skipped:
            skip(entry);
            return true;
        case FileCopy::Failed:
            break;
        }
        return false;
    }
    void skip(const QFileInfo& entry) {
        if (m_options.skipped)
            m_options.skipped->append(entry.absoluteFilePath());
    }
    void step() {
        if (m_options.step)
            m_options.step();
    }

    const CopyOptions& m_options;
    QString m_sourceRoot;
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
    TreeCopy tree(options, source, target);
    return tree.copy(source, WithTrailingSlash(target));
}

// Example: a folder holding one file and a subfolder "data" with two files counts ".", "..", the
// file and "data" (4), plus 4 inside "data", 8 in all. The name-length test that stops recursion
// into "." and ".." also skips any folder whose name has one or two characters.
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

} // namespace folders
