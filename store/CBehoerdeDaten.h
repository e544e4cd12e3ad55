#pragma once

#include "store/CAdressDaten.h"

#include <vector>

// An authority's address: one row of table Behörde of the authority address book.
class CBehoerdeDaten : public CAdressDaten<CBehoerdeDaten> {
public:
    QString m_name;
    QString m_abteilung;
    QString m_strasse;
    QString m_plz;
    QString m_ort;

    static constexpr store::PasswordRole kRole = store::PasswordRole::AuthorityBook;
    static QString table();
    static const std::vector<Field>& fields();
};
