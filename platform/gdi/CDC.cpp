/*
 * Implements the device context's shared state and its text bookkeeping. Each setter swaps in the
 * new value and returns the old one. SelectObject copies the chosen object's value, so later
 * drawing does not depend on the object. Each output call snapshots the font, colours, alignment
 * and clip into a TextRun or Shape and passes it to the subclass's draw. Measuring goes through
 * measureMetrics and measureAdvance, which the subclass answers for the selected font.
 * naturalAdvances turns a string into one advance per UTF-16 unit, and TabbedTextOut widens the
 * advances of tabs before drawing.
 */
#include "platform/gdi/CDC.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace gdi {
namespace {

// Intersects two optional limits, where an absent one means no limit, so with one absent the other
// comes back unchanged. Disjoint rectangles collapse to an empty rect rather than an inverted one.
// For example, (0,0,10,10) and (20,0,30,10) give left 20 and right 10, and right is then clamped
// to 20, a zero-width rect.
std::optional<RECT> intersect(const std::optional<RECT>& a, const std::optional<RECT>& b) {
    if (!a)
        return b;
    if (!b)
        return a;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

// Stores object as the selection and returns the old one. An absent or uncreated object leaves the
// selection alone and returns nullptr, which the callers treat as failure.
template <class Object> Object* selectInto(Object* object, Object*& selected) {
    if (!object || !object->isCreated())
        return nullptr;
    Object* previous = selected;
    selected = object;
    return previous;
}

} // namespace

// Sums every advance, so it includes tabs widened by TabbedTextOut and any dx array given to
// ExtTextOut.
int CDC::TextRun::width() const {
    return std::accumulate(advances.begin(), advances.end(), 0);
}

std::optional<RECT> CDC::TextRun::effectiveClip() const {
    // The run's own rectangle limits it only with ETO_CLIPPED. ExtTextOut clears the options when
    // no rectangle is passed, so rect is then not used.
    return intersect(clipRegion, (options & ETO_CLIPPED) ? rect : std::nullopt);
}

// Gives each context its own stock objects and copies their values into the current selection, so
// drawing works before any SelectObject call.
CDC::CDC() {
    LOGFONT stock;
    stock.lfFaceName = "Arial";
    stock.lfWeight = FW_NORMAL;
    m_stockFont.CreateFontIndirect(&stock);
    m_stockPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    m_stockBrush.CreateSolidBrush(RGB(255, 255, 255));
    m_font = m_stockFont.logFont();
    m_pen = m_stockPen.logPen();
    m_brush = m_stockBrush.logBrush();
}

CDC::~CDC() = default;

// The value is copied only when selection succeeds. previous is non-null then, because the
// selection starts at the stock font. The subclass is then told, so it can drop what it built for
// the old font.
CFont* CDC::SelectObject(CFont* font) {
    CFont* previous = selectInto(font, m_fontObject);
    if (previous) {
        m_font = font->logFont();
        selectedFontChanged();
    }
    return previous;
}

CPen* CDC::SelectObject(CPen* pen) {
    CPen* previous = selectInto(pen, m_penObject);
    if (previous)
        m_pen = pen->logPen();
    return previous;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    CBrush* previous = selectInto(brush, m_brushObject);
    if (previous)
        m_brush = brush->logBrush();
    return previous;
}

// Only the region's rectangle is kept, and it is copied now, so later changes to the region do not
// reach the context. A zero-area rectangle returns NULLREGION but is still stored, so it limits
// drawing to nothing.
int CDC::SelectClipRgn(CRgn* region) {
    if (!region) {
        m_clip.reset();
        return NULLREGION;
    }
    if (!region->isCreated())
        return RGN_ERROR;
    m_clip = region->rect();
    return (m_clip->right > m_clip->left && m_clip->bottom > m_clip->top) ? SIMPLEREGION : NULLREGION;
}

// Any mode other than TRANSPARENT or OPAQUE is refused with 0 and leaves the current mode
// unchanged.
int CDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_bkMode, mode);
}

COLORREF CDC::SetBkColor(COLORREF color) {
    return std::exchange(m_bkColor, color);
}

COLORREF CDC::SetTextColor(COLORREF color) {
    return std::exchange(m_textColor, color);
}

unsigned CDC::SetTextAlign(unsigned align) {
    return std::exchange(m_textAlign, align);
}

bool CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
    if (!metrics)
        return false;
    *metrics = measureMetrics();
    return true;
}

bool CDC::GetCharWidth(unsigned first, unsigned last, int* widths) const {
    // widths must hold last - first + 1 ints. A reversed range, a code point above 0x10ffff or a
    // context whose width queries are off fails before anything is written.
    if (!widths || last < first || last > 0x10ffff || !widthQueriesWork())
        return false;
    for (unsigned c = first; c <= last; ++c)
        widths[c - first] = measureAdvance(char32_t(c));
    return true;
}

bool CDC::GetCharWidth32(unsigned first, unsigned last, int* widths) const {
    return GetCharWidth(first, last, widths);
}

