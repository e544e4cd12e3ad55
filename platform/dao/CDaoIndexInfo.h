#pragma once

#include <QString>

// The description of an index on one field (the only kind the system creates).
struct CDaoIndexInfo {
    QString m_strName;
    QString m_strField;
    bool m_bDescending = false;
    bool m_bPrimary = false;
    bool m_bUnique = false;
    bool m_bRequired = false;
    bool m_bClustered = false;
    bool m_bIgnoreNulls = false;
};
