#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The key files of the installation, read and written by the register program and by the setup alike: an
// ini-like text with the section [Kennwoerter] and one "key=value" a line, the value trimmed of surrounding
// blanks; lines beginning with "#" or ";" are ignored, keys are matched without regard to case. A key file
// is written only whole (sys::SafeFile) and readable by its owner only from its creation on.
namespace keyfile {

// The program folder's key file (the catalogue's password and the medium's settings) and the data folder's
// (the passwords of the files that lie in it).
inline constexpr const char* ProgramKeyFileName = "Korvalisto.key";
inline constexpr const char* DataKeyFileName = "Korvalisto_Daten.key";

// The keys of the passwords: the year books and eigentum.mdb, the authority book, the customer book, the
// layout file p1.mdb and the catalogue.
inline constexpr const char* YearBookKey = "Jahrbuch";
inline constexpr const char* AuthorityBookKey = "Behoerden";
inline constexpr const char* CustomerBookKey = "Kunden";
inline constexpr const char* LayoutKey = "Layout";
inline constexpr const char* CatalogueKey = "Katalog";
// The keys of the data folder's key file, in the order it lists them.
inline constexpr const char* DataKeys[] = {YearBookKey, AuthorityBookKey, CustomerBookKey, LayoutKey};

using Entries = QList<QPair<QString, QString>>;

// The values of `path` by key, in the order of the file (a key given twice: the last one); false when the
// file cannot be read. A file without section [Kennwoerter] gives no values.
bool Read(const QString& path, Entries& values);
// The value of `key` in `values`; empty when it has none.
QString Value(const Entries& values, const QString& key);
// Whether `values` holds a value for each of `keys`.
bool HasAll(const Entries& values, const QList<QString>& keys);
// The four values of the data folder's files from `values`, in the order of DataKeys; empty unless all four
// are there.
Entries DataValues(const Entries& values);

// Writes `values` (in their order) as the whole new content of `path`, owner-only (0600); false on failure,
// and an existing file stays as it was.
bool Write(const QString& path, const Entries& values);

} // namespace keyfile
