/*
 * Resolves names on the medium and in the target folder without regard to case. FindNoCase walks a
 * relative path one part at a time, preferring the exact spelling and otherwise the first
 * directory entry that matches case-insensitively. PathNoCase falls back to the path as written
 * when nothing matches.
 */
#include "setup/MediumPaths.h"

#include <QDir>
#include <QFileInfo>

namespace setup {

QString ProgramFileName(const QString& stem) {
    return stem;
}

QString PlatformProgramName(const QString& windowsName) {
    if (windowsName.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        return windowsName.left(windowsName.size() - 4);
    return windowsName;
}

QString WithSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString FindNoCase(const QString& folder, const QString& relative) {
    QString current = WithSlash(folder);
    const QStringList parts = QString(relative).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString found;
        if (QFileInfo::exists(current + part)) {
            found = part;
        } else {
            const QStringList names =
                QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& name : names) {
                if (name.compare(part, Qt::CaseInsensitive) == 0) {
                    found = name;
                    break;
                }
            }
        }
        if (found.isEmpty())
            return {};
        current += found;
        // No slash follows the last part: folder "/m" and relative "EXE\prog" give "/m/exe/prog"
        // when the folder is spelled "exe".
        if (i + 1 < parts.size())
            current += u'/';
    }
    return current;
}

QString PathNoCase(const QString& folder, const QString& relative) {
    const QString found = FindNoCase(folder, relative);
    return found.isEmpty() ? WithSlash(folder) + QString(relative).replace(u'\\', u'/') : found;
}

} // namespace setup
