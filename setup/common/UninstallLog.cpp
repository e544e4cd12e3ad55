#include "setup/common/UninstallLog.h"

#include "platform/profile/Profile.h"

#include <QDir>
#include <QFileInfo>

namespace uninstall_log {

QString LogPath(const QString& folder, const QString& name) {
    if (QFileInfo::exists(folder + name))
        return folder + name;
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + entry;
    }
    return folder + name;
}

bool WriteEntry(const QString& logPath, const char* section, int number, const QString& path) {
    QString value = path;
    while (value.size() > 1 && value.endsWith(u'/'))
        value.chop(1);
    const QString name = QString::fromLatin1(section);
    return profile::WritePrivateProfileString(name, QString::number(number), value, logPath) &&
           profile::WritePrivateProfileString(name, QString::fromLatin1(CountKey), QString::number(number), logPath);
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
    const int count = EntryCount(logPath, section);
    for (int i = 1; i <= count; ++i)
        entries << profile::GetPrivateProfileString(QString::fromLatin1(section), QString::number(i), {}, logPath);
    return entries;
}

QString Value(const QString& logPath, const QString& section, const QString& key, const QString& defaultValue) {
    return profile::GetPrivateProfileString(section, key, defaultValue, logPath);
}

bool SetValue(const QString& logPath, const QString& section, const QString& key, const QString& value) {
    return profile::WritePrivateProfileString(section, key, value, logPath);
}

} // namespace uninstall_log
