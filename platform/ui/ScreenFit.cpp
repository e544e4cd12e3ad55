#include "platform/ui/ScreenFit.h"

#include "platform/ui/PageScrollArea.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace ui {

QRect FitFrame(const QRect& frame, const QRect& available) {
    const QSize size = frame.size().boundedTo(available.size());
    const int x = std::clamp(frame.x(), available.left(), available.left() + available.width() - size.width());
    const int y = std::clamp(frame.y(), available.top(), available.top() + available.height() - size.height());
    return {QPoint(x, y), size};
}

QRect AvailableArea(const QScreen* screen) {
    const QRect available = screen->availableGeometry();
    const qreal ratio = screen->devicePixelRatio();
    if (ratio == std::floor(ratio))
        return available;
    // A frame's pixels on the screen are its position, its inside and its margins, each rounded on its own
    // (a margin as the window manager draws it is known here only rounded too): together up to a program
    // unit and one pixel more than the frame's size, plus the half unit the area's own size was rounded by.
    const int room = int(std::ceil(1.0 + 1.0 / ratio + 0.5));
    return available.adjusted(0, 0, -room, -room);
}

QMargins AssumedFrameMargins(const QWidget* window) {
    const QStyle* style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    return {border, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) + border, border, border};
}

namespace {

QMargins marginsOf(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

// Lets the scrolling pages of `window` become smaller than their pages by as much as the window's least size
// exceeds `room` (the inside the screen leaves it), so that the window can be made as small as that; with room
// enough they stay as large as their pages.
void fitPages(QWidget* window, const QSize& room) {
    const QList<PageScrollArea*> areas = window->findChildren<PageScrollArea*>();
    if (areas.isEmpty())
        return;
    const auto least = [window] {
        if (QLayout* layout = window->layout()) {
            layout->invalidate();
            layout->activate();
        }
        return window->minimumSize();
    };
    for (PageScrollArea* area : areas)
        area->setShortfall({});
    const QSize excess = (least() - room).expandedTo(QSize(0, 0));
    if (excess.isNull())
        return;
    // Pages in a tab control stand in one place: each of them gives up the whole excess.
    for (PageScrollArea* area : areas)
        area->setShortfall(excess);
    least();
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
        const QRect available = AvailableArea(screen);
        const QRect frame = m_window->frameGeometry();
        if (!available.contains(frame)) {
            fitPages(m_window, available.size().shrunkBy(margins));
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

// Fits `window` again once the window manager has framed it (once per window at a time).
void fitWhenFramed(QWidget* window) {
    if (window->property(kFitWhenFramed).toBool())
        return;
    window->setProperty(kFitWhenFramed, true);
    new FitWhenFramed(window);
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
    const QRect available = AvailableArea(screen);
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
    if (margins.isNull() && !window->isVisible())
        fitWhenFramed(window);
}

namespace {

// A dialog about to be mapped: its size is final (its own show handling is done), its frame not yet known.
void placeDialog(QWidget* dialog) {
    if (QLayout* layout = dialog->layout())
        layout->activate();
    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = AvailableArea(screen);
    QMargins margins = FrameMargins(dialog);
    if (margins.isNull())
        margins = AssumedFrameMargins(dialog);
    fitPages(dialog, available.size().shrunkBy(margins));
    QRect frame(dialog->pos(), dialog->size().grownBy(margins));
    // A place the program gave the dialog is kept; otherwise it stands in the middle of its window.
    if (!dialog->testAttribute(Qt::WA_Moved)) {
        const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        frame.moveCenter(owner && owner->isVisible() ? owner->frameGeometry().center() : available.center());
    }
    const QRect fitted = FitFrame(frame, available);
    const QSize inside = fitted.marginsRemoved(margins).size();
    if (dialog->size() != inside)
        dialog->resize(inside);
    // Given as the frame's place, and as the program's own, so that the window manager keeps it.
    if (QWindow* handle = dialog->windowHandle())
        handle->setFramePosition(fitted.topLeft());
    dialog->setAttribute(Qt::WA_Moved);
    fitWhenFramed(dialog);
}

// Watches for the window system's show of a dialog's window, which comes after the dialog's own show
// handling (where a dialog is centred and a sheet builds its pages) and before the window is mapped.
class DialogPlacer : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWindowType()) {
            const auto* handle = static_cast<QWindow*>(watched);
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->windowHandle() == handle) {
                    if (qobject_cast<QDialog*>(widget))
                        placeDialog(widget);
                    break;
                }
            }
        }
        return false;
    }
};

} // namespace

void KeepDialogsOnScreen() {
    static QPointer<DialogPlacer> placer;
    if (placer || !qApp)
        return;
    placer = new DialogPlacer(qApp);
    qApp->installEventFilter(placer);
}

} // namespace ui
