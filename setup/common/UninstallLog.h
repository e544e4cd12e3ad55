#pragma once

#include <QDateTime>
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
// Beside each "Datei" entry, under the same number: the size and the SHA-256 of what the setup wrote, as
// "<size> <sha256 in hex>", so that the uninstaller knows whether the file is still what was installed.
inline constexpr const char* ContentSection = "Inhalt";
// Files of the data folder that the setup found changed by the dealer and left as they were (numbered, with
// "Anzahl"): not installed by this run, so never removed by the uninstaller.
inline constexpr const char* KeptSection = "Behalten";
// Folders the setup made for the menu entries (the menu folders that were missing), in the order made.
inline constexpr const char* MenuFolderSection = "MenueOrdner";
// The data folder's key file: the uninstaller keeps it while books stay beside it, so it outlasts the
// installation that wrote it.
inline constexpr const char* DataKeyFileName = "Korvalisto_Daten.key";

// The log named `name` in `folder` (ending with "/"): the setup names it "uinst32kmd.ini", the uninstaller
// "uinst32kmd.INI"; both mean the same file, so an existing file whose name differs only in case is taken.
// Otherwise `folder` + `name`.
QString LogPath(const QString& folder, const QString& name);

// The log named `name` in the Windows folder, found as LogPath does. The setup and the uninstaller both
// reach the log through this, so they always mean the same file.
QString WindowsFolderLog(const QString& name);

// Records entry `number` of `section` ("Dir" or "Datei") as `path` and sets the section's count to `number`.
// A folder path is written without its closing "/". False when the log cannot be written.
bool WriteEntry(const QString& logPath, const char* section, int number, const QString& path);

// Records the size and the SHA-256 of the file at `path` as entry `number` of "Inhalt". False when the file
// cannot be read or the log cannot be written.
bool WriteContent(const QString& logPath, int number, const QString& path);

// "<size> <sha256 in hex>" of the file at `path` as it is now; empty when it cannot be read.
QString ContentOf(const QString& path);

// The count of `section` (0 when the log, the section or the key is missing or not a number).
int EntryCount(const QString& logPath, const char* section);

// Entries 1 to the count of `section`, in order; a missing key gives an empty text at its place. Every
// entry has a line of its own, so a damaged count larger than the file's lines is read as that many.
QStringList Entries(const QString& logPath, const char* section);

// Whether the file at `path` is still what the setup wrote: its content is `recorded` ("<size> <sha256>"), or,
// for a file logged without a record (by an earlier setup), it is not newer than `writtenAt`, the log's time.
bool AsInstalled(const QString& path, const QString& recorded, const QDateTime& writtenAt);

// Starts the log of a new installation: the file is written anew, keeping only the start-up's record of the
// OLE update. False when the old log cannot be removed.
bool StartAnew(const QString& logPath);

// Starts the log anew for a setup into the folder of an installation that was removed, keeping the entries
// of what the removal left there on purpose and is still in place: the folders the setup made that still
// hold something (the data folder and the levels above it), the files still as the setup wrote them (the
// data folder's key file, kept while books stay beside it) with their records, and the menu folders. Each
// path once, renumbered from 1 in the order of the old log. False when the old log cannot be removed.
bool StartAnewAfterRemoval(const QString& logPath);

// A plain value of the log.
QString Value(const QString& logPath, const QString& section, const QString& key, const QString& defaultValue = {});
bool SetValue(const QString& logPath, const QString& section, const QString& key, const QString& value);

} // namespace uninstall_log

// The log as the uninstaller reads it: what it lists and when it was last written.
class UninstallLog {
public:
    // The log at `path`; a path that is no file reads as a log without entries.
    explicit UninstallLog(const QString& path);

    // The log's path, or an empty text when there is none.
    QString filePath() const { return m_path; }
    bool exists() const { return !m_path.isEmpty(); }

    // Keys 1 to "Anzahl" of "Datei" and of "Dir", in key order; a missing key gives an empty text.
    QStringList files() const;
    QStringList folders() const;
    // For each of files(): the content the setup recorded ("<size> <sha256>"), or an empty text for a file
    // logged without one (a log of an earlier setup).
    QStringList contents() const;

    // "Path", "Execute" with a closing "/", or `defaultFolder` when the log gives none.
    QString installFolder(const QString& defaultFolder) const;
    // "Gruppe", "Name", or `defaultName` when the log gives none.
    QString groupName(const QString& defaultName) const;

    // Whether the post-install steps (menu group, launcher) ran to their end for the installation the log
    // names: they write "Anzahl", "Files" last.
    bool postInstallDone() const;
    // Whether a file of the log, a data folder's key file aside, is still there as the setup wrote it: the
    // installation the log names is (partly) still in place, and only this log can remove it.
    bool holdsInstalledFiles() const;

    // When the log was last written: the setup writes it after every file it installs, so a file it
    // installed is never newer than this.
    QDateTime writtenAt() const { return m_writtenAt; }

private:
    QString m_path;
    QDateTime m_writtenAt;
};
