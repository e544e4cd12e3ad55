#pragma once

#include "platform/system/KeyFile.h"

#include <QList>
#include <QString>
#include <QStringList>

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

inline constexpr const char* ProgramKeyFileName = keyfile::ProgramKeyFileName;
inline constexpr const char* DataKeyFileName = keyfile::DataKeyFileName;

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
    NotFitting, // a key file whose passwords the folder's files refuse: it was not taken
};
// Takes the data folder's passwords from its key file. A data folder without one, or with one that cannot
// be read (emptied by a crash), gets it written from the program folder's data values when that key file has
// them and the folder's files open with them; a data folder without one that holds a copy of an older
// installation's program key file (ProgramKeyFileName) gets it written from that copy in the same way.
// Missing and Incomplete leave the data folder's roles without a password, so that no file of that folder is
// made or opened with a key that is not its own.
DataKeyState LoadDataFolderKey(const QString& dataFolder);
// Takes the data folder's passwords from the key file `keyFilePath` that the dealer chose (a data folder's
// key file or the program folder's key file of an older installation) and writes them into the data folder's
// key file: Written or NotWritten. Incomplete when the chosen file lacks a password, NotFitting when the
// folder's files do not open with its passwords; the passwords then stay as they were.
DataKeyState TakeDataKeyFile(const QString& dataFolder, const QString& keyFilePath);

// True when the key file can be read by others than its owner (group or world).
bool KeyFileReadableByOthers(const QString& keyFilePath);

// Engine error number of a store operation on a keyed file whose role has no password (text 63902).
constexpr long ErrPasswordMissing = 3902;
// Engine error number of a data folder's file that does not open with that folder's key (text 63903): it was
// made in another data folder, whose key file it needs, or its first page is damaged, which no key opens.
constexpr long ErrForeignDataKey = 3903;
// Raises ErrPasswordMissing, naming `path`, when `role` has a password by rule but none was loaded: no
// keyed file is ever made, opened or written without its key.
void RequirePassword(PasswordRole role, const QString& path);

// Opens `database` at `path` with the password of `role`, as CDaoDatabase::Open does; a file of the data
// folder that does not open with the folder's key raises ErrForeignDataKey, naming the file, or, when the
// folder's other files open with that key, the engine's error of a damaged file.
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
// The role of a database file of the data folder by its name: the address books and p1.mdb by their names,
// every other database (eigentum.mdb, the year books) a year book; PasswordRole::None for a file that is no
// database (its name does not end with ".mdb").
PasswordRole DataFolderFileRole(const QString& fileName);

// Gives the databases `fileNames` of `folder`, keyed with the passwords of the key file `fromKeyFile`, those
// of the key file `toKeyFile` instead: the step that keeps a data folder's books readable when its key file
// is replaced by another folder's. A file that opens with neither (made in a third folder) is left as it is.
// False, with `failed` the file, when a file that opens with the old key cannot be given the new one; the
// files given the new key before it keep it, so the caller works on a copy it can drop. Does nothing (true)
// when either key file lacks a password or both hold the same ones.
bool RekeyDataFolderFiles(const QString& folder, const QStringList& fileNames, const QString& fromKeyFile,
                          const QString& toKeyFile, QString* failed = nullptr);

// A fresh random password (32 letters and digits from the system's secure random source).
QString RandomPassword();

} // namespace store
