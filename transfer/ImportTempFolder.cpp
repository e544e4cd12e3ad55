/*
 * Keeps the text import's temporary database in a folder of this process under the system
 * temporary path, and clears such folders left by ended processes. databasePath() makes the folder
 * on first call and keeps it in m_dir. remove() or the destructor resets m_dir, which deletes the
 * folder with its content. RemoveStale() finds folders by the prefix and removes one only when the
 * process id in its name no longer exists.
 */
#include "transfer/ImportTempFolder.h"

#include "transfer/TextSourceReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <limits>
#include <unistd.h>

namespace transfer {

namespace {

// "<prefix><process id>-<random>"
const QString kPrefix = QStringLiteral("Korvalisto_Mervale_Vela-Import-");

// Signal 0 only checks for the process. ESRCH alone means it is gone, so a refusal such as EPERM,
// or an id outside pid_t, keeps the folder.
bool processEnded(qint64 pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

ImportTempFolder::ImportTempFolder() = default;

ImportTempFolder::~ImportTempFolder() {
    remove();
}

QString ImportTempFolder::databasePath() {
    if (!m_dir) {
        auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + kPrefix +
                                                   QString::number(::getpid()) + QStringLiteral("-XXXXXX"));
        // A failed creation returns empty and leaves m_dir unset, so the next call tries again.
        if (!dir->isValid())
            return {};
        // QTemporaryDir makes it owner-only already; say so, whatever the umask.
        QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_dir = std::move(dir);
    }
    return TempDatabasePath(m_dir->path());
}

QString ImportTempFolder::path() const {
    return m_dir ? m_dir->path() : QString();
}

void ImportTempFolder::remove() {
    m_dir.reset(); // removes the folder with its files
}

void ImportTempFolder::RemoveStale(const QString& dataFolder) {
    if (!dataFolder.isEmpty()) {
        const QString old = TempDatabasePath(dataFolder);
        QFile::remove(old);
        QFile::remove(old + QStringLiteral("-journal"));
    }
    const QDir temp(QDir::tempPath());
    const QFileInfoList entries =
        temp.entryInfoList({kPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        // Only real folders of this user; a link is nobody's import folder.
        if (entry.isSymLink() || entry.ownerId() != ::getuid())
            continue;
        bool ok = false;
        // The id is the text between the prefix and the next '-'. For example, a name of the
        // prefix plus "4711-a1B2c3" gives 4711.
        const qint64 pid = entry.fileName().mid(kPrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (ok && processEnded(pid))
            QDir(entry.filePath()).removeRecursively();
    }
}

} // namespace transfer
