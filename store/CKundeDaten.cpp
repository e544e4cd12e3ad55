/*
 * Names table Kunde and maps its nine columns to CKundeDaten's members for the shared address-book
 * code.
 */
#include "store/CKundeDaten.h"

QString CKundeDaten::table() {
    return QStringLiteral("Kunde");
}

const std::vector<CKundeDaten::Field>& CKundeDaten::fields() {
    // The order sets CreateDatabase's column order and the value order of Read and Write; 55
    // narrows the two date columns, and Strasse is a memo field.
    static const std::vector<Field> list = {
        {QStringLiteral("Vorname"), &CKundeDaten::m_vorname},
        {QStringLiteral("Name"), &CKundeDaten::m_name},
        {QStringLiteral("Geburtstag"), &CKundeDaten::m_geburtstag, 55},
        {QStringLiteral("Strasse"), &CKundeDaten::m_strasse, 0, dao::dbMemo},
        {QStringLiteral("PLZ"), &CKundeDaten::m_plz},
        {QStringLiteral("Ort"), &CKundeDaten::m_ort},
        {QStringLiteral("WBK"), &CKundeDaten::m_wbk},
        {QStringLiteral("Gültigkeit EWB"), &CKundeDaten::m_gueltigkeitEwb, 55},
        {QStringLiteral("Behörde"), &CKundeDaten::m_behoerde},
    };
    return list;
}
