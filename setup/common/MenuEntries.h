#pragma once

#include <QString>
#include <QStringList>

// Where the setup puts the menu group and the desktop launcher, so that the uninstaller removes the same
// files: the group is a submenu (a folder of ".desktop" files under the menu entries, a ".directory" file
// naming it and a ".menu" file that merges it into the applications menu); the launcher is a ".desktop" file
// on the desktop.
namespace setup_common {

// `name` made fit for a file name: no "/" and no control characters, never "." or "..".
QString SafeFileName(QString name);

// The folder of the group's entries: the menu entries' folder plus the group's file name, ending with "/".
QString GroupEntryFolder(const QString& group);
// The file name of the group's entry for the program or document `item`.
QString GroupEntryFileName(const QString& item);
// The ".menu" file in $XDG_CONFIG_HOME/menus/applications-merged/ that shows the group as a submenu.
QString GroupMenuFile(const QString& group);
// The ".directory" file beside the menu entries that names the submenu.
QString GroupDirectoryFile(const QString& group);

// The text of the group's ".menu" file, which includes the entries `entryFiles` (file names in the group's
// folder) and nothing else.
QString GroupMenuText(const QString& group, const QStringList& entryFiles);
// The text of the group's ".directory" file.
QString GroupDirectoryText(const QString& group);
// The entries the group's ".menu" file includes: file names in the group's folder. This is the setup's own
// record of the entries it made; names that could lead out of the folder are left out.
QStringList GroupMenuEntries(const QString& group);

// Whether the menu shows the entry of the program or document `item` in the group `group`: the entry's file is
// in the group's folder and the group's menu file names it.
bool GroupShowsEntry(const QString& group, const QString& item);

// A value of a desktop entry file: line breaks, tabs and backslashes escaped.
QString DesktopEntryValue(QString text);

// The program that the desktop entry file `entryFile` starts: the first argument of its "Exec" key, with the
// format's quoting and escapes undone. Empty when the file or the key cannot be read.
QString DesktopEntryProgram(const QString& entryFile);

// Whether the desktop entry file `entryFile` plainly starts a program of another installation: an absolute
// program path that lies in none of `folders` (each ending with "/").
bool StartsProgramOutside(const QString& entryFile, const QStringList& folders);

// Whether `folder` is one the setup may have made for its menu entries: a plain absolute path below the
// home folder or below the data or configuration folder of the menu entries, none of those folders themselves.
bool MayBeMenuFolder(const QString& folder);

// The desktop launcher named `name`.
QString DesktopShortcutPath(const QString& name);

} // namespace setup_common
