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
// Jahrbuch, Behoerden, Kunden, Layout and Katalog, one "key=value" a line (value up to the line's end),
// lines beginning with "#" or ";" ignored. False, and the passwords left as they were, when the file
// is missing or unreadable or a role has no value.
bool LoadPasswords(const QString& keyFilePath);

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
