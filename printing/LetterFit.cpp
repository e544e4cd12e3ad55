/*
 * Fits texts into the fixed boxes of letter forms. FitText measures wrapped text at a character
 * height and, if it is too tall, searches down toward a floor height. LetterBoxOf gives a box's
 * size and font, taking built-in values for any row the form's table in p1.mdb lacks. PrintsWhole
 * checks a text at 600 dpi in that box.
 */
#include "printing/LetterFit.h"

#include "base/Globals.h"
#include "platform/dao/CDaoException.h"
#include "platform/gdi/CRecordingDC.h"
#include "printing/TextOutput.h"
#include "store/CDruckFeld.h"

#include <array>

namespace printing {

FittedText FitText(gdi::CDC& dc, QStringView text, int width, int height, unsigned flags, const QString& face,
                   int characterHeight, int floorHeight, int weight) {
    auto measure = [&](int h) {
        // DT_SINGLELINE is cleared so the measure wraps at the width, as the printed text does.
        return DrawTextInFont(dc, text, 0, 0, width, height, (flags & ~unsigned(DT_SINGLELINE)) | DT_CALCRECT, face, h,
                              weight);
    };
    FittedText fitted{characterHeight, measure(characterHeight), true};
    // Heights are negative, so a height at or above the floor is already no larger than the floor
    // and is returned as it is, fitting or not.
    if (fitted.textHeight <= height || characterHeight >= floorHeight)
        return fitted;
    // The text needs a smaller font: the largest height between the floor and the given one at which it fits.
    int tooLarge = characterHeight; // magnitudes grow toward zero: characterHeight < floorHeight < 0
    const int atFloor = measure(floorHeight);
    if (atFloor > height)
        return FittedText{floorHeight, atFloor, false};
    int fitting = floorHeight;
    int fittingHeight = atFloor;
    // Binary search between a height known too large and one known to fit. With characterHeight
    // -30 and floor -12, the first middle is -21; if that fits it becomes the new fitting height,
    // and the search ends when the two are adjacent.
    while (fitting - tooLarge > 1) {
        const int middle = tooLarge + (fitting - tooLarge) / 2;
        const int taken = measure(middle);
        if (taken <= height) {
            fitting = middle;
            fittingHeight = taken;
        } else {
            tooLarge = middle;
        }
    }
    return FittedText{fitting, fittingHeight, true};
}

QString LetterLayoutTable(int briefArt) {
    static const std::array<QString, 4> tables = {QStringLiteral("Austragung"), QStringLiteral("Eintragung"),
                                                  QStringLiteral("Behörde_Kauf"), QStringLiteral("Behörde_Verkauf")};
    // Any number outside 0 to 3 gives the table of form 0.
    return tables[size_t(briefArt >= 0 && briefArt < 4 ? briefArt : 0)];
}

LetterBox LetterBoxOf(int briefArt, int row) {
    struct BuiltIn {
        int row, breite, hoehe;
    };
    // The rows in the order the page draws them: a row without a font of its own keeps the one before it.
    static const std::array<BuiltIn, 6> order = {
        {{0, 120, 4}, {2, 90, 39}, {3, 50, 9}, {1, 60, 29}, {4, 166, 30}, {5, 166, 35}}};
    LetterBox box;
    box.face = QStringLiteral("Times New Roman");
    // The walk stops at the requested row. A row not listed gets the values of row 5.
    for (const BuiltIn& element : order) {
        box.breite = element.breite;
        box.hoehe = element.hoehe;
        if (element.row == 0) {
            box.fontSize = -8;
            box.weight = 900;
        } else if (element.row == 2) {
            box.fontSize = -12;
            box.weight = 400;
        }
        CDruckFeld layout;
        bool found = false;
        try {
            found = layout.Read(DataFolder + QStringLiteral("p1.mdb"), LetterLayoutTable(briefArt), element.row) == 1;
        } catch (const CDaoException&) {
            // A layout that cannot be read leaves the built-in box; the printing reports its own errors.
            found = false;
        }
        if (found) {
            box.breite = layout.m_breite;
            box.hoehe = layout.m_hoehe;
            box.face = layout.m_font;
            box.fontSize = layout.m_fontSize;
            box.weight = layout.m_fontEigenschaften;
        }
        if (element.row == row)
            break;
    }
    return box;
}

bool PrintsWhole(int briefArt, int row, const QString& text) {
    return text.isEmpty() || PrintsWhole(LetterBoxOf(briefArt, row), text);
}

bool PrintsWhole(const LetterBox& box, const QString& text) {
    if (text.isEmpty())
        return true;
    const int dotsPerInch = 600;
    // Box sizes are in millimetres: 600 / 25.4 is about 23.6 dots per mm. A font size of -12
    // thirds of a millimetre gives int(-283.5) / 3 = -94 dots, about 4 mm.
    const double scale = dotsPerInch / 25.4;
    gdi::CRecordingDC dc(dotsPerInch);
    return FitText(dc, text, int(box.breite * scale), int(box.hoehe * scale), DT_WORDBREAK, box.face,
                   int(box.fontSize * scale) / 3, int(FitFloorFontSize * scale) / 3, box.weight)
        .fits;
}

} // namespace printing
