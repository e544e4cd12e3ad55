/*
 * A horizontal header that keeps one sort picture number per logical section and paints that
 * picture after the style has drawn the section, just right of the caption text.
 */
#include "shell/SortArrowHeader.h"

#include "shell/MainPictures.h"

#include <QPainter>

SortArrowHeader::SortArrowHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSortIndicatorShown(false);
}

void SortArrowHeader::setImage(int section, int image) {
    if (section < 0)
        return;
    // Grows on demand; the new entries are 0, which means no picture.
    if (section >= m_images.size())
        m_images.resize(section + 1);
    // An unchanged value skips the repaint.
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
    const QImage arrow = mainpictures::SortViewPicture(picture, devicePixelRatioF());
    const int size = mainpictures::SortArrowSize;
    // The arrow starts half a margin past the end of the caption: a margin of 4 and a 40-pixel
    // caption put it 46 pixels from the section's left edge.
    int x = rect.left() + margin + fontMetrics().horizontalAdvance(caption) + margin / 2;
    x = qMin(x, rect.right() - size - 1);
    // The arrow is pulled left so that it ends inside the section; a section too narrow to hold it
    // gets no arrow.
    if (x < rect.left())
        return;
    painter->save();
    painter->setClipRect(rect);
    painter->drawImage(QPoint(x, rect.center().y() - size / 2), arrow);
    painter->restore();
}
