#include "setup/common/PageHeader.h"

#include <QFontDatabase>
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
    const int bottom = pictureRect.bottom() + 1;
    const int left = pictureRect.right() + 1 + 10;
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
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qMax(8, height / 5));
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("OSTREVAN"));
    return pixmap;
}

void CentreSheet(QWidget* sheet) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!sheet || !screen)
        return;
    const QRect area = screen->geometry();
    sheet->move(area.x() + area.width() / 2 - sheet->frameGeometry().width() / 2,
                area.y() + area.height() / 2 - sheet->frameGeometry().height() / 2);
}

} // namespace setup_common
