/*
 * Paints the setup's full-screen backdrop. The window covers the stored screen size and is filled
 * grey, and the background picture is drawn over it only when the screen depth is above 8 bits. A
 * depth set through setDepthOverride replaces the real screen's.
 */
#include "setup/BackgroundWindow.h"

#include "setup/SetupState.h"
#include "setup/SetupStrings.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

int& depthOverride() {
    // 0 means no override is set.
    static int depth = 0;
    return depth;
}

} // namespace

BackgroundWindow::BackgroundWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(setup::LoadSetupString(105));
    setObjectName(setup::LoadSetupString(9));
    QPalette p = palette();
    // The palette colour, filled in automatically, is what stays visible when the picture is
    // skipped.
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(p);
    setAutoFillBackground(true);
    setGeometry(0, 0, setup::ScreenWidth, setup::ScreenHeight);
}

void BackgroundWindow::setDepthOverride(int depth) {
    depthOverride() = depth;
}

int BackgroundWindow::screenDepth() {
    if (depthOverride() > 0)
        return depthOverride();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the depth is 0, which counts as 8 or less, so only the grey shows.
    return screen ? screen->depth() : 0;
}

void BackgroundWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (screenDepth() <= 8)
        return;
    QPainter painter(this);
    PaintBackground(painter);
}

void PaintBackground(QPainter& painter) {
    if (setup::BackgroundBitmap.isNull())
        return;
    // The picture is stretched to the stored screen size, whatever its own aspect ratio.
    painter.drawImage(QRect(0, 0, setup::ScreenWidth, setup::ScreenHeight), setup::BackgroundBitmap);
}
