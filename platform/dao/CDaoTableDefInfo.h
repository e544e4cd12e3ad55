#pragma once

#include <QString>

// What the engine tells about one table of a database.
struct CDaoTableDefInfo {
    QString m_strName;
    long m_lAttributes = 0;
};
