#include "setup/common/MenuEntries.h"

#include "platform/system/System.h"

#include <QDir>

namespace setup_common {
namespace {

QString configHome() {
    const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")).trimmed();
    if (!config.isEmpty())
        return config.endsWith(u'/') ? config : config + u'/';
    return QDir::homePath() + QStringLiteral("/.config/");
}

} // namespace

QString SafeFileName(QString name) {
    for (QChar& c : name) {
        if (c == u'/' || c.category() == QChar::Other_Control)
            c = u'_';
    }
    name = name.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("_");
    return name;
}

QString GroupEntryFolder(const QString& group) {
    return sys::ApplicationsFolder() + SafeFileName(group) + u'/';
}

QString GroupMenuFile(const QString& group) {
    return configHome() + QStringLiteral("menus/applications-merged/") + SafeFileName(group) + QStringLiteral(".menu");
}

QString GroupDirectoryFile(const QString& group) {
    // Beside the menu entries' folder, in the same data folder.
    return QDir::cleanPath(sys::ApplicationsFolder() + QStringLiteral("../desktop-directories")) + u'/' +
           SafeFileName(group) + QStringLiteral(".directory");
}

QString DesktopShortcutPath(const QString& name) {
    return sys::DesktopFolder() + SafeFileName(name) + QStringLiteral(".desktop");
}

} // namespace setup_common
