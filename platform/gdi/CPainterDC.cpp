/*
 * Draws CDC output with Qt. Each run or shape is painted inside a save/restore pair, clipped by
 * its own limits on top of any clip the painter already has. Fonts come from a DeviceFont built
 * lazily for the selected LOGFONT on the painter's device and dropped when another font is
 * selected. Text goes out character by character at the run's integer advances. Shapes are drawn
 * without antialiasing at half-unit positions, so that one-unit pens fill exact device units.
 */
#include "platform/gdi/CPainterDC.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QRawFont>

#include <algorithm>
#include <vector>

namespace gdi {
namespace {

QColor toColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// RECT is corner-based; a rect with right < left becomes zero wide rather than a negative QRect.
QRect toRect(const RECT& r) {
    return QRect(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
}

// Where the first character cell starts, relative to the reference point, along and across the text.
QPoint cellOrigin(const CDC::TextRun& run) {
    // For example, a run 120 wide that is centred gives along -60; right-aligned, it gives -120.
    int along = 0;
    const unsigned horizontal = run.textAlign & TA_CENTER;
    if (horizontal == TA_CENTER)
        along = -run.width() / 2;
    else if (horizontal == TA_RIGHT)
        along = -run.width();
    int across = 0;
    // Baseline alignment lifts the cell by the ascent, so ascent 16 gives across -16. Bottom
    // alignment lifts it by the full height.
    const unsigned vertical = run.textAlign & TA_BASELINE;
    if (vertical == TA_BASELINE)
        across = -run.metrics.tmAscent;
    else if (vertical == TA_BOTTOM)
        across = -run.metrics.tmHeight;
    return QPoint(along, across);
}

} // namespace

CPainterDC::CPainterDC(QPaintDevice* device)
    : m_ownPainter(std::make_unique<QPainter>(device)), m_painter(m_ownPainter.get()) {}

CPainterDC::CPainterDC(QPainter& painter) : m_painter(&painter) {}

CPainterDC::~CPainterDC() {
    // Only a painter this context made is ended. On a printer or PDF writer, ending it finishes
    // the document; a borrowed painter stays active.
    if (m_ownPainter && m_ownPainter->isActive())
        m_ownPainter->end();
}

int CPainterDC::GetDeviceCaps(int index) const {
    const QPaintDevice* device = m_painter->device();
    // A painter with no device answers 0 for every index.
    if (!device)
        return 0;
    switch (index) {
    case HORZRES:
        return device->width();
    case VERTRES:
        return device->height();
    case HORZSIZE:
        return device->widthMM();
    case VERTSIZE:
        return device->heightMM();
    case LOGPIXELSX:
        return device->logicalDpiX();
    case LOGPIXELSY:
        return device->logicalDpiY();
    default:
        return 0;
    }
}

const DeviceFont& CPainterDC::deviceFont() const {
    // Built on the first measurement and cached. selectedFontChanged clears it, so the next call
    // matches the new selection.
    if (!m_deviceFont)
        m_deviceFont.emplace(selectedFont(), m_painter->device());
    return *m_deviceFont;
}

TEXTMETRIC CPainterDC::measureMetrics() const {
    return deviceFont().metrics();
}

int CPainterDC::measureAdvance(char32_t c) const {
    return deviceFont().advance(c);
}

void CPainterDC::draw(const TextRun& run) {
    QPainter& p = *m_painter;
    p.save();
    // IntersectClip only narrows what the caller's painter already clips.
    if (const auto clip = run.effectiveClip())
        p.setClipRect(toRect(*clip), Qt::IntersectClip);
    // The opaque rectangle is filled in device coordinates before translation, so escapement and
    // alignment do not move it.
    if ((run.options & ETO_OPAQUE) && run.rect)
        p.fillRect(toRect(*run.rect), toColor(run.bkColor));

    // The run's font is the selected one unless a caller hands in another.
    const DeviceFont font = run.font == selectedFont() ? deviceFont() : DeviceFont(run.font, p.device());
    // After this the reference point is the origin, so the rotation turns the text about it.
    p.translate(run.x, run.y);
    if (run.font.lfEscapement != 0)
        p.rotate(-run.font.lfEscapement / 10.0);
    const QPoint cell = cellOrigin(run);
    if (run.bkMode == OPAQUE)
        p.fillRect(QRect(cell.x(), cell.y(), run.width(), run.metrics.tmHeight), toColor(run.bkColor));

    p.setFont(font.font());
    p.setPen(toColor(run.textColor));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Each character stands at its own advance: the glyphs of the font go out as one run, characters that
    // the font lacks are drawn alone in the font that Qt falls back to.
    const QRawFont& raw = font.rawFont();
    QList<quint32> glyphs;
    QList<QPointF> positions;
    // Glyphs sit on the baseline, which is the cell top plus the ascent.
    const int baseline = cell.y() + run.metrics.tmAscent;
    int pen = cell.x();
    for (qsizetype i = 0; i < run.text.size(); ++i) {
        const QChar c = run.text[i];
        const int advance = run.advances[size_t(i)];
        // A high surrogate followed by a low one is drawn as one character two units long.
        const int units = (c.isHighSurrogate() && i + 1 < run.text.size() && run.text[i + 1].isLowSurrogate()) ? 2 : 1;
        // Controls (tabs included) and blanks leave their space empty.
        if (c.unicode() > 0x20 && c.unicode() != 0x7f && !c.isLowSurrogate()) {
            quint32 glyph = 0;
            int count = 1;
            // Glyph 0 means the raw font has no glyph for the character, so it goes to drawText.
            // So does every surrogate pair, and every character when the raw font is invalid.
            if (raw.isValid() && units == 1 && raw.glyphIndexesForChars(&c, 1, &glyph, &count) && glyph != 0) {
                glyphs << glyph;
                positions << QPointF(pen, baseline);
            } else {
                p.drawText(QPoint(pen, baseline), run.text.mid(i, units));
            }
        }
        // The pen moves by the run's advances, not the glyphs' own, so dx arrays and widened tabs
        // take effect. After a pair, the advances of both units are added.
        pen += advance;
        if (units == 2)
            pen += run.advances[size_t(++i)];
    }
    if (!glyphs.isEmpty()) {
        QGlyphRun glyphRun;
        glyphRun.setRawFont(raw);
        glyphRun.setGlyphIndexes(glyphs);
        glyphRun.setPositions(positions);
        // The positions are already absolute in the translated space, so the run is drawn at (0,
        // 0).
        p.drawGlyphRun(QPointF(0, 0), glyphRun);
    }
    // Underline and strike-out run under the whole text, blanks included.
    const QFontMetricsF fm(font.font(), p.device());
    // At least one unit thick, so a thin font still shows the line.
    const double thickness = std::max(1.0, fm.lineWidth());
    if (run.font.lfUnderline)
        p.fillRect(QRectF(cell.x(), baseline + fm.underlinePos(), run.width(), thickness), toColor(run.textColor));
    if (run.font.lfStrikeOut)
        p.fillRect(QRectF(cell.x(), baseline - fm.strikeOutPos(), run.width(), thickness), toColor(run.textColor));
    p.restore();
}

void CPainterDC::draw(const Shape& shape) {
    QPainter& p = *m_painter;
    p.save();
    // Without antialiasing, one-unit lines and edges fill whole device units instead of blending
    // across two.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (shape.clipRegion)
        p.setClipRect(toRect(*shape.clipRegion), Qt::IntersectClip);
    const RECT& r = shape.rect;
    QPen pen(Qt::NoPen);
    if (shape.pen.lopnStyle != PS_NULL) {
        // A pen width of 0 or 1 draws one unit. Dash and dot map to Qt's styles; any other style
        // is drawn solid.
        pen = QPen(toColor(shape.pen.lopnColor), std::max(1, shape.pen.lopnWidth));
        pen.setStyle(shape.pen.lopnStyle == PS_DASH  ? Qt::DashLine
                     : shape.pen.lopnStyle == PS_DOT ? Qt::DotLine
                                                     : Qt::SolidLine);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
    }
    if (shape.kind == Shape::Line) {
        p.setPen(pen);
        // The endpoints move by half a unit, so a one-unit line covers the device units at those
        // coordinates rather than the edges between them.
        p.drawLine(QPointF(r.left + 0.5, r.top + 0.5), QPointF(r.right + 0.5, r.bottom + 0.5));
    } else {
        const QRect area = toRect(r);
        if (shape.brush.lbStyle != BS_NULL)
            p.fillRect(area, toColor(shape.brush.lbColor));
        if (pen.style() != Qt::NoPen && area.width() > 0 && area.height() > 0) {
            // The pen runs along the outermost units of the rectangle, inside right and bottom.
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // For example, rect (0,0,10,5) fills units 0..9 by 0..4. The outline, from 0.5 to 9.5
            // and 0.5 to 4.5, paints the border units of that same area.
            p.drawRect(QRectF(r.left + 0.5, r.top + 0.5, area.width() - 1, area.height() - 1));
        }
    }
    p.restore();
}

} // namespace gdi
