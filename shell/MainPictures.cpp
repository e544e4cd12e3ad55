/*
 * Draws the toolbar and dialog-bar pictures with QPainter at run time. toolbarDrawer and
 * iconDrawer map an id to a drawing function. render paints that function onto a transparent
 * square image scaled by the device pixel ratio, and iconOf gathers the 1x and 2x renderings into
 * a QIcon. Each drawer works in the logical coordinates of a 16 or 24 pixel cell. An unknown id
 * gives an empty Drawer, which render turns into a null image.
 */
#include "shell/MainPictures.h"

#include "shell/CommandIds.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <functional>

namespace mainpictures {
namespace {

// Outlines run on half-pixel coordinates so that they stay sharp at the bars' own sizes.
const QColor kInk(0x30, 0x34, 0x3a);
const QColor kBlue(0x3b, 0x68, 0xb4);
const QColor kBlueLight(0xc9, 0xd9, 0xf2);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kGrid(0x98, 0xa2, 0xae);
const QColor kGrey(0xb8, 0xbe, 0xc6);
const QColor kGreyLight(0xe6, 0xe8, 0xeb);
const QColor kGreen(0x34, 0xa8, 0x4c);
const QColor kGreenDark(0x1f, 0x6e, 0x30);
const QColor kRed(0xdc, 0x3a, 0x2f);
const QColor kRedDark(0x9c, 0x1f, 0x17);
const QColor kEnvelope(0xf6, 0xe7, 0xb8);
const QColor kEnvelopeLine(0x8e, 0x72, 0x2a);
const QColor kSkin(0xf2, 0xc6, 0x9b);
const QColor kSteel(0x55, 0x5d, 0x68);
const QColor kSteelLight(0x8a, 0x94, 0xa0);
const QColor kWood(0x8b, 0x5a, 0x2b);
const QColor kBook(0x9c, 0x2f, 0x2f);
const QColor kBookDark(0x62, 0x16, 0x16);

using Drawer = std::function<void(QPainter&)>;

// Fills and strokes a closed polygon; the square caps and miter joins keep the corners sharp at
// these small sizes, and the line width defaults to one pixel.
void outline(QPainter& p, const QPolygonF& polygon, const QColor& fill, const QColor& line, qreal width = 1.0) {
    p.setPen(QPen(line, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(fill);
    p.drawPolygon(polygon);
}

// Takes corner coordinates, not a width and height: rect(p, 0.5, 3.5, 13.5, 12.5) spans 13 by 9.
void rect(QPainter& p, qreal l, qreal t, qreal r, qreal b, const QColor& fill, const QColor& line) {
    outline(p, QPolygonF({{l, t}, {r, t}, {r, b}, {l, b}}), fill, line);
}

// An arrow from `from` to its tip `to` as one outlined shape.
void arrow(QPainter& p, QPointF from, QPointF to, qreal shaft, qreal head, qreal headLength, const QColor& fill,
           const QColor& line) {
    const QLineF axis(from, to);
    // Unit direction of the axis; from and to must be distinct points.
    const QPointF dir = (to - from) / axis.length();
    // Perpendicular to the axis; the shaft and head widths are split half to each side of it.
    const QPointF normal(-dir.y(), dir.x());
    // The point where the head starts, headLength back from the tip: from (2.5,18.5) to
    // (13.5,18.5) with headLength 4.5 gives base (9,18.5).
    const QPointF base = to - dir * headLength;
    // Seven points run along one side of the shaft, out to the barb, to the tip and back down the
    // other side, as a single polygon so the outline has no seam.
    outline(p,
            QPolygonF({from + normal * (shaft / 2), base + normal * (shaft / 2), base + normal * (head / 2), to,
                       base - normal * (head / 2), base - normal * (shaft / 2), from - normal * (shaft / 2)}),
            fill, line);
}

// A small table: a blue heading row over white cells with grid lines.
void table(QPainter& p, qreal l, qreal t, qreal r, qreal b, const QColor& head, const QColor& line) {
    rect(p, l, t, r, b, kPaper, line);
    // A heading row 3 pixels high, inset half a pixel inside the border.
    p.fillRect(QRectF(l + 0.5, t + 0.5, r - l - 1, 3), head);
    p.setPen(QPen(line, 1.0));
    // Row lines every 3 pixels below the heading: with t = 1.5 and b = 14.5 they fall at 5, 8, 11
    // and 14.
    for (qreal y = t + 3.5; y < b; y += 3)
        p.drawLine(QPointF(l, y), QPointF(r, y));
    // One column line a third of the way across, rounded to a whole pixel: l = 0.5 and r = 15.5
    // give 0.5 + 5 = 5.5.
    const qreal split = l + std::round((r - l) / 3);
    p.drawLine(QPointF(split, t), QPointF(split, b));
}

void envelope(QPainter& p) {
    rect(p, 0.5, 3.5, 13.5, 12.5, kEnvelope, kEnvelopeLine);
    p.setPen(QPen(kEnvelopeLine, 1.0));
    // The flap: two lines that meet at the middle, 5 pixels below the top edge.
    p.drawPolyline(QPolygonF({{0.5, 3.5}, {7.0, 8.5}, {13.5, 3.5}}));
}

void drawOwner(QPainter& p) {
    // The dealer: head and shoulders, with a pen for his own data.
    outline(p, QPolygonF({{1.5, 15.5}, {1.5, 12.5}, {4.5, 9.5}, {10.5, 9.5}, {13.5, 12.5}, {13.5, 15.5}}), kBlue, kInk);
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(kSkin);
    p.drawEllipse(QRectF(4.5, 2.5, 6, 6.5));
    arrow(p, QPointF(15.5, 4.5), QPointF(10.5, 12.5), 2.2, 2.2, 2, kRed, kRedDark);
}

void drawShowTable(QPainter& p) {
    table(p, 0.5, 1.5, 15.5, 14.5, kBlue, kGrid);
}

void drawHideTable(QPainter& p) {
    table(p, 0.5, 1.5, 15.5, 14.5, kGrey, kGreyLight.darker(140));
    // The bar is drawn twice, first thick and dark, then thin and light, which gives a bordered
    // stroke; the check mark and the plus are drawn the same way.
    p.setPen(QPen(kRedDark, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 8), QPointF(12, 8));
    p.setPen(QPen(kRed, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 8), QPointF(12, 8));
}

void drawLetterPurchase(QPainter& p) {
    envelope(p);
    // Purchase points the arrow in toward the envelope; sale, below, swaps the ends.
    arrow(p, QPointF(15.5, 15.5), QPointF(9.5, 9.5), 2.5, 6, 3.5, kGreen, kGreenDark);
}

void drawLetterSale(QPainter& p) {
    envelope(p);
    arrow(p, QPointF(9.5, 9.5), QPointF(15.5, 15.5), 2.5, 6, 3.5, kRed, kRedDark);
}

void drawSearch(QPainter& p) {
    p.setPen(QPen(kSteel, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kBlueLight);
    // The lens is centred at (6.5,6.5) with radius 5 and drawn after the handle, so it covers the
    // handle's inner end at (10,10).
    p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
    p.setPen(QPen(kPaper, 1.2, Qt::SolidLine, Qt::RoundCap));
    // Qt angles are in sixteenths of a degree, so this highlight spans 70 degrees starting at 100.
    p.drawArc(QRectF(3.5, 3.5, 6, 6), 100 * 16, 70 * 16);
}

void drawShowAll(QPainter& p) {
    table(p, 0.5, 1.5, 12.5, 12.5, kBlue, kGrid);
    p.setPen(QPen(kGreenDark, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{8, 11.5}, {10.5, 14}, {15, 8.5}}));
    p.setPen(QPen(kGreen, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{8, 11.5}, {10.5, 14}, {15, 8.5}}));
}

void questionMark(QPainter& p, QRectF box, const QColor& color, qreal width) {
    // The hook of the mark in the upper two thirds of `box`, the dot below it.
    const qreal r = box.width() / 2;
    QPainterPath path;
    path.moveTo(box.left(), box.top() + r);
    // Starts at the circle's left (180 degrees) and sweeps 235 degrees clockwise, ending below and
    // right of the centre, where the stem begins.
    path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -235);
    // The stem curves back to the centre line and ends 2.6 radii below the top; the dot sits at
    // the bottom of the box.
    path.quadTo(box.center().x(), box.top() + 2.1 * r, box.center().x(), box.top() + 2.6 * r);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(box.center().x(), box.bottom()), width * 0.62, width * 0.62);
}

void drawInfo(QPainter& p) {
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    questionMark(p, QRectF(5.2, 3.2, 5.6, 9.3), kPaper, 1.9);
}

void drawContextHelp(QPainter& p) {
    // The mouse pointer with a question mark beside it.
    outline(p, QPolygonF({{1.5, 0.5}, {1.5, 12.5}, {4.5, 9.5}, {6.7, 14.5}, {8.5, 13.7}, {6.3, 8.8}, {10.5, 8.8}}),
            kPaper, kInk);
    questionMark(p, QRectF(10.0, 2.0, 4.6, 8.5), kBlue, 1.8);
}

// A pistol pointing left over most of a 24 x 24 cell.
void pistol(QPainter& p) {
    // Grip.
    outline(p, QPolygonF({{12.5, 9.5}, {19.5, 9.5}, {21.5, 20.5}, {15.5, 21.5}}), kWood, kInk);
    // Trigger guard.
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::NoBrush);
    // The lower half of an ellipse: it starts at 180 degrees and sweeps 180 degrees
    // counter-clockwise.
    p.drawArc(QRectF(8.5, 7.5, 6, 7), 180 * 16, 180 * 16);
    // Frame and slide with the muzzle and the sights.
    outline(p, QPolygonF({{2.5, 9.5}, {12.5, 9.5}, {12.5, 11.5}, {7.5, 11.5}}), kSteel, kInk);
    outline(p, QPolygonF({{1.5, 4.5}, {21.5, 4.5}, {21.5, 9.5}, {1.5, 9.5}}), kSteelLight, kInk);
    p.setPen(QPen(kSteel, 1.0));
    for (qreal x = 15.5; x <= 19.5; x += 2)
        p.drawLine(QPointF(x, 5.5), QPointF(x, 8.5));
    // The sights on top of the slide, at its left (muzzle) end and its right end.
    p.fillRect(QRectF(2.0, 3.0, 1.5, 1.5), kInk);
    p.fillRect(QRectF(19.5, 3.0, 2.0, 1.5), kInk);
}

