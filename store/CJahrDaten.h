#pragma once

#include <QString>

// One row of the year catalogue Korvalisto.mdb: the name of a year book ("Korvalisto 2006").
class CJahrDaten {
public:
    QString m_bezeichnung;

    static int Count(const QString& path);
    int Read(const QString& path, int position);
};
