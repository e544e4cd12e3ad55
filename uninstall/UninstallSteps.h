#pragma once

#include "setup/common/UninstallLog.h"
#include "uninstall/RemovalGuard.h"
#include "uninstall/RemovalResult.h"

class RemovalProgress;

// The removal steps, in the order the removal page runs them. Each works from the uninstaller's state
// (InstallFolder, RemovalGroupName) and never asks the user.
namespace uninstall {

// The uninstall log in the Windows folder.
UninstallLog ReadUninstallLog();

// Takes the installation folder and the program group from `log` into InstallFolder and RemovalGroupName,
// with the default folder and group name when the log gives none.
void TakeLogState(const UninstallLog& log);

// Runs every removal step in order: the engine libraries' registration, the logged files and folders, the settings
// files, the desktop launcher and the program group. Changes nothing that the guard does not allow.
void RunRemovalSteps(const UninstallLog& log, RemovalProgress* progress, RemovalResult& result);

// The guard for this installation: the installation folder (when plausible), the Windows folder and the
// program group's menu folder; the log and the uninstaller's program are kept.
RemovalGuard MakeRemovalGuard(const UninstallLog& log);

// Runs the self-registration of the engine libraries found in the installation folder, as the setup did.
void RegisterEngineLibraries(const RemovalGuard& guard);

// Deletes every logged file the guard allows that has not changed since the installation, advancing the
// progress bar for each deleted file, then removes every logged folder that is empty, from the highest
// number down. Returns 0.
int DeleteLoggedFiles(const UninstallLog& log, const RemovalGuard& guard, RemovalProgress* progress,
                      RemovalResult& result);

// Removes every logged folder the guard allows that is empty, from the highest number down, and counts
// the logged folders that are still there.
void RemoveLoggedFolders(const UninstallLog& log, const RemovalGuard& guard, RemovalResult& result);

// Deletes the product's settings files: the one in the Windows folder (unless, with `folderFromLog`, it names
// another installation's folder), those of the programs in the
// folder "QVTSYS" of the installation folder, a copy of the log there, and the installation's "inst.ini"
// when the log named the folder; then removes "QVTSYS" and "0#tmps" of the installation folder when empty.
void DeleteSettingsFiles(const RemovalGuard& guard, bool folderFromLog);

// Deletes the desktop launcher `name` plus ".desktop" from the desktop folder, found by its name. A launcher
// that starts a program outside `folder` (the logged installation folder) and the Windows folder belongs to
// another installation and stays; with an empty `folder` it is not looked into. `program` is not used.
void DeleteDesktopShortcut(const QString& folder, const QString& program, const QString& name);

// Removes the program group RemovalGroupName (message 150 when it cannot be removed, 151 without work
// memory). Returns the result of DdeDeleteGroup.
int DeleteProgramGroup(const QString& installFolder = {});

// Removes the program group as the setup made it: the entries its menu file names from the group's folder,
// the folder, then the ".directory" and ".menu" files. A group whose folder is not there needs no removal;
// a folder that keeps other entries stays with its menu files and gives message 150. A group with an entry
// that starts a program outside `installFolder` and the Windows folder belongs to another installation and
// stays, without a message; with an empty `installFolder` the entries are not looked into. Returns 1.
int DdeDeleteGroup(const QString& groupName, const QString& installFolder = {});

// Names what stayed, for the completion page: every file and folder left in the installation folder (when
// the log names it), then the logged files and folders elsewhere that are still there.
void ListWhatStayed(const UninstallLog& log, const RemovalGuard& guard, RemovalResult& result);

// Removes the folders that the setup made for its menu entries (log section "MenueOrdner") when they are
// empty, the innermost first.
void RemoveMenuFolders(const UninstallLog& log);

// The settings file name of a program: `program` with the part from its last "." replaced by ".ini".
QString SettingsFileName(const QString& program);

} // namespace uninstall
