/*
 * Labels each sheet of a multi-sheet page with its number, converting millimetres to device units
 * by `scale`.
 */
#include "printing/SheetLabel.h"

#include "printing/PageNumberFormat.h"
#include "printing/TextOutput.h"
#include "resources/StringTable.h"

namespace printing {

QString SheetOfText(int sheet, int count) {
    // Adding 1 turns the 0-based sheet into the number the reader sees.
    return FormatPageOf(resources::LoadString(536), sheet + 1, count);
}

void DrawSheetOf(gdi::CDC& dc, int sheet, int count, int originX, int originY, double scale) {
    if (count < 2)
        return;
    // At 600 dpi (scale 23.622) the box starts 3496 units right of the origin.
    const int left = originX + int(148 * scale);
    const int top = originY + int(10 * scale);
    DrawTextInFont(dc, SheetOfText(sheet, count), left, top, int(60 * scale), int(6 * scale), DT_RIGHT | DT_WORDBREAK,
                   QStringLiteral("Times New Roman"), int(-12 * scale) / 3, 400);
}

} // namespace printing
