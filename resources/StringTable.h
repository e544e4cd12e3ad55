#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The program's German texts, addressed by their resource number. The texts live in
// resources/strings/*.tsv, one "number<TAB>text" a line, with \n, \r, \t, \0 and \\ as escapes.
namespace resources {

// The text of string `id`; an empty text when the table has no such number.
QString LoadString(int id);

// Whether the table holds string `id`.
bool HasString(int id);

// A string whose parts are separated by NUL characters (the toolbar button texts), split into its parts.
QStringList LoadStringList(int id);

// Every number of the table, ascending (for checks over the whole table).
QList<int> AllStringIds();

// Reads every "*.tsv" file of `folder` (a resource folder such as ":/strings") in the format above into a
// table of its own; a program with its own numbering (the setup, the uninstaller) keeps its texts apart
// from the register program's this way. A malformed line or a number given twice ends the program.
QHash<int, QString> ReadStringTable(const QString& folder);

} // namespace resources
