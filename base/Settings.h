#pragma once

#include <QString>
#include <QStringList>

// One key of the program's ini files with the default every reader uses.
struct SettingKey {
    const char* section;
    const char* key;
    const char* defaultValue;
};

// Every section and key of inst.ini, the per-computer settings file and the pick-list files.
namespace keys {
// inst.ini in the program folder.
inline constexpr SettingKey DatenPath{"Daten", "Path", ""};
inline constexpr SettingKey PathPrg{"Path", "PRG", ""};
// The per-computer settings file.
inline constexpr SettingKey StartXPos{"Start", "XPos", "0"};
inline constexpr SettingKey StartYPos{"Start", "YPos", "0"};
inline constexpr SettingKey StartW{"Start", "W", ""};
inline constexpr SettingKey StartH{"Start", "H", ""};
inline constexpr SettingKey StartErsteSchritte{"Start", "ErsteSchritte", "1"};
inline constexpr SettingKey AnfangShow{"Anfang", "Show", "0"};
inline constexpr SettingKey ChmPath{"CHM", "Path", ""};
inline constexpr SettingKey ChmLink1{
    "CHM", "Link1", "Hilfe im Netzwerk: die Freigabe (NFS, SMB/CIFS) muss eingebunden und lesbar sein."};
inline constexpr SettingKey ChmLink2{"CHM", "Link2",
                                     "Langsame oder getrennte Netzlaufwerke: Hilfedateien lokal kopieren (unten)."};
inline constexpr SettingKey ChmLink3{"CHM", "Link3", "Fragen zu Freigaben im Netzwerk beantwortet Ihr Systembetreuer."};
inline constexpr SettingKey KorvalistoJahr{"Korvalisto", "Jahr", "Korvalisto 2006"};
inline constexpr SettingKey SortCol{"Sort", "Col", "1"};
inline constexpr SettingKey SortUp{"Sort", "UP", "0"};
inline constexpr SettingKey SucheFeldstr1{"Suche", "feldstr1", ""};
inline constexpr SettingKey SucheSuchstr1{"Suche", "suchstr1", ""};
// The folder of the file opened last in the address import.
inline constexpr SettingKey ImportVerzeichnis{"Import", "Verzeichnis", ""};
// The pick-list files Waffenart.ini, Waffenkaliber.ini and Waffenhersteller.ini in the data folder.
inline constexpr SettingKey EintragAnzahl{"Eintrag", "Anzahl", "0"};
} // namespace keys

// The number value of a settings text: its leading decimal integer (leading blanks skipped, an optional
// sign allowed); 0 for a text without one, the empty text included.
int NumberValue(const QString& text);

// Reads a key of an ini file, the default when it is missing; at most size - 1 characters are returned.
// `file` is used unchanged when it is absolute, otherwise it is taken inside ProgramFolder.
QString ReadSettingString(const QString& section, const QString& key, const QString& defaultValue, const QString& file,
                          int size = 512);
// Writes a key of an ini file (same path rule); nothing is written when the file's folder is missing.
// Returns whether the key was written.
bool WriteSettingString(const QString& section, const QString& key, const QString& value, const QString& file);

// A key with its default, in `file` (the settings file when none is given).
QString ReadSetting(const SettingKey& key, const QString& file = {});
bool WriteSetting(const SettingKey& key, const QString& value, const QString& file = {});

// The entries of the pick-list file DataFolder + fileName, in their order (each at most 254 characters); the count the
// file gives is only a bound.
QStringList ReadPickList(const QString& fileName);
