#include "platform/ui/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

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

// Marks a window whose fit waits for its frame.
constexpr const char* kFitWhenFramed = "screenFitWhenFramed";

// A window placed before any frame of the program was known got the screen's height for its inside alone:
// once the window manager has framed it, it is fitted again, title bar and borders included, and the watch ends.
class FitWhenFramed : public QObject {
public:
    explicit FitWhenFramed(QWidget* window) : QObject(window), m_window(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            QTimer::singleShot(0, this, [this] { fit(); });
        return false;
    }

private:
    void fit() {
        if (!m_window || !m_window->isVisible())
            return;
        const QMargins margins = marginsOf(m_window);
        const QScreen* screen = m_window->screen();
        if (margins.isNull() || !screen)
            return;
        const QRect available = screen->availableGeometry();
        const QRect frame = m_window->frameGeometry();
        if (!available.contains(frame)) {
            const QRect fitted = FitFrame(frame, available);
            m_window->resize(fitted.marginsRemoved(margins).size());
            // The place is that of the frame, as the window manager knows it now.
            if (QWindow* handle = m_window->windowHandle())
                handle->setFramePosition(fitted.topLeft());
        }
        m_window->removeEventFilter(this);
        m_window->setProperty(kFitWhenFramed, false);
        deleteLater();
    }

    QPointer<QWidget> m_window;
};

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
    if (margins.isNull() && !window->isVisible() && !window->property(kFitWhenFramed).toBool()) {
        window->setProperty(kFitWhenFramed, true);
        new FitWhenFramed(window);
    }
}

} // namespace ui
