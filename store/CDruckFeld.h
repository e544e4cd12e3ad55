#pragma once

#include <QString>

// One element of a printed form's layout: a row of a layout table of p1.mdb.
class CDruckFeld {
public:
    QString m_text;
    QString m_font;
    // Defined only after a Read that returned 1.
    int m_posX = 0;
    int m_posY = 0;
    int m_hoehe = 0;
    int m_breite = 0;
    int m_fontSize = 0;
    int m_fontEigenschaften = 0;

    // Reads row `position` of layout table `table`; numbers as atoi reads them (empty or
    // non-numeric gives 0). 1 done; 0 for an empty table or position -1, the record unchanged.
    int Read(const QString& path, const QString& table, int position);
};
