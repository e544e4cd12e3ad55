#include "printing/SettingsPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace printing {

namespace {

// The dealer: a person before a shop's awning.
void drawDealer(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 60, 40));
    p.drawRect(QRectF(1, 1, 14, 3));
    p.setBrush(QColor(40, 90, 170));
    p.drawEllipse(QRectF(5.5, 5, 5, 5));
    p.drawRoundedRect(QRectF(3, 10.5, 10, 5), 2.5, 2.5);
}

// A box and an arrow, leaving it (removal) or going into it (entry).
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

// A written sheet of paper; with the authority's building in its corner for a letter to the authority.
void drawLetter(QPainter& p, bool authority) {
    p.setPen(QPen(QColor(90, 90, 100), 0.6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 0.5, 11, 15));
    p.setPen(QPen(QColor(120, 120, 140), 0.6));
    for (double y : {3.0, 5.0, 7.0, 9.0, 11.0})
        p.drawLine(QPointF(4, y), QPointF(authority && y < 6 ? 8 : 12, y));
    if (authority) {
        p.save();
        p.translate(8.5, 1.5);
        p.scale(0.3, 0.3);
        drawAuthority(p, QColor(0, 150, 0));
        p.restore();
    }
}

QPixmap picture(int size, int image) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    switch (image) {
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
    case 6:
        drawAuthority(p, QColor(200, 40, 40));
        break;
    default:
        break;
    }
    return pixmap;
}

} // namespace

QPixmap LetterPagePicture(int bitmapId, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    drawLetter(p, bitmapId == 161);
    return pixmap;
}

QIcon SettingsTabPicture(int image) {
    return QIcon(picture(16, image));
}

QPixmap SettingsIconPixmap(int size) {
    return picture(size, 1);
}

QIcon SettingsIcon() {
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(SettingsIconPixmap(size));
    return icon;
}

} // namespace printing
