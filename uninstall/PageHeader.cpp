/*
 * `PaintPageHeader` lays a white band 32 pixels high level with the foot of the page's side
 * picture, starting 10 pixels right of it, with the text 11 pixels in. `SidePicture` fills a dark
 * blue gradient and writes the caption upward along the picture.
 */
#include "uninstall/PageHeader.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

void PaintPageHeader(QWidget* page, QPainter& painter, const QString& text) {
    const QWidget* picture = page->findChild<QWidget*>(QStringLiteral("id999"));
    if (!picture)
        return;
    const QRect frame = picture->geometry();
    // `QRect::bottom` is the last row, so 1 is added. For a picture at y 0 that is 300 high,
    // bottom is 300, and the band covers rows 267 to 299, the pen adding one row to the 32.
    const int bottom = frame.bottom() + 1;
    const int left = frame.right() + 1 + 10;
    painter.save();
    painter.setPen(Qt::white);
    painter.setBrush(Qt::white);
    painter.drawRect(left, bottom - 33, page->width() - left - 1, 32);
    if (!text.isEmpty()) {
        painter.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        painter.setPen(Qt::black);
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.drawText(QRect(left + 11, bottom - 23, page->width() - left - 11, 23), Qt::AlignLeft | Qt::AlignTop,
                         text);
    }
    painter.restore();
}

QPixmap SidePicture(const QSize& size, const QString& caption) {
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0.0, QColor(0, 40, 140));
    shade.setColorAt(1.0, QColor(0, 0, 60));
    painter.fillRect(picture.rect(), shade);
    painter.setPen(QColor(255, 255, 255, 200));
    QFont font = painter.font();
    font.setBold(true);
    // As large as fits along the picture's height.
    for (int points = 16; points > 6; --points) {
        // The loop tries 16 down to 7 points. If even 7 is too wide, the caption stays at 7.
        font.setPointSize(points);
        if (QFontMetrics(font).horizontalAdvance(caption) <= size.height() - 40)
            break;
    }
    painter.setFont(font);
    // Rotated by -90 degrees, the text runs upward from 20 pixels above the foot.
    painter.translate(size.width() / 2 + 8, size.height() - 20);
    painter.rotate(-90);
    painter.drawText(0, 0, caption);
    return picture;
}
