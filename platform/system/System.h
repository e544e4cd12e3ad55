#pragma once

#include <QString>

#include <optional>

// Facts about the computer and the running program that the application asks the operating system for.
namespace sys {

// The folder of the running executable, ending with "/"; empty when it cannot be found.
QString ExecutableFolder();

// The computer's name (gethostname); empty when the name cannot be read.
QString ComputerName();

// Whether `folder` lies on a network file system (NFS, SMB/CIFS), so that the program was started from a
// network share.
bool IsNetworkFolder(const QString& folder);

// Whether `folder` lies on a CD-ROM (a mount of type iso9660 or udf).
bool IsCdRomFolder(const QString& folder);

// The folder that stands in for the Windows folder: what the setup writes "into the Windows folder" (the
// uninstaller, its log, the settings of the registry) lies here. $KORVALISTO_WINDOWS_DIR when set, else
// $XDG_DATA_HOME/QVT/windows/ ($HOME/.local/share when XDG_DATA_HOME is unset); ends with "/".
QString WindowsFolder();

// The folder that stands in for the system folder: WindowsFolder() plus "system/".
QString SystemFolder();

// The user's desktop folder for launchers: $XDG_DESKTOP_DIR when set, else the desktop that the user's
// "user-dirs.dirs" names (a German desktop has ~/Schreibtisch), else $HOME/Desktop/; ends with "/".
QString DesktopFolder();

// The folder of the user's menu entries: $XDG_DATA_HOME/applications/ ($HOME/.local/share when unset);
// ends with "/".
QString ApplicationsFolder();

// Test hooks: a set value replaces what the operating system says until it is reset with std::nullopt.
void setComputerNameOverride(std::optional<QString> name);
void setNetworkFolderOverride(std::optional<bool> network);
void setCdRomFolderOverride(std::optional<bool> cdrom);

} // namespace sys
