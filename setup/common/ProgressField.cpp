/*
 * A framed field that paints its green fill over the frame, and a helper that sets the fill and
 * repaints at once. PaintProgressBar clamps the width; the setter does not.
 */
#include "setup/common/ProgressField.h"

#include <QPainter>

ProgressField::ProgressField(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setMinimumHeight(20);
}

void ProgressField::setFilledWidth(int width) {
    m_filled = width;
}

void ProgressField::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const QRect inside = contentsRect();
    if (m_filled <= 0)
        return;
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(0, 192, 0));
    // A rectangle drawn with a pen covers one pixel more than its size, hence the minus one: a
    // fill of 50 covers 50 columns.
    painter.drawRect(QRect(inside.left(), inside.top(), qMin(m_filled, inside.width()) - 1, inside.height() - 1));
}

void PaintProgressBar(ProgressField* field, int width) {
    if (!field)
        return;
    const int full = field->contentsRect().width();
    field->setFilledWidth(width == -1 || width > full ? full : width);
    field->repaint();
}