// A surrogate pair is measured as one code point, with its advance on the high unit. A lone
// surrogate of either kind is measured by its own unit value. For example, "a" followed by a pair
// gives three entries: the advance of a, the advance of the code point, then 0.
std::vector<int> CDC::naturalAdvances(QStringView text) const {
    std::vector<int> advances(size_t(text.size()), 0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            advances[size_t(i)] = measureAdvance(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i; // the low surrogate keeps 0
        } else {
            advances[size_t(i)] = measureAdvance(c.unicode());
        }
    }
    return advances;
}

bool CDC::GetTextExtentPoint(QStringView text, SIZE* size) const {
    if (!size)
        return false;
    const std::vector<int> advances = naturalAdvances(text);
    size->cx = std::accumulate(advances.begin(), advances.end(), 0);
    // cy is the font height whatever the text, so an empty string gives cx 0 and a full cy.
    size->cy = measureMetrics().tmHeight;
    return true;
}

// Captures the context state at call time, so later setters do not affect runs already handed to
// draw.
CDC::TextRun CDC::makeRun(TextRun::Kind kind, int x, int y, QStringView text) const {
    TextRun run;
    run.kind = kind;
    run.x = x;
    run.y = y;
    run.text = text.toString();
    run.font = m_font;
    run.metrics = measureMetrics();
    run.textColor = m_textColor;
    run.bkColor = m_bkColor;
    run.bkMode = m_bkMode;
    run.textAlign = m_textAlign;
    run.clipRegion = m_clip;
    return run;
}

bool CDC::ExtTextOut(int x, int y, unsigned options, const RECT* rect, QStringView text, const int* dx) {
    TextRun run = makeRun(TextRun::ExtText, x, y, text);
    // Only ETO_CLIPPED and ETO_OPAQUE are passed on. Without a rectangle both are dropped, since
    // each of them needs one.
    run.options = options & (ETO_CLIPPED | ETO_OPAQUE);
    if (rect)
        run.rect = *rect;
    else
        run.options = 0;
    // dx must hold text.size() entries, one per UTF-16 unit, including the second unit of a pair.
    if (dx)
        run.advances.assign(dx, dx + text.size());
    else
        run.advances = naturalAdvances(text);
    draw(run);
    return true;
}

bool CDC::TextOut(int x, int y, QStringView text) {
    TextRun run = makeRun(TextRun::Text, x, y, text);
    run.advances = naturalAdvances(text);
    draw(run);
    return true;
}

SIZE CDC::TabbedTextOut(int x, int y, QStringView text, int tabCount, const int* tabPositions, int tabOrigin) {
    TextRun run = makeRun(TextRun::TabbedText, x, y, text);
    run.advances = naturalAdvances(text);
    // One positive position sets the grid spacing; otherwise the spacing is 8 average widths, so
    // tmAveCharWidth 10 gives 80. A zero average width still gives a spacing of 8, so the division
    // below never divides by zero.
    const int every = (tabCount == 1 && tabPositions && tabPositions[0] > 0)
                          ? tabPositions[0]
                          : 8 * std::max(1, run.metrics.tmAveCharWidth);
    // With several positions, each is a stop measured from tabOrigin and they are tried in order;
    // the first stop right of the pen wins. For example, stops {50, 120} with the pen at 35 give
    // 50.
    const bool list = tabCount > 1 && tabPositions;
    int pen = x;
    for (qsizetype i = 0; i < text.size(); ++i) {
        int& advance = run.advances[size_t(i)];
        if (text[i] == u'\t') {
            int stop = -1;
            for (int t = 0; list && t < tabCount && stop < 0; ++t)
                if (tabOrigin + tabPositions[t] > pen)
                    stop = tabOrigin + tabPositions[t];
            // For example, pen 35, tabOrigin 0 and a spacing of 80 give stop 80 and an advance of
            // 45. A pen already on a stop at 80 moves on to 160.
            if (stop < 0) // past the listed stops (or none listed): the regular grid
                stop = tabOrigin + ((pen - tabOrigin) / every + 1) * every;
            // The tab's own advance is replaced, so the run that is drawn and the size that is
            // returned agree.
            advance = stop - pen;
        }
        pen += advance;
    }
    draw(run);
    // The width is measured from x, so it is the sum of all advances, expanded tabs included; the
    // height is the font's.
    return SIZE{pen - x, run.metrics.tmHeight};
}

bool CDC::Rectangle(int left, int top, int right, int bottom) {
    Shape shape;
    shape.kind = Shape::Rectangle;
    shape.rect = RECT{left, top, right, bottom};
    shape.pen = m_pen;
    shape.brush = m_brush;
    shape.clipRegion = m_clip;
    draw(shape);
    return true;
}

POINT CDC::MoveTo(int x, int y) {
    return std::exchange(m_current, POINT{x, y});
}

bool CDC::LineTo(int x, int y) {
    Shape shape;
    shape.kind = Shape::Line;
    // The line's endpoints travel in rect as start (left, top) and end (right, bottom). They are
    // not reordered.
    shape.rect = RECT{m_current.x, m_current.y, x, y};
    shape.pen = m_pen;
    // A line has no interior, so the selected brush is not passed.
    shape.brush = LOGBRUSH{BS_NULL, 0};
    shape.clipRegion = m_clip;
    // Set before draw, so the next LineTo starts from here.
    m_current = POINT{x, y};
    draw(shape);
    return true;
}

} // namespace gdi
