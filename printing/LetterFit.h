#pragma once

#include "platform/gdi/CDC.h"

#include <QString>
#include <QStringView>

// Texts in the fixed boxes of a letter or receipt (the sender line, the head, the address, the subject and the
// footnote stand where the envelope window and the letter paper want them): a text that needs more room than
// its box is set in a smaller font, down to a floor, so that it prints whole in the box.
namespace printing {

// The smallest font a fixed box sets its text in, in thirds of a millimetre (a character height of 2 mm).
inline constexpr int FitFloorFontSize = -6;

// What the fit gives: the character height to draw with (device units, negative), the height the text then
// takes (device units) and whether it fits the box at that height.
struct FittedText {
    int characterHeight = 0;
    int textHeight = 0;
    bool fits = true;
};

// The largest character height from `characterHeight` down to `floorHeight` (both negative, device units) at
// which `text`, broken into lines of the box's width as DrawTextRect breaks it with `flags`, takes no more
// than `height`; at the floor when even that is too large (fits is false then).
FittedText FitText(gdi::CDC& dc, QStringView text, int width, int height, unsigned flags, const QString& face,
                   int characterHeight, int floorHeight, int weight);

// A fixed box of a letter form as its layout row places it (built-in values where the form's table of p1.mdb
// has no such row) and the font in force for it: rows 0 sender line, 1 head, 2 address, 3 date, 4 subject,
// 5 footnote.
struct LetterBox {
    int breite = 0;
    int hoehe = 0;
    QString face;
    int fontSize = 0;
    int weight = 0;
};
LetterBox LetterBoxOf(int briefArt, int row);

// The form's layout table in p1.mdb by its row of table Einstellungen (0 removal receipt, 1 entry receipt,
// 2 and 3 the letters to the authority after a purchase and after a sale).
QString LetterLayoutTable(int briefArt);

// Whether `text` prints whole in the box of `row` of the form: at printer resolution, in the font in force
// there, made smaller down to the floor when it must be.
bool PrintsWhole(int briefArt, int row, const QString& text);
// The same in a box read before.
bool PrintsWhole(const LetterBox& box, const QString& text);

} // namespace printing
