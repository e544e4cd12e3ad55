#pragma once

#include "tests/support/Waits.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <functional>

// Opens the context menu of `widget` as a right click at `at` does and triggers the first of its entries
// that `which` picks (the menu runs its own event loop; the entry is chosen from a timer inside it). Returns
// whether such an entry was there. A menu that does not come gives up after the hang guard.
inline bool TriggerContextMenuEntry(QWidget* widget, const std::function<bool(QAction*)>& which,
                                    QPoint at = QPoint(5, 5)) {
    bool triggered = false;
    QElapsedTimer clock;
    clock.start();
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, widget, [&]() {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) {
            if (clock.elapsed() > testwait::kHangGuardMs)
                timer.stop();
            return;
        }
        timer.stop();
        QAction* chosen = nullptr;
        for (QAction* action : popup->actions()) {
            if (!chosen && which(action))
                chosen = action;
        }
        popup->close();
        if (chosen) {
            triggered = true;
            chosen->trigger();
        }
    });
    timer.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    return triggered;
}
