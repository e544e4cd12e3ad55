/*
 * Names table Behörde and maps its five columns to the members that the shared address-book code
 * reads and writes.
 */
#include "store/CBehoerdeDaten.h"

QString CBehoerdeDaten::table() {
    return QStringLiteral("Behörde");
}

const std::vector<CBehoerdeDaten::Field>& CBehoerdeDaten::fields() {
    // Built on first call; Strasse is a memo field, the others text of the default size.
    static const std::vector<Field> list = {
        {QStringLiteral("Name"), &CBehoerdeDaten::m_name},
        {QStringLiteral("Abteilung"), &CBehoerdeDaten::m_abteilung},
        {QStringLiteral("Strasse"), &CBehoerdeDaten::m_strasse, 0, dao::dbMemo},
        {QStringLiteral("PLZ"), &CBehoerdeDaten::m_plz},
        {QStringLiteral("Ort"), &CBehoerdeDaten::m_ort},
    };
    return list;
}
