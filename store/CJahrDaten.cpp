/*
 * Counts the rows of table Jahr in the catalogue and reads one row's Bezeichnung; a failed read
 * returns 0 and keeps the previous name.
 */
#include "store/CJahrDaten.h"

#include "store/StoreTable.h"

namespace {
const QString kJahrTable = QStringLiteral("Jahr");
}

int CJahrDaten::Count(const QString& path) {
    return StoreTable::count(path, store::PasswordRole::Catalogue, kJahrTable);
}

int CJahrDaten::Read(const QString& path, int position) {
    QStringList v;
    if (!StoreTable::readColumns(path, store::PasswordRole::Catalogue, kJahrTable, position,
                                 {QStringLiteral("Bezeichnung")}, v))
        return 0;
    m_bezeichnung = v[0];
    return 1;
}
