#include "printing/TextOutput.h"

#include "platform/gdi/CFont.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace printing {
namespace {

using gdi::CDC;
using gdi::RECT;

// The text a call works on: a negative length means up to the first NUL; a length past the end is cut there.
QStringView resolve(QStringView text, int length) {
    if (length < 0) {
        const qsizetype nul = text.indexOf(QChar(u'\0'));
        return nul < 0 ? text : text.first(nul);
    }
    return text.first(std::min<qsizetype>(length, text.size()));
}

bool endsLine(QChar c) {
    return c == u'\0' || c == u'\n' || c == u'\r';
}

// The advance widths of the selected font, read once per call: a table of codes 0 to 255, and the font asked
// for every other character. A surrogate pair measures as its code point on its first unit, 0 on its second.
class CharWidths {
public:
    explicit CharWidths(const CDC& dc) : m_dc(dc) {
        m_table.fill(0);
        if (!dc.GetCharWidth(0, 255, m_table.data()))
            m_table.fill(0);
    }

    int at(QStringView s, qsizetype i) const {
        const QChar c = s[i];
        if (c.unicode() < 256)
            return m_table[c.unicode()];
        if (c.isLowSurrogate() && i > 0 && s[i - 1].isHighSurrogate())
            return 0;
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, s[i + 1]);
        int w = 0;
        if (!m_dc.GetCharWidth32(code, code, &w))
            w = 0;
        return w;
    }

private:
    const CDC& m_dc;
    std::array<int, 256> m_table;
};

// After a line that ended at a line break: one CR, then one LF; a NUL after them ends the text.
qsizetype skipLineBreak(QStringView s, qsizetype i) {
    if (i < s.size() && s[i] == u'\r')
        ++i;
    if (i < s.size() && s[i] == u'\n')
        ++i;
    if (i < s.size() && s[i] == u'\0')
        i = s.size();
    return i;
}

void clearOutOfRange(int& v) {
    if (v < 0 || v >= 65536)
        v = 0;
}

int angleOf(int angle) {
    return (angle == 90 || angle == 180 || angle == 270) ? angle : 0;
}

RECT clipFor(int angle, int x, int y, int width, int height) {
    switch (angle) {
    case 90:
        return RECT{x, y - width, x + height, y};
    case 180:
        return RECT{x - width, y - height, x, y};
    case 270:
        return RECT{x - height, y, x, y + width};
    default:
        return RECT{x, y, x + width + 3, y + height};
    }
}

// One line of the text, from `start`: where it ends, the width of its characters (tabs as 0) and whether a
// line break (NUL, LF or CR) ended it. The line is measured against the rectangle's width less `reserve`.
// A single line being measured pushes the rectangle's right edge out to its own end; otherwise, with
// DT_WORDBREAK, a line that gets too wide ends after its last blank or tab (a blank that would overflow ends
// it too), and a word wider than the whole line before the character that would overflow (a line keeps at
// least one character), so that no letter is drawn beyond the box and cut away by the clip; without
// DT_WORDBREAK it runs on and is clipped.
struct ScannedLine {
    qsizetype end = 0;
    int sum = 0;
    bool atBreak = false;
};

ScannedLine scanLine(QStringView s, qsizetype start, const CharWidths& widths, RECT& r, unsigned flags, int reserve) {
    const bool measuringOneLine = (flags & DT_CALCRECT) && (flags & DT_SINGLELINE);
    ScannedLine line;
    qsizetype lastGap = -1;
    int sumAtGap = 0;
    qsizetype j = start;
    while (j < s.size()) {
        const QChar c = s[j];
        if (endsLine(c)) {
            line.atBreak = true;
            break;
        }
        const int width = c == u'\t' ? 0 : widths.at(s, j);
        const int available = (r.right - reserve) - r.left;
        if (line.sum + width > available) {
            if (measuringOneLine) {
                r.right += line.sum + width - available;
            } else if (flags & DT_WORDBREAK) {
                if (c == u' ' || c == u'\t') {
                    // A blank where the line is full ends it, hanging past the edge where it shows nothing.
                    ++j;
                    break;
                }
                if (lastGap >= 0) {
                    j = lastGap + 1;
                    line.sum = sumAtGap;
                    break;
                }
                if (j > start)
                    break;
                // A character wider than the whole line stands alone on its line.
                line.sum += width;
                ++j;
                break;
            }
        }
        line.sum += width;
        ++j;
        if (c == u'\t' || c == u' ') {
            lastGap = j - 1;
            sumAtGap = line.sum;
        }
    }
    line.end = j;
    return line;
}

