/*
 * `setFilledWidth` stores the width and repaints at once. `paintEvent` draws the frame and then
 * the green part from the left of the contents.
 */
#include "uninstall/ProgressBarField.h"

#include <QPainter>

ProgressBarField::ProgressBarField(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
}

void ProgressBarField::setFilledWidth(int width) {
    m_width = width;
    repaint();
}

void ProgressBarField::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    // At 0 only the frame is drawn.
    if (m_width == 0)
        return;
    const QRect client = contentsRect();
    // For a contents width of 200, both -1 and 250 give 200. The rectangle is drawn 199 wide
    // because the pen adds one pixel.
    const int right = (m_width < 0 || m_width > client.width()) ? client.width() : m_width;
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(0, 192, 0));
    painter.drawRect(client.left(), client.top(), right - 1, client.height() - 1);
}

void PaintProgressBar(ProgressBarField* field, int width) {
    if (field)
        field->setFilledWidth(width);
}
