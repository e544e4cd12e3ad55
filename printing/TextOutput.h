#pragma once

#include "platform/gdi/CDC.h"

#include <QStringView>

// Text output into rectangles: the one text primitive every printout draws its texts with.
namespace printing {

// Flags of DrawTextRect and CountTextLines.
enum TextRectFlags : unsigned {
    DT_CENTER = 0x0001,          // centre each line horizontally
    DT_RIGHT = 0x0002,           // right-align each line (before DT_CENTER)
    DT_VCENTER = 0x0004,         // centre the block of lines vertically
    DT_BOTTOM = 0x0008,          // align the block at the bottom (DT_VCENTER first)
    DT_WORDBREAK = 0x0010,       // break a line when it gets wider than the box
    DT_SINGLELINE = 0x0020,      // only the first line
    DT_EXPANDTABS = 0x0040,      // each line with tab expansion, default stops, tab origin at the line's start
    DT_LOWBYTEONLY = 0x0080,     // clear every flag above the low byte before anything else
    DT_NOCLIP = 0x0100,          // each line unclipped
    DT_EXTERNALLEADING = 0x0200, // line height = font height plus the font's external leading
    DT_CALCRECT = 0x0400,        // measure only: nothing is drawn
    DT_JUSTIFY = 0x8000,         // justify the lines
};

// Writes `text` (its first `length` units; a negative length: up to the first NUL or the end) into the box
// x, y, width, height of `dc` in the selected font: breaks it into lines, aligns them, places them for a
// layout turned by `angle` (0, 90, 180, 270 degrees counter-clockwise; any other value is 0; the caller
// selects a font of that escapement) and returns the lines' height, the number of lines output times the line
// height (negative for angle 180). Lines are broken against width - 5; output is clipped 3 units right of the
// box for angle 0.
int DrawTextRect(gdi::CDC& dc, QStringView text, int length, int x, int y, int width, int height, unsigned flags,
                 int angle = 0);

// DrawTextRect of `text` in a font made for it and deleted after it: face `face` (cut to the face-name
// length), character height `characterHeight` device units, weight `weight`. Returns DrawTextRect's height.
int DrawTextInFont(gdi::CDC& dc, QStringView text, int x, int y, int width, int height, unsigned flags,
                   const QString& face, int characterHeight, int weight);

// The number of lines of `text` in `rect` (DrawTextRect's working rectangle: breaks after blanks against
// right - 5 - left; the line that crosses the bottom counts). With DT_CALCRECT the rectangle's bottom (and
// with DT_SINGLELINE its right edge) is moved to what the text takes.
int CountTextLines(gdi::CDC& dc, QStringView text, int length, gdi::RECT& rect, unsigned flags);

// Draws the first `length` units of `text` at x, y clipped to `clip`, the spare width of the clip rectangle
// shared out over the line's blanks when the line is wider than half the rectangle.
void DrawJustifiedLine(gdi::CDC& dc, int x, int y, int length, const gdi::RECT& clip, QStringView text);

} // namespace printing