// Where one line goes: what the line knows of itself and of the block.
struct LinePlace {
    int sum = 0;  // width of the line's characters, tabs as 0
    int line = 0; // 0-based number of the line
    int lines = 0;
    int cur = 0; // running line position
    int lineHeight = 0;
};

gdi::POINT placeLine(CDC& dc, QStringView line, unsigned flags, int angle, int x, int y, int width, int height,
                     const RECT& r, const LinePlace& p) {
    const int H = p.lineHeight, l = p.line, n = p.lines, sum = p.sum;
    auto extentHeight = [&] {
        gdi::SIZE size;
        return dc.GetTextExtentPoint(line, &size) ? size.cy : 0;
    };
    switch (angle) {
    case 90: {
        const int Y = (flags & DT_RIGHT) ? y - width + sum : (flags & DT_CENTER) ? (2 * y - width + sum) / 2 : y;
        const int X = (flags & DT_VCENTER)  ? x + height / 2 + H * l - (n * H) / 2
                      : (flags & DT_BOTTOM) ? x + height - (n - l) * H
                                            : x + H * l;
        return {X, Y};
    }
    case 180: {
        const int X = (flags & DT_RIGHT) ? x - width + sum : (flags & DT_CENTER) ? (2 * x - width + sum) / 2 : x;
        int Y = p.cur;
        if (flags & DT_VCENTER) {
            const int cy = extentHeight();
            Y = (2 * y - cy - height) / 2 - cy * l + cy / 2 + (cy * n) / 2;
        } else if (flags & DT_BOTTOM) {
            Y = y - height + (n - l) * H;
        }
        return {X, Y};
    }
    case 270: {
        const int Y = (flags & DT_RIGHT) ? y + width - sum : (flags & DT_CENTER) ? (2 * y + width - sum) / 2 : y;
        const int X = (flags & DT_VCENTER)  ? x - height + height / 2 + (n * H) / 2 - H * l
                      : (flags & DT_BOTTOM) ? x - height + (n - l) * H
                                            : x - H * l;
        return {X, Y};
    }
    default: {
        int X = r.left;
        if (flags & DT_RIGHT)
            X = r.right - sum - 1;
        else if (flags & DT_CENTER)
            X = int((r.left + r.right - sum) / 2 + 2.5);
        int Y = p.cur;
        if (flags & DT_VCENTER) {
            const int cy = extentHeight();
            Y = (r.top + r.bottom - cy) / 2 + cy * l - (cy * n) / 2 + cy / 2;
        } else if (flags & DT_BOTTOM) {
            Y = r.bottom - (n - l) * H;
        }
        return {X, Y};
    }
    }
}

} // namespace

int CountTextLines(CDC& dc, QStringView text, int length, RECT& rect, unsigned flags) {
    const QStringView s = resolve(text, length);
    if (s.isEmpty())
        return 0;
    const CharWidths widths(dc);
    gdi::TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    const bool measure = flags & DT_CALCRECT;
    int pos = rect.top;
    int count = 0;
    qsizetype i = 0;
    for (;;) {
        const ScannedLine line = scanLine(s, i, widths, rect, flags, 5);
        ++count;
        pos += tm.tmHeight;
        if (measure)
            rect.bottom = pos;
        if (flags & DT_SINGLELINE)
            return count;
        i = line.atBreak ? skipLineBreak(s, line.end) : line.end;
        if (pos > rect.bottom || i >= s.size())
            return count;
    }
}

