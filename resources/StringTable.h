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

// The text of string `id` of another program's table: the "*.tsv" files of the resource folder `tableFolder`
// (such as ":/uinst32kmd"), so that the numbers of different programs never mix; empty when it has no such number.
QString LoadStringFrom(const QString& tableFolder, int id);

// Every number of the table, ascending (for checks over the whole table).
QList<int> AllStringIds();

// Reads every "*.tsv" file of `folder` (a resource folder such as ":/strings") in the format above into a
// table of its own; a program with its own numbering (the setup, the uninstaller) keeps its texts apart
// from the register program's this way. A malformed line or a number given twice ends the program.
QHash<int, QString> ReadStringTable(const QString& folder);

} // namespace resources
