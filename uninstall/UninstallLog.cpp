/*
 * Finds the setup's log by its exact name or, failing that, by a name match without regard to
 * case. It records the log's time and line count and reads its values through the profile
 * functions. numbered() caps a section's count at the line count before it reads keys 1 to count.
 */
#include "uninstall/UninstallLog.h"

#include "platform/profile/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

UninstallLog::UninstallLog(const QString& windowsFolder, const QString& fileName) {
    const QDir folder(windowsFolder);
    QString found;
    if (QFileInfo(folder.filePath(fileName)).isFile()) {
        found = folder.filePath(fileName);
    } else {
        // The list is sorted by name, so among several case variants the first one in name order
        // wins.
        const QStringList names = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& name : names) {
            if (name.compare(fileName, Qt::CaseInsensitive) == 0) {
                found = folder.filePath(name);
                break;
            }
        }
    }
    if (found.isEmpty())
        return;
    m_path = found;
    m_writtenAt = QFileInfo(found).lastModified();
    QFile file(found);
    if (file.open(QIODevice::ReadOnly))
        m_lineCount = file.readAll().count('\n') + 1;
}

QString UninstallLog::value(const QString& section, const QString& key) const {
    // Without a log, every value is an empty text and no file is read.
    return m_path.isEmpty() ? QString() : profile::GetPrivateProfileString(section, key, QString(), m_path);
}

QStringList UninstallLog::numbered(const QString& section) const {
    bool ok = false;
    // A count that is not a number, or is negative, gives 0: "Anzahl=abc" reads no entries.
    qsizetype count = value(section, QStringLiteral("Anzahl")).toLongLong(&ok);
    if (!ok || count < 0)
        count = 0;
    // Every entry has a line of its own, so a damaged count larger than the file cannot hold real entries.
    count = std::min(count, m_lineCount);
    QStringList entries;
    entries.reserve(count);
    for (qsizetype i = 1; i <= count; ++i)
        entries.append(value(section, QString::number(i)));
    return entries;
}

QStringList UninstallLog::files() const {
    return numbered(QStringLiteral("Datei"));
}

QStringList UninstallLog::folders() const {
    return numbered(QStringLiteral("Dir"));
}

QString UninstallLog::installFolder(const QString& defaultFolder) const {
    const QString folder = value(QStringLiteral("Path"), QStringLiteral("Execute"));
    if (folder.isEmpty())
        return defaultFolder;
    // "/opt/qvt" becomes "/opt/qvt/", while "/opt/qvt/" is kept as it is.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString UninstallLog::groupName(const QString& defaultName) const {
    const QString name = value(QStringLiteral("Gruppe"), QStringLiteral("Name"));
    return name.isEmpty() ? defaultName : name;
}
