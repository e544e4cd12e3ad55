/*
 * Draws sort arrows in a column header: SortViewPicture paints pictures 0 to 2, setImage records
 * the picture for each section, and paintSection draws it after the section's caption.
 */
#include "controls/SortArrowHeader.h"

#include <QPainter>
#include <QPolygonF>

QImage SortArrowHeader::SortViewPicture(int index, qreal devicePixelRatio) {
    if (index < 0 || index > 2)
        return {};
    // The logical size stays 16. At ratio 2 the image is 32 pixels, and the painter, following the
    // image's devicePixelRatio, still draws in 16-unit coordinates.
    const int pixels = qRound(SortArrowSize * devicePixelRatio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(devicePixelRatio);
    if (index == 0)
        return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x55, 0x5d, 0x68));
    if (index == 1)
        p.drawPolygon(QPolygonF({{4, 10.5}, {8, 5.5}, {12, 10.5}}));
    else
        p.drawPolygon(QPolygonF({{4, 5.5}, {8, 10.5}, {12, 5.5}}));
    return image;
}

SortArrowHeader::SortArrowHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSortIndicatorShown(false);
}

void SortArrowHeader::setImage(int section, int image) {
    if (section < 0)
        return;
    // Growing the vector fills new sections with 0, which means no picture.
    if (section >= m_images.size())
        m_images.resize(section + 1);
    if (m_images[section] == image)
        return;
    m_images[section] = image;
    viewport()->update();
}

int SortArrowHeader::image(int section) const {
    return section >= 0 && section < m_images.size() ? m_images[section] : 0;
}

void SortArrowHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    const int picture = image(logicalIndex);
    if (picture == 0 || !rect.isValid())
        return;
    const QString caption = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    const QImage arrow = SortViewPicture(picture, devicePixelRatioF());
    const int size = SortArrowSize;
    // Example: left 0, right 99, margin 4 and a caption 50 wide give x = 0+4+50+2 = 56. A caption
    // 90 wide gives 96, which is clamped to 99-16-1 = 82 so the arrow stays inside.
    int x = rect.left() + margin + fontMetrics().horizontalAdvance(caption) + margin / 2;
    x = qMin(x, rect.right() - size - 1);
    // The section is too narrow for the arrow, so none is drawn.
    if (x < rect.left())
        return;
    painter->save();
    painter->setClipRect(rect);
    painter->drawImage(QPoint(x, rect.center().y() - size / 2), arrow);
    painter->restore();
}
