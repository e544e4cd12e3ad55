/*
 * Paints a frameless window that covers the primary screen in solid blue, records the screen size
 * and itself in the uninstaller's shared globals, and retitles itself when minimised.
 */
#include "uninstall/UninstallWindow.h"

#include "uninstall/UninstallGlobals.h"
#include "uninstall/UninstallStrings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyle>

UninstallWindow::UninstallWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle(uninstall::UninstallString(163));
    setWindowIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    // Without a primary screen, the globals keep their earlier values and the geometry is left as
    // it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        uninstall::ScreenWidth = screen->geometry().width();
        uninstall::ScreenHeight = screen->geometry().height();
        setGeometry(screen->geometry());
    }
    uninstall::MainWindow = this;
}

void UninstallWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setBrush(QColor(0, 0, 255));
    // The rectangle reaches one pixel past each edge, so its outline lies outside the widget and
    // only the blue fill shows.
    painter.drawRect(-1, -1, width() + 1, height() + 1);
}

void UninstallWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        setWindowTitle(uninstall::UninstallString(138));
    QWidget::changeEvent(event);
}
