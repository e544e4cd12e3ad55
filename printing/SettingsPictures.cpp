/*
 * Paints the settings sheet's pictures. Letter pages are drawn on a 16-unit grid scaled to the
 * requested size. Tab pictures and the icon come from the controls' tab strip, and the icon
 * carries 16 and 32 pixel versions.
 */
#include "printing/SettingsPictures.h"

#include "controls/TabPictures.h"

#include <QPainter>

namespace printing {

namespace {

// A written sheet of paper; with the authority's building in its corner for a letter to the authority.
void drawLetter(QPainter& p, bool authority) {
    p.setPen(QPen(QColor(90, 90, 100), 0.6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 0.5, 11, 15));
    p.setPen(QPen(QColor(120, 120, 140), 0.6));
    for (double y : {3.0, 5.0, 7.0, 9.0, 11.0})
        p.drawLine(QPointF(4, y), QPointF(authority && y < 6 ? 8 : 12, y));
    if (authority)
        p.drawPixmap(QRectF(8.5, 1.5, 4.8, 4.8), controls::TabStripPicture(4, 64), QRectF(0, 0, 64, 64));
}

} // namespace

QPixmap LetterPagePicture(int bitmapId, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    // Only 161 adds the building; any other id draws a plain receipt.
    drawLetter(p, bitmapId == 161);
    return pixmap;
}

QIcon SettingsTabPicture(int image) {
    return controls::TabPicture(image);
}

QPixmap SettingsIconPixmap(int size) {
    return controls::TabStripPicture(1, size);
}

QIcon SettingsIcon() {
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(SettingsIconPixmap(size));
    return icon;
}

} // namespace printing
