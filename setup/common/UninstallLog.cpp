/*
 * Reads and writes the uninstall log through the profile functions, one key per call, and checks
 * whether the logged files are still as installed. WriteEntry writes numbered sections and also
 * moves the count, and Entries reads them back up to that count. ContentOf makes the size-and-hash
 * record that WriteContent stores and AsInstalled compares. UninstallLog takes the log's path and
 * modification time once, at construction.
 */
#include "setup/common/UninstallLog.h"

#include "platform/profile/Profile.h"
#include "platform/system/System.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace uninstall_log {
namespace {

qsizetype lineCount(const QString& logPath) {
    QFile file(logPath);
    // One more than the newline count: a file of three lines ending in a newline gives 4. An
    // unreadable file gives 0, so Entries then returns nothing.
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') + 1 : 0;
}

} // namespace

QString LogPath(const QString& folder, const QString& name) {
    if (QFileInfo::exists(folder + name))
        return folder + name;
    // Otherwise the folder's files, hidden ones too, are scanned in name order, and the first
    // case-insensitive match wins.
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + entry;
    }
    return folder + name;
}

QString WindowsFolderLog(const QString& name) {
    return LogPath(sys::WindowsFolder(), name);
}

bool WriteEntry(const QString& logPath, const char* section, int number, const QString& path) {
    QString value = path;
    // Closing slashes go but a lone "/" stays: "/opt/x//" becomes "/opt/x".
    while (value.size() > 1 && value.endsWith(u'/'))
        value.chop(1);
    const QString name = QString::fromLatin1(section);
    // The count follows the last write, so entries are to be written in rising order. Writing a
    // lower number after a higher one shrinks the count and hides the higher entries from Entries.
    return profile::WritePrivateProfileString(name, QString::number(number), value, logPath) &&
           profile::WritePrivateProfileString(name, QString::fromLatin1(CountKey), QString::number(number), logPath);
}

QString ContentOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    // The size is taken after the whole file was hashed, giving for example "1234 " followed by 64
    // hex digits.
    return QString::number(file.size()) + u' ' + QString::fromLatin1(hash.result().toHex());
}

bool WriteContent(const QString& logPath, int number, const QString& path) {
    const QString content = ContentOf(path);
    return !content.isEmpty() && profile::WritePrivateProfileString(QString::fromLatin1(ContentSection),
                                                                    QString::number(number), content, logPath);
}

int EntryCount(const QString& logPath, const char* section) {
    bool ok = false;
    const int count = profile::GetPrivateProfileString(QString::fromLatin1(section), QString::fromLatin1(CountKey),
                                                       QStringLiteral("0"), logPath)
                          .toInt(&ok);
    return ok && count > 0 ? count : 0;
}

QStringList Entries(const QString& logPath, const char* section) {
    QStringList entries;
    // Capped by the line count, so a damaged huge count cannot cause that many reads.
    const qsizetype count = std::min<qsizetype>(EntryCount(logPath, section), lineCount(logPath));
    entries.reserve(count);
    for (qsizetype i = 1; i <= count; ++i)
        entries << profile::GetPrivateProfileString(QString::fromLatin1(section), QString::number(i), {}, logPath);
    return entries;
}

bool AsInstalled(const QString& path, const QString& recorded, const QDateTime& writtenAt) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return false;
    if (recorded.isEmpty())
        return info.lastModified() <= writtenAt;
    // The recorded size first: a file of another size needs no reading (the log may name any file).
    return recorded.section(u' ', 0, 0) == QString::number(info.size()) && ContentOf(path) == recorded;
}

bool StartAnew(const QString& logPath) {
    if (!QFileInfo::exists(logPath))
        return true;
    // Read before the file is removed and written back afterwards. An empty value is not written
    // back, so the new log gets no OLEOUT section without one.
    const QString ole = Value(logPath, QStringLiteral("OLEOUT"), QStringLiteral("INSTALL"));
    if (!QFile::remove(logPath))
        return false;
    return ole.isEmpty() || SetValue(logPath, QStringLiteral("OLEOUT"), QStringLiteral("INSTALL"), ole);
}

