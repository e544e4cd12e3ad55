/*
 * Loads the uninstaller's strings from its own table and turns one of them into a local folder
 * path.
 */
#include "uninstall/UninstallStrings.h"

#include "resources/StringTable.h"

#include <QDir>

namespace uninstall {

QString UninstallString(int id) {
    return resources::LoadStringFrom(QStringLiteral(":/uinst32kmd"), id);
}

QString DefaultInstallFolder() {
    QString folder = UninstallString(140);
    // With home /home/u, "C:\Apps\X" becomes "/home/u/Apps\X", then "/home/u/Apps/X/" after the
    // slash swap and the trailing slash.
    if (folder.size() >= 3 && folder.at(1) == u':' && folder.at(2) == u'\\')
        folder = QDir::homePath() + u'/' + folder.mid(3);
    folder.replace(u'\\', u'/');
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace uninstall
