/*
 * Draws what the wizard pages share: the white title band beside the page's picture, the gradient
 * picture with its caption, and the placement of a window at the centre of the primary screen. The
 * three functions share no state. PaintPageHeader paints with a painter the caller has opened on
 * the page, and it looks the picture up by its object name on every call.
 */
#include "setup/common/PageHeader.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace setup_common {

void PaintPageHeader(QWidget* page, QPainter& painter, const QString& text) {
    const QWidget* picture = page->findChild<QWidget*>(QStringLiteral("id999"));
    if (!picture)
        return;
    const QRect pictureRect(picture->mapTo(page, QPoint(0, 0)), picture->size());
    // QRect::bottom() is the last row, so this is one row past the picture: a picture at y 0 that
    // is 60 high gives 60, and the band fills rows 27 to 59.
    const int bottom = pictureRect.bottom() + 1;
    const int left = pictureRect.right() + 1 + 10;
    // Restored below, so the pen, font and background mode set here do not carry into the caller's
    // later painting.
    painter.save();
    // Exactly the 33 rows above the picture's foot; a pen around the rectangle would paint one row more.
    painter.fillRect(QRect(QPoint(left, bottom - 33), QPoint(page->width() - 1, bottom - 1)), Qt::white);
    if (!text.isEmpty()) {
        painter.setPen(Qt::black);
        painter.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        painter.setBackgroundMode(Qt::TransparentMode);
        const QFontMetrics metrics(painter.font());
        painter.drawText(left + 11, bottom - 23 + metrics.ascent(), text);
    }
    painter.restore();
}

QPixmap SidePicture(int width, int height) {
    QPixmap pixmap(width, height);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(0, 40, 120));
    gradient.setColorAt(1, QColor(60, 130, 210));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 200));
    // The maker's name along the picture's longer side, as large as fits: the setup's picture is wide, the
    // uninstaller's tall.
    const QString caption = QStringLiteral("OSTREVAN");
    const bool upright = height > width;
    const int along = (upright ? height : width) - 16;
    QFont font = painter.font();
    font.setBold(true);
    // Starts at a fifth of the short side and shrinks by one pixel; at 8 pixels it stops even if
    // the caption is still too long. A 164 x 314 picture starts at 32 pixels against 298 pixels of
    // room.
    font.setPixelSize(qMax(8, (upright ? width : height) / 5));
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(caption) > along)
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    if (upright) {
        // The origin moves to the centre and turns a quarter counter-clockwise, so the caption
        // reads bottom to top in a rectangle with the sides swapped.
        painter.translate(width / 2.0, height / 2.0);
        painter.rotate(-90);
        painter.drawText(QRect(-height / 2, -width / 2, height, width), Qt::AlignCenter, caption);
    } else {
        painter.drawText(pixmap.rect(), Qt::AlignCenter, caption);
    }
    return pixmap;
}

void CentreSheet(QWidget* sheet) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!sheet || !screen)
        return;
    const QRect area = screen->geometry();
    // Uses the frame's size, so title bar and borders count: a 640 x 480 frame on a 1920 x 1080
    // screen at 0,0 goes to 640,300.
    sheet->move(area.x() + area.width() / 2 - sheet->frameGeometry().width() / 2,
                area.y() + area.height() / 2 - sheet->frameGeometry().height() / 2);
}

} // namespace setup_common
