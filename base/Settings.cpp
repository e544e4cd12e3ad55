/*
 * Reads and writes ini keys through the profile layer. Relative file names resolve inside
 * ProgramFolder, a SettingKey's file defaults to the per-computer settings file, and pick lists
 * are read straight from DataFolder. NumberValue turns the stored texts into integers.
 */
#include "base/Settings.h"

#include "base/Globals.h"
#include "platform/profile/Profile.h"

#include <algorithm>
#include <climits>

int NumberValue(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    // Only ASCII digits count, so any other Unicode digit ends the number. Capping at 2^31 on each
    // step keeps the value in range however long the text; the clamp then maps "99999999999" to
    // INT_MAX and "-99999999999" to INT_MIN, and "  -42abc" gives -42.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - '0'), 1LL << 31);
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

QString ReadSettingString(const QString& section, const QString& key, const QString& defaultValue, const QString& file,
                          int size) {
    const QString value =
        profile::GetPrivateProfileString(section, key, defaultValue, profile::ResolveProfilePath(file, ProgramFolder));
    // With the default size of 512, at most 511 characters come back; a size of zero or less gives
    // the empty text.
    return size > 0 ? value.left(size - 1) : QString();
}

bool WriteSettingString(const QString& section, const QString& key, const QString& value, const QString& file) {
    return profile::WritePrivateProfileString(section, key, value, profile::ResolveProfilePath(file, ProgramFolder));
}

QString ReadSetting(const SettingKey& key, const QString& file) {
    // An empty file argument selects SettingsFilePath(), which is formed at the call, so a later
    // change of DataFolder is followed.
    return ReadSettingString(QString::fromUtf8(key.section), QString::fromUtf8(key.key),
                             QString::fromUtf8(key.defaultValue), file.isEmpty() ? SettingsFilePath() : file);
}

bool WriteSetting(const SettingKey& key, const QString& value, const QString& file) {
    return WriteSettingString(QString::fromUtf8(key.section), QString::fromUtf8(key.key), value,
                              file.isEmpty() ? SettingsFilePath() : file);
}

QStringList ReadPickList(const QString& fileName) {
    // Pick lists always lie in the data folder; the path rule of the settings access does not apply.
    const QString path = DataFolder + fileName;
    const auto read = [&](const QString& key, const QString& def) {
        return profile::GetPrivateProfileString(QStringLiteral("Eintrag"), key, def, path).left(254);
    };
    const int count = NumberValue(read(QStringLiteral("Anzahl"), QStringLiteral("0")));
    QStringList entries;
    // The entries that are there, from one reading of the file: the count is only a bound.
    for (const QString& item : profile::GetPrivateProfileList(QStringLiteral("Eintrag"), count, path))
        entries << item.left(254);
    return entries;
}