bool StartAnewAfterRemoval(const QString& logPath) {
    const UninstallLog old(logPath);
    if (!old.exists())
        return true;
    const auto stillFolders = [](const QStringList& entries) {
        QStringList kept;
        for (const QString& folder : entries) {
            const QFileInfo info(folder);
            if (!kept.contains(folder) && !info.isSymLink() && info.isDir())
                kept << folder;
        }
        return kept;
    };
    // Everything is read from the old log before StartAnew removes it. Only folders that still
    // exist as real folders, not links, are kept, each once.
    const QStringList folders = stillFolders(old.folders());
    const QStringList menuFolders = stillFolders(Entries(logPath, MenuFolderSection));
    // A path logged more than once (a run that completed an earlier one) is what its last entry says.
    const QStringList files = old.files();
    const QStringList recorded = old.contents();
    QStringList keptFiles;
    QStringList keptContents;
    // Walking backwards lets the latest entry of a path win, and prepending keeps the survivors in
    // log order. For example, files "/a", "/b", "/a" give "/b" then "/a", with the record of the
    // third entry.
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        const QString& path = files.at(i);
        // Paths of two characters or fewer are skipped, as are files no longer as installed.
        if (path.size() <= 2 || keptFiles.contains(path) || !AsInstalled(path, recorded.value(i), old.writtenAt()))
            continue;
        keptFiles.prepend(path);
        // A file logged without a record gets one computed now, so the new log checks it by
        // content rather than by time.
        keptContents.prepend(recorded.value(i).isEmpty() ? ContentOf(path) : recorded.value(i));
    }
    if (!StartAnew(logPath))
        return false;
    bool written = true;
    for (qsizetype i = 0; i < folders.size(); ++i)
        written = WriteEntry(logPath, DirSection, int(i + 1), folders.at(i)) && written;
    for (qsizetype i = 0; i < menuFolders.size(); ++i)
        written = WriteEntry(logPath, MenuFolderSection, int(i + 1), menuFolders.at(i)) && written;
    for (qsizetype i = 0; i < keptFiles.size(); ++i) {
        written = WriteEntry(logPath, FileSection, int(i + 1), keptFiles.at(i)) && written;
        written = SetValue(logPath, QString::fromLatin1(ContentSection), QString::number(i + 1), keptContents.at(i)) &&
                  written;
    }
    return written;
}

QString Value(const QString& logPath, const QString& section, const QString& key, const QString& defaultValue) {
    return profile::GetPrivateProfileString(section, key, defaultValue, logPath);
}

bool SetValue(const QString& logPath, const QString& section, const QString& key, const QString& value) {
    return profile::WritePrivateProfileString(section, key, value, logPath);
}

} // namespace uninstall_log

UninstallLog::UninstallLog(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    m_path = path;
    // Taken once here, so writes to the log after construction do not move writtenAt().
    m_writtenAt = info.lastModified();
}

QStringList UninstallLog::files() const {
    return m_path.isEmpty() ? QStringList() : uninstall_log::Entries(m_path, uninstall_log::FileSection);
}

QStringList UninstallLog::folders() const {
    return m_path.isEmpty() ? QStringList() : uninstall_log::Entries(m_path, uninstall_log::DirSection);
}

QStringList UninstallLog::contents() const {
    QStringList contents;
    // Counted from files(), so entry i of contents() belongs to entry i of files(); a missing
    // record gives an empty text.
    const qsizetype count = files().size();
    for (qsizetype i = 1; i <= count; ++i)
        contents << uninstall_log::Value(m_path, QString::fromLatin1(uninstall_log::ContentSection),
                                         QString::number(i));
    return contents;
}

QString UninstallLog::installFolder(const QString& defaultFolder) const {
    const QString folder =
        m_path.isEmpty() ? QString() : uninstall_log::Value(m_path, QStringLiteral("Path"), QStringLiteral("Execute"));
    if (folder.isEmpty())
        return defaultFolder;
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool UninstallLog::postInstallDone() const {
    return !m_path.isEmpty() &&
           !uninstall_log::Value(m_path, QStringLiteral("Anzahl"), QStringLiteral("Files")).trimmed().isEmpty();
}

bool UninstallLog::holdsInstalledFiles() const {
    const QStringList logged = files();
    const QStringList recorded = contents();
    for (qsizetype i = 0; i < logged.size(); ++i) {
        const QString& path = logged.at(i);
        // The key file is recognised by its file name alone, in any folder. The loop stops at the
        // first file still in place.
        if (path.size() > 2 && QFileInfo(path).fileName() != QLatin1String(uninstall_log::DataKeyFileName) &&
            uninstall_log::AsInstalled(path, recorded.value(i), m_writtenAt))
            return true;
    }
    return false;
}

QString UninstallLog::groupName(const QString& defaultName) const {
    const QString name =
        m_path.isEmpty() ? QString() : uninstall_log::Value(m_path, QStringLiteral("Gruppe"), QStringLiteral("Name"));
    return name.isEmpty() ? defaultName : name;
}
