#pragma once

#include "platform/gdi/CDC.h"

#include <QString>

// An entry whose page takes more than one sheet (a list page or a letter of long values) says on each sheet
// which of them it is, so that a loose sheet can be put back in its place.
namespace printing {

// "Blatt n von m" for the 0-based sheet `sheet` of `count`.
QString SheetOfText(int sheet, int count);

// Draws SheetOfText at the sheet's top right (right-aligned in the box from 148 to 208 mm, 10 mm from the
// top, where neither a letter's head nor a list's title stands), in 4 mm Times New Roman; the page's corner
// is at originX, originY (device units), `scale` device units per millimetre. Nothing for a single sheet.
void DrawSheetOf(gdi::CDC& dc, int sheet, int count, int originX, int originY, double scale);

} // namespace printing
