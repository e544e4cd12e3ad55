#include "shell/ProgramIcon.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

// Draws the program icon on a 32-unit grid scaled to the requested size: back pages, then the
// cover with its spine, then a frame with a bold K inside it. ProgramIcon bundles four sizes of
// it.
QPixmap ProgramPicture(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // One unit is size/32, so at 16 pixels u = 0.5 and the cover is 11 by 13.5 pixels.
    const qreal u = size / 32.0;
    // The pages, then the cover with its spine.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0xEC, 0xD8));
    p.drawRoundedRect(QRectF(7 * u, 3 * u, 22 * u, 27 * u), 2 * u, 2 * u);
    p.setBrush(QColor(0x1F, 0x4E, 0x3D));
    p.drawRoundedRect(QRectF(4 * u, 2 * u, 22 * u, 27 * u), 2 * u, 2 * u);
    p.setBrush(QColor(0x14, 0x35, 0x29));
    p.drawRect(QRectF(4 * u, 2 * u, 4 * u, 27 * u));
    p.setPen(QPen(QColor(0xD4, 0xAF, 0x37), 1.2 * u));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(10 * u, 6 * u, 13 * u, 19 * u));
    QFont font(QStringLiteral("Liberation Serif"));
    font.setBold(true);
    // Clamped to at least 1 pixel so that tiny sizes still give a usable font: at size 2, 14 * u
    // is 0.875, which truncates to 0.
    font.setPixelSize(qMax(1, int(14 * u)));
    p.setFont(font);
    p.drawText(QRectF(10 * u, 6 * u, 13 * u, 19 * u), Qt::AlignCenter, QStringLiteral("K"));
    return picture;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(ProgramPicture(size));
    return icon;
}