int DrawTextRect(CDC& dc, QStringView text, int length, int x, int y, int width, int height, unsigned flags,
                 int angle) {
    if (flags & DT_LOWBYTEONLY)
        flags &= 0xff;
    const QStringView s = resolve(text, length);
    RECT r{x, y, x + width - 5, y + height};
    const CharWidths widths(dc);
    gdi::TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    const int H = tm.tmHeight + ((flags & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    const bool measure = flags & DT_CALCRECT;
    if (measure) {
        clearOutOfRange(r.left);
        clearOutOfRange(r.top);
        clearOutOfRange(r.right);
        clearOutOfRange(r.bottom);
    }
    const int n = CountTextLines(dc, s, int(s.size()), r, flags);
    if (s.isEmpty())
        return 0;
    angle = angleOf(angle);
    const RECT clip = clipFor(angle, x, y, width, height);

    LinePlace place;
    place.lines = n;
    place.lineHeight = H;
    place.cur = r.top;
    qsizetype i = 0;
    for (;;) {
        // The lines break where CountTextLines counts them, so placing the block and drawing it agree.
        const ScannedLine scanned = scanLine(s, i, widths, r, flags, 5);
        const QStringView line = s.sliced(i, scanned.end - i);
        place.sum = scanned.sum;
        const gdi::POINT at = placeLine(dc, line, flags, angle, x, y, width, height, r, place);
        if (!measure) {
            if (flags & DT_EXPANDTABS)
                dc.TabbedTextOut(at.x, at.y, line, 0, nullptr, at.x);
            else if (flags & DT_NOCLIP)
                dc.TextOut(at.x, at.y, line);
            else if ((flags & DT_JUSTIFY) && line.size() >= 3)
                DrawJustifiedLine(dc, at.x, at.y, int(line.size()), clip, line);
            else
                dc.ExtTextOut(at.x, at.y, gdi::ETO_CLIPPED, &clip, line);
        }
        ++place.line;
        place.cur += angle == 180 ? -H : H;
        if (measure)
            r.bottom = place.cur;
        if (flags & DT_SINGLELINE)
            break;
        i = scanned.atBreak ? skipLineBreak(s, scanned.end) : scanned.end;
        // A line that starts exactly on the bottom edge is still output; a layout turned by 180 degrees
        // runs until the text is used up.
        if ((angle != 180 && place.cur > r.bottom) || i >= s.size())
            break;
    }
    return place.cur - r.top;
}

void DrawJustifiedLine(CDC& dc, int x, int y, int length, const RECT& clip, QStringView text) {
    const QStringView line = resolve(text, std::max(length, 0));
    const qsizetype size = line.size();

    // The width of each character: the width tables, else the extent of the character alone, else the
    // greatest extent height met so far.
    std::array<int, 256> table;
    const bool haveTable = dc.GetCharWidth32(0, 255, table.data()) || dc.GetCharWidth(0, 255, table.data());
    int fallback = 0;
    if (!haveTable && size > 0) {
        gdi::SIZE first;
        if (dc.GetTextExtentPoint(line.first(1), &first))
            fallback = first.cy;
    }
    auto widthOf = [&](qsizetype i) -> int {
        const QChar c = line[i];
        if (c.isLowSurrogate() && i > 0 && line[i - 1].isHighSurrogate())
            return 0;
        const bool pair = c.isHighSurrogate() && i + 1 < size && line[i + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, line[i + 1]) : char32_t(c.unicode());
        int w = 0;
        if (haveTable && code < 256)
            return table[code];
        if (dc.GetCharWidth32(code, code, &w) || dc.GetCharWidth(code, code, &w))
            return w;
        gdi::SIZE extent;
        if (dc.GetTextExtentPoint(line.sliced(i, pair ? 2 : 1), &extent)) {
            fallback = std::max(fallback, extent.cy);
            return extent.cx;
        }
        return fallback;
    };

    QVarLengthArray<int, 512> advances(size);
    const qsizetype counted = (size > 0 && line[size - 1] == u' ') ? size - 1 : size;
    int sum = 0;
    int blanks = 0;
    for (qsizetype i = 0; i < size; ++i) {
        advances[i] = std::uint16_t(widthOf(i));
        if (i < counted) {
            sum += advances[i];
            if (line[i] == u' ')
                ++blanks;
        }
    }
    const int clipWidth = clip.right - clip.left;
    if (blanks > 0 && sum > clipWidth / 2) {
        const double share = double(clipWidth - sum) / blanks;
        double accumulated = 0.0;
        for (qsizetype i = 0; i < counted; ++i) {
            if (line[i] != u' ')
                continue;
            accumulated += share;
            if (accumulated >= 1.0) {
                const double whole = std::floor(accumulated);
                advances[i] += int(whole);
                accumulated -= whole;
            }
        }
    }
    dc.ExtTextOut(x, y, gdi::ETO_CLIPPED, &clip, line, advances.data());
}

int DrawTextInFont(gdi::CDC& dc, QStringView text, int x, int y, int width, int height, unsigned flags,
                   const QString& face, int characterHeight, int weight) {
    gdi::LOGFONT logFont;
    logFont.lfHeight = characterHeight;
    logFont.lfWidth = 0;
    logFont.lfWeight = weight;
    logFont.lfCharSet = gdi::ANSI_CHARSET;
    logFont.lfPitchAndFamily = gdi::VARIABLE_PITCH;
    logFont.lfFaceName = face.left(gdi::LF_FACESIZE - 1);
    gdi::CFont font;
    font.CreateFontIndirect(&logFont);
    gdi::CFont* previous = dc.SelectObject(&font);
    const int lines = DrawTextRect(dc, text, -1, x, y, width, height, flags);
    dc.SelectObject(previous);
    font.DeleteObject();
    return lines;
}

} // namespace printing
