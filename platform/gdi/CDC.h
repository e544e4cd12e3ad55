#pragma once

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/Gdi.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace gdi {

// A device context: the drawing surface every printout is drawn on (the preview's page area, a printer, a
// PDF file, an image or a recording for tests). Coordinates are integer device units, x to the right and
// y downward, with no mapping mode; a text position is the top-left corner of its first character cell
// unless SetTextAlign says otherwise.
//
// The context keeps the selected font, pen and brush, the background mode and colour, the text colour and
// alignment and the clip region. Selecting an object returns the one selected before; every context starts
// with its own stock font, a one-unit black pen and a white brush, opaque background in white, black text.
//
// Text is Unicode: a character is a code point of the text (a surrogate pair is one character; its advance
// stands at its first unit, its second unit advances by 0). Widths and heights come from the selected font
// as the concrete context measures it.
class CDC {
public:
    // One text output as it reaches the surface.
    struct TextRun {
        enum Kind { Text, ExtText, TabbedText };
        Kind kind = Text;
        int x = 0; // the reference point, as passed
        int y = 0;
        QString text;
        std::vector<int> advances; // one per UTF-16 unit of text: the pen moves by it after the character
        unsigned options = 0;      // ETO_ flags of ExtTextOut
        std::optional<RECT> rect;  // ExtTextOut's rectangle (clip with ETO_CLIPPED, fill with ETO_OPAQUE)
        LOGFONT font;
        TEXTMETRIC metrics;
        COLORREF textColor = 0;
        COLORREF bkColor = 0;
        int bkMode = OPAQUE;
        unsigned textAlign = TA_LEFT | TA_TOP;
        std::optional<RECT> clipRegion; // the selected clip region, if any

        int width() const;
        // The area outside of which nothing of this run shows, when there is such a limit: the clip
        // region and, with ETO_CLIPPED, the rectangle.
        std::optional<RECT> effectiveClip() const;
    };

    // One rectangle or line.
    struct Shape {
        enum Kind { Rectangle, Line };
        Kind kind = Rectangle;
        RECT rect; // a line runs from (left, top) to (right, bottom)
        LOGPEN pen;
        LOGBRUSH brush;
        std::optional<RECT> clipRegion;
    };

    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Selects an object and returns the one selected before (the context's stock object at first), or
    // nullptr when the object was never created; then nothing changes.
    CFont* SelectObject(CFont* font);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    // Limits drawing to the region's rectangle; nullptr removes the limit. Returns SIMPLEREGION, NULLREGION
    // (no limit or an empty one) or RGN_ERROR.
    int SelectClipRgn(CRgn* region);

    int SetBkMode(int mode); // returns the previous mode
    int GetBkMode() const { return m_bkMode; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_bkColor; }
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    unsigned SetTextAlign(unsigned align);
    unsigned GetTextAlign() const { return m_textAlign; }

    const LOGFONT& selectedFont() const { return m_font; }
    const std::optional<RECT>& clipRegion() const { return m_clip; }

    bool GetTextMetrics(TEXTMETRIC* metrics) const;
    // Advance widths of the characters first..last of the selected font into widths[0 .. last-first].
    bool GetCharWidth(unsigned first, unsigned last, int* widths) const;
    bool GetCharWidth32(unsigned first, unsigned last, int* widths) const;
    // cx: the sum of the characters' advances; cy: the font's height.
    bool GetTextExtentPoint(QStringView text, SIZE* size) const;
    // The natural advance of each UTF-16 unit of the text, as ExtTextOut without an advance array uses them.
    std::vector<int> naturalAdvances(QStringView text) const;

    // Draws text at (x, y). ETO_CLIPPED limits it to rect, ETO_OPAQUE fills rect with the background colour
    // first; dx, when given, holds one advance per UTF-16 unit of the text.
    bool ExtTextOut(int x, int y, unsigned options, const RECT* rect, QStringView text, const int* dx = nullptr);
    // Draws text at (x, y), limited only by the clip region.
    bool TextOut(int x, int y, QStringView text);
    // Draws text expanding tabs: with no tab positions every 8 average character widths from tabOrigin, with
    // one position every that many units, with several at those distances from tabOrigin. Returns the size of
    // the text drawn.
    SIZE TabbedTextOut(int x, int y, QStringView text, int tabCount, const int* tabPositions, int tabOrigin);

    // A rectangle covering left..right-1, top..bottom-1: filled with the brush, outlined with the pen.
    bool Rectangle(int left, int top, int right, int bottom);
    // Moves the current position; returns the previous one.
    POINT MoveTo(int x, int y);
    // A line from the current position to (x, y), which becomes the current position.
    bool LineTo(int x, int y);

    // HORZRES, VERTRES (device units), HORZSIZE, VERTSIZE (millimetres), LOGPIXELSX, LOGPIXELSY (units per inch).
    virtual int GetDeviceCaps(int index) const = 0;

protected:
    // Metrics and advances of the selected font, as the surface measures them.
    virtual TEXTMETRIC measureMetrics() const = 0;
    virtual int measureAdvance(char32_t c) const = 0;
    // Called after another font is selected, so that a context can rebuild what it keeps of the font.
    virtual void selectedFontChanged() {}
    // Whether GetCharWidth and GetCharWidth32 can answer; a context for tests may make them fail.
    virtual bool widthQueriesWork() const { return true; }

    virtual void draw(const TextRun& run) = 0;
    virtual void draw(const Shape& shape) = 0;

private:
    TextRun makeRun(TextRun::Kind kind, int x, int y, QStringView text) const;

    CFont m_stockFont;
    CPen m_stockPen;
    CBrush m_stockBrush;
    CFont* m_fontObject = &m_stockFont;
    CPen* m_penObject = &m_stockPen;
    CBrush* m_brushObject = &m_stockBrush;
    LOGFONT m_font;
    LOGPEN m_pen;
    LOGBRUSH m_brush;
    std::optional<RECT> m_clip;
    int m_bkMode = OPAQUE;
    COLORREF m_bkColor = RGB(255, 255, 255);
    COLORREF m_textColor = RGB(0, 0, 0);
    unsigned m_textAlign = TA_LEFT | TA_TOP;
    POINT m_current;
};

} // namespace gdi
