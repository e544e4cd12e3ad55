#pragma once

#include <QString>

// The database passwords of the installation. They are settings of the installation, read at
// start-up from the key file in the program folder, and never written to a log or shown.
namespace store {

enum class PasswordRole {
    YearBook,      // the year books and eigentum.mdb
    AuthorityBook, // Adresse_Behörde.MDB
    CustomerBook,  // Adresse_Kunde.MDB
    Layout,        // p1.mdb
    Catalogue,     // Korvalisto.mdb
    None,          // plz.mdb and other files without password
};

// Reads the five passwords from the key file: an ini-like text, section [Kennwoerter], keys
// Jahrbuch, Behoerden, Kunden, Layout and Katalog, one "key=value" a line, the value trimmed of
// surrounding blanks as every profile value is; lines beginning with "#" or ";" ignored. False, and the
// passwords left as they were, when the file is missing or unreadable or a role has no value.
bool LoadPasswords(const QString& keyFilePath);
// True when the key file can be read by others than its owner (group or world).
bool KeyFileReadableByOthers(const QString& keyFilePath);

// Engine error number of a store operation on a keyed file whose role has no password (text 63902).
constexpr long ErrPasswordMissing = 3902;
// Raises ErrPasswordMissing, naming `path`, when `role` has a password by rule but none was loaded: no
// keyed file is ever made, opened or written without its key.
void RequirePassword(PasswordRole role, const QString& path);

// Sets one password (tests and the builder of the installed files).
void SetPassword(PasswordRole role, const QString& password);
// The password of a role; empty for PasswordRole::None.
QString Password(PasswordRole role);
// The engine's connect text of a role: ";PWD=" plus its password, empty for PasswordRole::None.
QString ConnectText(PasswordRole role);

// Writes the key file with the current passwords, readable by its owner only (0600). False on failure.
bool WriteKeyFile(const QString& keyFilePath);
// A fresh random password (32 letters and digits from the system's secure random source).
QString RandomPassword();

} // namespace store
