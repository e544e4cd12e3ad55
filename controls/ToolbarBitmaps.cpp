/*
 * Draws the dialog toolbars' pictures with QPainter rather than loading them from files.
 * picturesOf turns a bitmap id into an ordered list of drawing functions, and render paints each
 * one into its own 23 x 20 cell of a transparent image scaled by the device pixel ratio.
 * LoadToolbarBitmap returns the whole strip, ToolbarPicture returns a strip holding one cell, and
 * ToolbarBitmapPictureCount returns the length of the list. An unknown id gives an empty list, and
 * so a null image or 0. Every helper sets its own pen and brush before drawing, because the
 * painter keeps them from one call to the next.
 */
#include "controls/ToolbarBitmaps.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace controls {
namespace {

// Every picture is drawn in a 23 x 20 cell; outlines run on half-pixel coordinates so that they stay
// sharp at the toolbar's own size.
const QColor kInk(0x30, 0x34, 0x3a);
const QColor kDiskBlue(0x3b, 0x68, 0xb4);
const QColor kDiskDark(0x22, 0x3f, 0x78);
const QColor kMetal(0xd9, 0xdd, 0xe2);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kPaperLine(0x98, 0xa2, 0xae);
const QColor kFold(0xdc, 0xe1, 0xe7);
const QColor kPrinter(0xb8, 0xbe, 0xc6);
const QColor kPrinterLight(0xe2, 0xe5, 0xe9);
const QColor kGreen(0x34, 0xa8, 0x4c);
const QColor kGreenDark(0x1f, 0x6e, 0x30);
const QColor kRed(0xdc, 0x3a, 0x2f);
const QColor kRedDark(0x9c, 0x1f, 0x17);
const QColor kHelp(0x1f, 0x5f, 0xc4);
const QColor kFolderBack(0xdf, 0xa6, 0x2a);
const QColor kFolderFront(0xf9, 0xd3, 0x64);
const QColor kFolderLine(0x8e, 0x62, 0x0e);

// The 1-pixel pen is centred on the polygon's edges, so corners given on half pixels fill exactly
// one pixel row or column; the miter join keeps the corners square.
void shape(QPainter& p, const QPolygonF& polygon, const QColor& fill, const QColor& line) {
    p.setPen(QPen(line, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(fill);
    p.drawPolygon(polygon);
}

void box(QPainter& p, qreal left, qreal top, qreal right, qreal bottom, const QColor& fill, const QColor& line) {
    shape(p, QPolygonF({{left, top}, {right, top}, {right, bottom}, {left, bottom}}), fill, line);
}

// The flat cap ends the line exactly at x1 and x2 instead of half a pixel beyond them.
void hline(QPainter& p, qreal x1, qreal x2, qreal y, const QColor& color) {
    p.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x1, y), QPointF(x2, y));
}

// An arrow from `from` to its tip `to`, as one outlined shape.
void arrow(QPainter& p, QPointF from, QPointF to, qreal shaft, qreal headWidth, qreal headLength, const QColor& fill,
           const QColor& line) {
    const QLineF axis(from, to);
    const qreal length = axis.length();
    // from and to must differ, since length divides. For drawEdit's upper arrow, (2.5, 6.5) to
    // (20.5, 6.5) gives dir (1, 0), normal (0, 1) and base (15.5, 6.5), so the shaft runs along y
    // 5 and 8 and the head's corners sit at y 2.5 and 10.5.
    const QPointF dir = (to - from) / length;
    const QPointF normal(-dir.y(), dir.x());
    const QPointF base = to - dir * headLength;
    const QPolygonF polygon({from + normal * (shaft / 2), base + normal * (shaft / 2), base + normal * (headWidth / 2),
                             to, base - normal * (headWidth / 2), base - normal * (shaft / 2),
                             from - normal * (shaft / 2)});
    p.setPen(QPen(line, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(fill);
    p.drawPolygon(polygon);
}

// A diskette of `size` pixels with its top left corner at (x, y) (half-pixel coordinates).
void diskette(QPainter& p, qreal x, qreal y, int size) {
    const qreal right = x + size;
    const qreal bottom = y + size;
    // The cut corner is 2 pixels from size 14 up and 1 below that: 2 for the 16-pixel diskette, 1
    // for the 12-pixel ones.
    const int notch = size >= 14 ? 2 : 1;
    shape(p, QPolygonF({{x, y}, {right - notch, y}, {right, y + notch}, {right, bottom}, {x, bottom}}), kDiskBlue,
          kInk);
    // Metal shutter with its window.
    const qreal shutterLeft = x + std::round(size * 0.25);
    const qreal shutterRight = right - std::round(size * 0.2);
    const qreal shutterBottom = y + std::round(size * 0.38);
    box(p, shutterLeft, y, shutterRight, shutterBottom, kMetal, kInk);
    const qreal window = std::max<qreal>(1, std::round(size * 0.13));
    // The window sits inside the shutter's outline on whole pixels; at size 16 it fills x 13 to 15
    // and y 3 to 7.
    p.fillRect(QRectF(shutterRight - 1.5 - window, y + 1.5, window, shutterBottom - y - 2), kDiskDark);
    // Label.
    const qreal labelLeft = x + std::round(size * 0.18);
    const qreal labelRight = right - std::round(size * 0.18);
    const qreal labelTop = y + std::round(size * 0.56);
    box(p, labelLeft, labelTop, labelRight, bottom, kPaper, kInk);
    // At size 16 the label spans y 10.5 to 17.5, which leaves room for lines at 13 and 15. At size
    // 12 it is only 5 high, so it stays blank.
    if (size >= 14) {
        hline(p, labelLeft + 2, labelRight - 2, labelTop + 2.5, kPaperLine);
        hline(p, labelLeft + 2, labelRight - 2, labelTop + 4.5, kPaperLine);
    }
}

// A sheet with a folded top right corner.
void page(QPainter& p, qreal left, qreal top, qreal right, qreal bottom, int fold) {
    shape(p, QPolygonF({{left, top}, {right - fold, top}, {right, top + fold}, {right, bottom}, {left, bottom}}),
          kPaper, kInk);
    // The folded flap is drawn over the corner the body's outline cut off.
    shape(p, QPolygonF({{right - fold, top}, {right - fold, top + fold}, {right, top + fold}}), kFold, kInk);
}

void printerShape(QPainter& p, qreal left, qreal top, qreal right, qreal bottom) {
    const qreal width = right - left;
    const qreal height = bottom - top;
    // For drawPrinter (18 wide, 17 high): inset 5, bodyTop 7.5, bodyBottom 13.5 and outInset 3.
    const qreal inset = std::round(width * 0.25);
    const qreal bodyTop = top + std::round(height * 0.36);
    const qreal bodyBottom = bottom - std::round(height * 0.3);
    // Sheet going in at the back, the body, the printed sheet coming out at the front.
    box(p, left + inset, top, right - inset, bodyTop + 1, kPaper, kInk);
    box(p, left, bodyTop, right, bodyBottom, kPrinter, kInk);
    hline(p, left + 1, right - 1, bodyTop + 1, kPrinterLight);
    p.fillRect(QRectF(right - 3.5, bodyTop + 2, 2, 1.5), kGreen);
    const qreal outInset = std::round(width * 0.18);
    box(p, left + outInset, bodyBottom - 2, right - outInset, bottom, kPaper, kInk);
    // Lines are drawn only when at least 4 pixels of the sheet coming out show below the body.
    // drawPrinter has 5; the preview's small printer has 19.5 - 16.5 = 3, so none.
    if (bottom - bodyBottom >= 4) {
        hline(p, left + outInset + 2, right - outInset - 2, bodyBottom + 0.5, kPaperLine);
        hline(p, left + outInset + 2, right - outInset - 3, bodyBottom + 2.5, kPaperLine);
    }
}

void drawDiskette(QPainter& p) {
    diskette(p, 3.5, 1.5, 16);
}

void drawPrinter(QPainter& p) {
    printerShape(p, 2.5, 1.5, 20.5, 18.5);
}

void drawQuestion(QPainter& p) {
    QPainterPath path;
    path.moveTo(7.8, 6.8);
    // The arc runs clockwise over the top of the circle centred at (11.6, 6.4). The quad curve
    // then bends it down to the stem's end, and the dot below is filled with no pen.
    path.arcTo(QRectF(7.8, 2.6, 7.6, 7.6), 180, -235);
    path.quadTo(11.6, 10.6, 11.6, 12.8);
    p.setPen(QPen(kHelp, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(kHelp);
    p.drawEllipse(QPointF(11.6, 16.6), 1.6, 1.6);
}

void drawCross(QPainter& p) {
    // The wide dark stroke goes first and the narrow red one over it, which leaves a dark border
    // of (4.4 - 2.6) / 2 = 0.9 pixels on each side.
    for (const auto& [color, width] : {std::pair{kRedDark, 4.4}, std::pair{kRed, 2.6}}) {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 5), QPointF(16, 14));
        p.drawLine(QPointF(16, 5), QPointF(7, 14));
    }
}

void drawPreview(QPainter& p) {
    page(p, 2.5, 0.5, 14.5, 16.5, 3);
    for (qreal y : {4.5, 6.5, 8.5})
        hline(p, 4.5, 10.5, y, kPaperLine);
    printerShape(p, 9.5, 8.5, 21.5, 19.5);
}

void drawOpenFolder(QPainter& p) {
    shape(p, QPolygonF({{2.5, 16.5}, {2.5, 3.5}, {8.5, 3.5}, {10.5, 5.5}, {17.5, 5.5}, {17.5, 9.5}}), kFolderBack,
          kFolderLine);
    shape(p, QPolygonF({{2.5, 16.5}, {6.5, 9.5}, {21.5, 9.5}, {17.5, 16.5}}), kFolderFront, kFolderLine);
}

void drawExport(QPainter& p) {
    diskette(p, 9.5, 6.5, 12);
    arrow(p, QPointF(2.5, 2.5), QPointF(12.5, 11.5), 3, 8, 5, kGreen, kGreenDark);
}

void drawTakeOver(QPainter& p) {
    box(p, 3.5, 1.5, 19.5, 4.5, kDiskBlue, kInk);
    arrow(p, QPointF(11.5, 18.5), QPointF(11.5, 5.5), 4, 11, 6, kGreen, kGreenDark);
}

void drawNewPage(QPainter& p) {
    page(p, 5.5, 1.5, 17.5, 18.5, 4);
}

void drawEdit(QPainter& p) {
    arrow(p, QPointF(2.5, 6.5), QPointF(20.5, 6.5), 3, 8, 5, kDiskBlue, kInk);
    arrow(p, QPointF(20.5, 13.5), QPointF(2.5, 13.5), 3, 8, 5, kGreen, kGreenDark);
}

void drawDelete(QPainter& p) {
    const QPointF centre(11.5, 10);
    const qreal radius = 6.8;
    for (const auto& [color, width] : {std::pair{kRedDark, 4.0}, std::pair{kRed, 2.4}}) {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, radius, radius);
        // Multiplying by the square root of one half puts the slash's ends on the circle at 45
        // degrees.
        const qreal d = radius * std::sqrt(0.5);
        p.drawLine(centre + QPointF(-d, -d), centre + QPointF(d, d));
    }
}

void drawImport(QPainter& p) {
    diskette(p, 1.5, 6.5, 12);
    arrow(p, QPointF(10.5, 11.5), QPointF(20.5, 2.5), 3, 8, 5, kGreen, kGreenDark);
}

using Drawer = void (*)(QPainter&);

// The order of each list is the picture index that ToolbarPicture and the strip's cells use.
std::vector<Drawer> picturesOf(int id) {
    switch (id) {
    case 137:
        return {drawDiskette, drawPrinter, drawQuestion, drawCross, drawPreview, drawOpenFolder};
    case 177:
        return {drawDiskette, drawOpenFolder, drawQuestion, drawCross};
    case 777:
        return {drawExport, drawTakeOver, drawQuestion, drawCross, drawNewPage, drawEdit, drawDelete, drawImport};
    default:
        return {};
    }
}

QImage render(const std::vector<Drawer>& pictures, qreal devicePixelRatio) {
    const int count = static_cast<int>(pictures.size());
    // Six pictures at ratio 2 make 276 x 40 device pixels. setDevicePixelRatio lets the painter
    // keep drawing in 23 x 20 logical units.
    QImage image(qRound(ToolbarPictureWidth * count * devicePixelRatio),
                 qRound(ToolbarPictureHeight * devicePixelRatio), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count; ++i) {
        // save and restore keep each picture's translation, clip and pen from reaching the next
        // one. The clip cuts off anything drawn beyond the cell.
        painter.save();
        painter.translate(i * ToolbarPictureWidth, 0);
        painter.setClipRect(QRect(0, 0, ToolbarPictureWidth, ToolbarPictureHeight));
        pictures[i](painter);
        painter.restore();
    }
    return image;
}

} // namespace

QImage LoadToolbarBitmap(int id, qreal devicePixelRatio) {
    const std::vector<Drawer> pictures = picturesOf(id);
    if (pictures.empty())
        return {};
    return render(pictures, devicePixelRatio);
}

int ToolbarBitmapPictureCount(int id) {
    return static_cast<int>(picturesOf(id).size());
}

// The one drawer is rendered as a strip of a single cell, so the image is 23 x 20 logical pixels.
QImage ToolbarPicture(int id, int index, qreal devicePixelRatio) {
    const std::vector<Drawer> pictures = picturesOf(id);
    if (index < 0 || index >= static_cast<int>(pictures.size()))
        return {};
    return render({pictures[index]}, devicePixelRatio);
}

} // namespace controls
