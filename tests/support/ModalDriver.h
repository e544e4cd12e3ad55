#pragma once

#include "tests/support/ModalGuard.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Acts on a modal dialog that the code under test opens with exec(): the action runs from that dialog's own
// event loop once a visible modal dialog of type T is there. The watch waits for its dialog as long as the
// test function (and data row) it was made in runs, so a dialog that a slow machine opens late is still met,
// and a watch left over never acts in a later test. When the action leaves the dialog open for `guardMs`,
// the test fails and the dialog is rejected, so a test never hangs. While it waits, the watch claims the
// dialogs of type T: any other modal window fails the test at once (tests/support/ModalGuard.h).
// Returns a flag that becomes true once the action has run.
template <class T> std::shared_ptr<bool> onModal(std::function<void(T*)> action, int guardMs = testwait::kHangGuardMs) {
    auto done = std::make_shared<bool>(false);
    const int claim = modalguard::Claim([done](QWidget* w) { return !*done && qobject_cast<T*>(w); });
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    auto target = std::make_shared<QPointer<T>>();
    const auto finish = [timer, claim]() {
        modalguard::Release(claim);
        timer->stop();
        timer->deleteLater();
    };
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [=]() {
        if (!*done) {
            if (!modalguard::InScope(claim)) {
                finish();
                return;
            }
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
                clock->start();
                action(found);
            }
            return;
        }
        if (target->isNull() || !(*target)->isVisible()) {
            finish();
            return;
        }
        if (clock->elapsed() > guardMs) {
            modalguard::Fail(QStringLiteral("modal dialog still open after its test acted on it: ") +
                             modalguard::Describe(target->data()));
            if (auto* d = qobject_cast<QDialog*>(target->data()))
                d->reject();
            finish();
        }
    });
    timer->start();
    return done;
}
