#pragma once

#include "platform/dao/DaoConstants.h"

#include <QString>

// The description of one field of a table: what CDaoTableDef::CreateField takes and GetFieldInfo gives.
struct CDaoFieldInfo {
    QString m_strName;
    short m_nType = dao::dbText;
    long m_lSize = 255;
    long m_lAttributes = dao::dbVariableField | dao::dbUpdatableField;
    short m_nOrdinalPosition = 0;
    bool m_bRequired = false;
    bool m_bAllowZeroLength = true;
    long m_lCollatingOrder = 1033;
    QString m_strDefaultValue;
};
