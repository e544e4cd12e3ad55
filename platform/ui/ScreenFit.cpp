#include "platform/ui/ScreenFit.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ui {

QRect FitFrame(const QRect& frame, const QRect& available) {
    const QSize size = frame.size().boundedTo(available.size());
    const int x = std::clamp(frame.x(), available.left(), available.left() + available.width() - size.width());
    const int y = std::clamp(frame.y(), available.top(), available.top() + available.height() - size.height());
    return {QPoint(x, y), size};
}

namespace {

QMargins marginsOf(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

} // namespace

QMargins FrameMargins(const QWidget* window) {
    if (window->isVisible()) {
        const QMargins own = marginsOf(window);
        if (!own.isNull())
            return own;
    }
    // Before the window manager has framed it, a window will get the frame its other windows have.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || !other->isWindow() || other->windowType() == Qt::Popup ||
            other->windowType() == Qt::ToolTip)
            continue;
        const QMargins margins = marginsOf(other);
        if (!margins.isNull())
            return margins;
    }
    return {};
}

void PlaceInsideScreen(QWidget* window, const QPoint& center) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins margins = FrameMargins(window);
    QRect frame = window->frameGeometry();
    if (!window->isVisible())
        frame = QRect(window->pos(), window->size().grownBy(margins));
    if (!center.isNull())
        frame.moveCenter(center);
    const QRect fitted = FitFrame(frame, available);
    const QSize inside = fitted.marginsRemoved(margins).size();
    if (window->size() != inside)
        window->resize(inside);
    // A top-level window's position is that of its frame: the title bar stays on the screen.
    window->move(fitted.topLeft());
}

} // namespace ui
