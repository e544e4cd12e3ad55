#pragma once

#include "store/CAdressDaten.h"

#include <vector>

// A customer's address: one row of table Kunde of the customer address book.
class CKundeDaten : public CAdressDaten<CKundeDaten> {
public:
    QString m_vorname;
    QString m_name;
    QString m_geburtstag;
    QString m_strasse;
    QString m_plz;
    QString m_ort;
    QString m_wbk;
    QString m_gueltigkeitEwb;
    QString m_behoerde;

    static constexpr store::PasswordRole kRole = store::PasswordRole::CustomerBook;
    static QString table();
    static const std::vector<Field>& fields();
};