void drawEntryIcon(QPainter& p) {
    pistol(p);
    // A green plus: the weapon comes into the book.
    p.setPen(QPen(kGreenDark, 5.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 18), QPointF(12, 18));
    p.drawLine(QPointF(9, 15), QPointF(9, 21));
    p.setPen(QPen(kGreen, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 18), QPointF(12, 18));
    p.drawLine(QPointF(9, 15), QPointF(9, 21));
}

void drawRemovalIcon(QPainter& p) {
    pistol(p);
    // A red arrow: the weapon goes out.
    arrow(p, QPointF(2.5, 18.5), QPointF(13.5, 18.5), 3, 7, 4.5, kRed, kRedDark);
}

void drawBookIcon(QPainter& p) {
    // A bound register with pages and a year label.
    outline(p, QPolygonF({{5.5, 2.5}, {20.5, 2.5}, {20.5, 19.5}, {5.5, 19.5}}), kPaper, kInk);
    // The pages are drawn first, then the cover 2 pixels further left and down, so the page edges
    // show at the top and on the right.
    outline(p, QPolygonF({{3.5, 4.5}, {18.5, 4.5}, {18.5, 21.5}, {3.5, 21.5}}), kBook, kBookDark);
    p.fillRect(QRectF(4.0, 5.0, 2.5, 16.0), kBookDark);
    rect(p, 8.5, 8.5, 16.5, 13.5, kPaper, kBookDark);
    p.setPen(QPen(kGrid, 1.0));
    p.drawLine(QPointF(10, 11), QPointF(15, 11));
}

