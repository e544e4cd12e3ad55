#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Acts on a modal dialog that the code under test opens with exec(): the action runs from that
// dialog's own event loop once a visible modal dialog of type T is there. When the action leaves the
// dialog open, or no such dialog appears, the dialog is rejected after `timeoutMs` so a test never hangs.
// Returns a flag that becomes true once the action has run.
template <class T> std::shared_ptr<bool> onModal(std::function<void(T*)> action, int timeoutMs = 5000) {
    auto done = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto target = std::make_shared<QPointer<T>>();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [=]() {
        if (!*done) {
            T* found = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* t = qobject_cast<T*>(w); t && t->isVisible() && t->isModal()) {
                    found = t;
                    break;
                }
            }
            if (!found) {
                if (auto* active = qobject_cast<T*>(QApplication::activeModalWidget()))
                    found = active;
            }
            if (found) {
                *done = true;
                *target = found;
                clock->restart();
                action(found);
                return;
            }
        } else if (target->isNull() || !(*target)->isVisible()) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            if (auto* d = qobject_cast<QDialog*>(target->isNull() ? nullptr : target->data()))
                d->reject();
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return done;
}
