#pragma once

#include <QString>

// Where the setup puts the menu group and the desktop launcher, so that the uninstaller removes the same
// files: the group is a submenu (a folder of ".desktop" files under the menu entries, a ".directory" file
// naming it and a ".menu" file that merges it into the applications menu); the launcher is a ".desktop" file
// on the desktop.
namespace setup_common {

// `name` made fit for a file name: no "/" and no control characters, never "." or "..".
QString SafeFileName(QString name);

// The folder of the group's entries: the menu entries' folder plus the group's file name, ending with "/".
QString GroupEntryFolder(const QString& group);
// The ".menu" file in $XDG_CONFIG_HOME/menus/applications-merged/ that shows the group as a submenu.
QString GroupMenuFile(const QString& group);
// The ".directory" file beside the menu entries that names the submenu.
QString GroupDirectoryFile(const QString& group);

// The desktop launcher named `name`.
QString DesktopShortcutPath(const QString& name);

} // namespace setup_common