// Maps a toolbar command id to its drawer; any id other than the nine listed gives an empty
// Drawer.
Drawer toolbarDrawer(int id) {
    switch (id) {
    case cmd::ID_EINSTELLUNG_EIGENTUEMER:
        return drawOwner;
    case cmd::ID_TABELLE_ANZEIGEN:
        return drawShowTable;
    case cmd::ID_TABELLE_AUSBLENDEN:
        return drawHideTable;
    case cmd::ID_MITTEILUNG_KAUF:
        return drawLetterPurchase;
    case cmd::ID_MITTEILUNG_VERKAUF:
        return drawLetterSale;
    case cmd::ID_SUCHEN:
        return drawSearch;
    case cmd::ID_ALLE_ANZEIGEN:
        return drawShowAll;
    case cmd::ID_APP_ABOUT:
        return drawInfo;
    case cmd::ID_CONTEXT_HELP:
        return drawContextHelp;
    default:
        return {};
    }
}

// Only dialog-bar icon ids 141, 142 and 146 have a drawer.
Drawer iconDrawer(int id) {
    switch (id) {
    case 141:
        return drawEntryIcon;
    case 142:
        return drawRemovalIcon;
    case 146:
        return drawBookIcon;
    default:
        return {};
    }
}

QImage render(const Drawer& draw, int size, qreal devicePixelRatio) {
    if (!draw)
        return {};
    // The physical size is the logical size times the ratio, rounded: size 16 at ratio 2 gives 32
    // by 32. Because the image carries that ratio, the painter still draws in 16-unit coordinates.
    QImage image(qRound(size * devicePixelRatio), qRound(size * devicePixelRatio), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRect(0, 0, size, size));
    draw(painter);
    return image;
}

QIcon iconOf(const Drawer& draw, int size) {
    QIcon icon;
    // Adds a 1x and a 2x rendering; each pixmap keeps its image's device pixel ratio, so the icon
    // can choose the sharper one.
    for (qreal ratio : {1.0, 2.0})
        icon.addPixmap(QPixmap::fromImage(render(draw, size, ratio)));
    return icon;
}

} // namespace

QImage ToolbarPicture(int commandId, qreal devicePixelRatio) {
    return render(toolbarDrawer(commandId), ToolbarPictureSize, devicePixelRatio);
}

QIcon ToolbarIcon(int commandId) {
    return iconOf(toolbarDrawer(commandId), ToolbarPictureSize);
}

QImage DialogBarPicture(int iconId, qreal devicePixelRatio) {
    return render(iconDrawer(iconId), DialogBarIconSize, devicePixelRatio);
}

QIcon DialogBarIcon(int iconId) {
    return iconOf(iconDrawer(iconId), DialogBarIconSize);
}

} // namespace mainpictures
