#pragma once

#include <QString>
#include <QStringList>

// The uninstall log: an ini file in the Windows folder that lists, numbered from 1, every folder (section
// "Dir") and every file (section "Datei") the setup made, each section with its count in key "Anzahl".
// The setup writes it entry by entry; the uninstaller reads keys 1 to "Anzahl" only, so keys of an earlier,
// longer run above the count are ignored. Further keys: "Path"/"Execute" (installation folder), "Gruppe"/
// "Name" (menu group), "Anzahl"/"Files", "Update"/"Version", "OLEOUT"/"INSTALL".
namespace uninstall_log {

inline constexpr const char* DirSection = "Dir";
inline constexpr const char* FileSection = "Datei";
inline constexpr const char* CountKey = "Anzahl";

// The log named `name` in `folder` (ending with "/"): the setup names it "uinst32kmd.ini", the uninstaller
// "uinst32kmd.INI"; both mean the same file, so an existing file whose name differs only in case is taken.
// Otherwise `folder` + `name`.
QString LogPath(const QString& folder, const QString& name);

// Records entry `number` of `section` ("Dir" or "Datei") as `path` and sets the section's count to `number`.
// A folder path is written without its closing "/". False when the log cannot be written.
bool WriteEntry(const QString& logPath, const char* section, int number, const QString& path);

// The count of `section` (0 when the log, the section or the key is missing or not a number).
int EntryCount(const QString& logPath, const char* section);

// Entries 1 to the count of `section`, in order; a missing key gives an empty text at its place.
QStringList Entries(const QString& logPath, const char* section);

// A plain value of the log.
QString Value(const QString& logPath, const QString& section, const QString& key, const QString& defaultValue = {});
bool SetValue(const QString& logPath, const QString& section, const QString& key, const QString& value);

} // namespace uninstall_log
