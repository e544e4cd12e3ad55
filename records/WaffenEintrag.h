#pragma once

#include <QString>

#include <vector>

class CDaoRecordset;

// One row of a weapon list (the main list, the bulk removal's lists): where the entry stands in table
// Waffen, its running number in the list and the texts the lists show. Sorting works on these values only,
// never on the database.
// The values a list column can show.
enum class WaffenFeld {
    Position,
    Nummer,
    Waffenart,
    Waffenkaliber,
    Waffenhersteller,
    Modellbezeichnung,
    Waffennummer,
    Eingangsdatum,
    Ausgangsdatum,
    Bemerkung,
};

struct WaffenEintrag {
    int Position = 0; // 0-based position in the natural order of table Waffen
    int Nummer = 0;   // running number: list index at loading + 1
    QString Waffenart, Waffenkaliber, Waffenhersteller, Modellbezeichnung, Waffennummer, Eingangsdatum, Ausgangsdatum,
        Bemerkung;

    // The current row of a record set over table Waffen, with running number `nummer`.
    static WaffenEintrag FromRecordset(CDaoRecordset& recordset, int nummer);

    // The text of `feld`.
    QString Text(WaffenFeld feld) const;
};

// The order of two entries on `feld`, ascending: the numbers as numbers, the dates by the engine's date key,
// every other text without regard to case in German order. Negative, zero or positive.
int CompareEntries(const WaffenEintrag& a, const WaffenEintrag& b, WaffenFeld feld);

// Which way each column of a list sorts next: 0 ascending, otherwise descending. A header click sorts by the
// stored way and then turns that column's way round.
class SortState {
public:
    explicit SortState(int columns) : m_direction(size_t(columns), 0) {}

    int columns() const { return int(m_direction.size()); }
    short direction(int column) const;
    void setDirection(int column, short direction);
    // 0 becomes 1 and anything else 0.
    void turn(int column);
    void reset();

private:
    std::vector<short> m_direction;
};
