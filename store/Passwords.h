#pragma once

#include <QList>
#include <QString>

class CDaoDatabase;

// The database passwords of the installation, never written to a log or shown. The passwords of the files
// in the data folder (year books, eigentum.mdb, the address books, p1.mdb) travel with that folder: they are
// read from the data folder's own key file, so that a backup, a restore, a data folder moved onto another
// installation and a setup from a later medium keep the books readable. The program folder's key file holds
// only the catalogue's password (and the medium's settings).
namespace store {

enum class PasswordRole {
    YearBook,      // the year books and eigentum.mdb
    AuthorityBook, // Adresse_Behörde.MDB
    CustomerBook,  // Adresse_Kunde.MDB
    Layout,        // p1.mdb
    Catalogue,     // Korvalisto.mdb
    None,          // plz.mdb and other files without password
};

inline constexpr const char* ProgramKeyFileName = "Korvalisto.key";
inline constexpr const char* DataKeyFileName = "Korvalisto_Daten.key";

// The roles whose files lie in the data folder: year book, authority book, customer book and layout.
bool IsDataFolderRole(PasswordRole role);

// Reads the five passwords from the key file: an ini-like text, section [Kennwoerter], keys
// Jahrbuch, Behoerden, Kunden, Layout and Katalog, one "key=value" a line, the value trimmed of
// surrounding blanks as every profile value is; lines beginning with "#" or ";" ignored. False, and the
// passwords left as they were, when the file is missing or unreadable or a role has no value.
bool LoadPasswords(const QString& keyFilePath);
// The same for the passwords of `roles` only; the others stay as they were.
bool LoadKeyFile(const QString& keyFilePath, const QList<PasswordRole>& roles);
// Reads the program folder's key file: the catalogue's password is needed. The key file of an installation
// made before the data folder had a key file of its own holds the data folder's passwords as well; they are
// kept as the values for a data folder without a key file (LoadDataFolderKey). False when the file is missing
// or unreadable or has no catalogue password: the catalogue's password stays as it was, and there are no
// values for a data folder without a key file.
bool LoadProgramKeyFile(const QString& keyFilePath);

// The data folder's key file: `dataFolder` (ending with "/") plus DataKeyFileName.
QString DataKeyFilePath(const QString& dataFolder);

enum class DataKeyState {
    Loaded,     // the data folder's key file was read
    Written,    // it was missing and has been written from the program folder's values (an older installation)
    NotWritten, // the same, but it could not be written: the values are in use, the file is still missing
    Missing,    // no key file and no values to write one from: the data folder's files cannot be opened
    Incomplete, // a key file that cannot be read or lacks a password
};
// Takes the data folder's passwords from its key file. A data folder without one gets it written from the
// program folder's data values when that key file has them (owner-only). Missing and Incomplete leave the
// data folder's roles without a password, so that no file of that folder is made or opened with a key that
// is not its own.
DataKeyState LoadDataFolderKey(const QString& dataFolder);

// True when the key file can be read by others than its owner (group or world).
bool KeyFileReadableByOthers(const QString& keyFilePath);

// Engine error number of a store operation on a keyed file whose role has no password (text 63902).
constexpr long ErrPasswordMissing = 3902;
// Engine error number of a data folder's file that does not open with that folder's key (text 63903): it was
// made in another data folder, whose key file it needs.
constexpr long ErrForeignDataKey = 3903;
// Raises ErrPasswordMissing, naming `path`, when `role` has a password by rule but none was loaded: no
// keyed file is ever made, opened or written without its key.
void RequirePassword(PasswordRole role, const QString& path);

// Opens `database` at `path` with the password of `role`, as CDaoDatabase::Open does; a file of the data
// folder that does not open with the folder's key raises ErrForeignDataKey, naming the file.
void OpenKeyed(CDaoDatabase& database, const QString& path, bool exclusive, bool readOnly, PasswordRole role);

// Sets one password (tests and the builder of the installed files).
void SetPassword(PasswordRole role, const QString& password);
// The password of a role; empty for PasswordRole::None.
QString Password(PasswordRole role);
// The engine's connect text of a role: ";PWD=" plus its password, empty for PasswordRole::None.
QString ConnectText(PasswordRole role);

// Writes the key file with the current passwords, readable by its owner only (0600). False on failure.
bool WriteKeyFile(const QString& keyFilePath);
// The same with the passwords of `roles` only.
bool WriteKeyFile(const QString& keyFilePath, const QList<PasswordRole>& roles);
// The roles of the data folder's key file and of the program folder's, in the order the files list them.
QList<PasswordRole> DataFolderRoles();
QList<PasswordRole> ProgramFolderRoles();
// A fresh random password (32 letters and digits from the system's secure random source).
QString RandomPassword();

} // namespace store
