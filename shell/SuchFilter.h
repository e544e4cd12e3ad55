#pragma once

#include <QString>

// The main view's search state: up to three pairs of a field of table Waffen and a search text, and how
// they are matched. The search dialog sets it; "Tabelle alle anzeigen" empties its fields and texts.
struct SuchFilter {
    QString feldstr1, feldstr2, feldstr3; // field names, from the search dialog's fixed list
    QString suchstr1, suchstr2, suchstr3; // search texts
    int GrossKlein = 0;                   // 1: case-sensitive
    int Oder = 0;                         // 1: pairs joined by OR instead of AND
    int GanzesFeld = 0;                   // 1: the whole field equals the text
    int VomAnfang = 0;                    // 1: the field begins with the text

    // How many pairs take part (0 to 3): pair 1 when its field and text are set, pair 2 when pair 1 does
    // and its own field and text are set, pair 3 likewise after pair 2.
    int PairCount() const;
    const QString& Field(int pair) const; // pair 0, 1 or 2
    const QString& Text(int pair) const;

    // The engine's find criteria of the taking pairs, e.g. "[Waffenart] Like '*Flinte*' AND [..] = '..'":
    // every quote of a text doubled, every "]" of a field name doubled. Empty when no pair takes part.
    QString Criteria() const;

    // Empties the field names and texts; the flags stay.
    void ClearTexts();
};
