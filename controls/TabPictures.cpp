#include "controls/TabPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace controls {

namespace {

// A pistol seen from the side, in a 16-unit square.
void drawWeapon(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(QRectF(1, 4, 13, 3)); // barrel and slide
    p.drawRect(QRectF(12, 3, 2, 1)); // rear sight
    QPainterPath grip;
    grip.moveTo(8, 7);
    grip.lineTo(13, 7);
    grip.lineTo(14, 14);
    grip.lineTo(10, 14);
    grip.closeSubpath();
    p.drawPath(grip);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 60, 70), 1));
    p.drawArc(QRectF(5.5, 6, 4, 4), 180 * 16, 180 * 16); // trigger guard
}

// A person: head and shoulders.
void drawPerson(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 170));
    p.drawEllipse(QRectF(5, 1, 6, 6));
    p.drawRoundedRect(QRectF(2, 8, 12, 7), 3, 3);
}

// The dealer: a person before a shop's awning.
void drawDealer(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 60, 40));
    p.drawRect(QRectF(1, 1, 14, 3));
    p.setBrush(QColor(40, 90, 170));
    p.drawEllipse(QRectF(5.5, 5, 5, 5));
    p.drawRoundedRect(QRectF(3, 10.5, 10, 5), 2.5, 2.5);
}

// A box and an arrow, leaving it (removal: the weapon goes out) or going into it (entry).
void drawBoxArrow(QPainter& p, bool out) {
    p.setPen(QPen(QColor(120, 80, 30), 1.5));
    p.setBrush(QColor(230, 200, 140));
    p.drawRect(QRectF(1.5, 6.5, 8, 8));
    const QColor arrow = out ? QColor(0, 130, 0) : QColor(30, 70, 190);
    p.setPen(QPen(arrow, 2));
    p.drawLine(QPointF(6, 10), QPointF(14, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    QPainterPath head;
    if (out) {
        head.moveTo(15, 1);
        head.lineTo(15, 7);
        head.lineTo(9, 1);
    } else {
        head.moveTo(5, 11);
        head.lineTo(5, 5);
        head.lineTo(11, 11);
    }
    head.closeSubpath();
    p.drawPath(head);
}

// An office building with columns; `mark` the colour of its flag (purchase and sale).
void drawAuthority(QPainter& p, const QColor& mark) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 110, 120));
    QPainterPath roof;
    roof.moveTo(1, 6);
    roof.lineTo(8, 2);
    roof.lineTo(15, 6);
    roof.closeSubpath();
    p.drawPath(roof);
    for (int x : {2, 6, 10})
        p.drawRect(QRectF(x + 0.5, 7, 2, 6));
    p.drawRect(QRectF(1, 13, 14, 2));
    p.setBrush(mark);
    p.drawRect(QRectF(12, 7, 3, 3));
}

} // namespace

QPixmap TabStripPicture(int image, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    switch (image) {
    case 0:
        drawWeapon(p);
        break;
    case 1:
        drawDealer(p);
        break;
    case 2:
        drawBoxArrow(p, true);
        break;
    case 3:
        drawBoxArrow(p, false);
        break;
    case 4:
        drawAuthority(p, QColor(0, 150, 0));
        break;
    case 5:
        drawPerson(p);
        break;
    case 6:
        drawAuthority(p, QColor(200, 40, 40));
        break;
    default:
        break;
    }
    return pixmap;
}

QIcon TabPicture(int image) {
    return QIcon(TabStripPicture(image, 16));
}

QPixmap SheetIconPixmap(int iconId, int size) {
    return TabStripPicture(iconId == 142 ? 2 : 0, size);
}

QIcon SheetIcon(int iconId) {
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(SheetIconPixmap(iconId, size));
    return icon;
}

} // namespace controls
