#pragma once

#include "tests/support/ModalGuard.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers the modal dialogs that a run of the program opens one after another: each newly shown modal
// dialog gets the next queued action, and its class name is recorded. A dialog without a queued action is
// rejected, so a test never hangs on it. While it lives it expects every modal dialog.
class DialogQueue {
public:
    using Action = std::function<void(QDialog*)>;

    DialogQueue() : m_claim(modalguard::Claim([](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; })) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    ~DialogQueue() { modalguard::Release(m_claim); }
    DialogQueue(const DialogQueue&) = delete;
    DialogQueue& operator=(const DialogQueue&) = delete;

    void then(Action action) { m_actions.append(std::move(action)); }
    const QStringList& seen() const { return m_seen; }

private:
    void poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog == m_current)
            return;
        m_current = dialog;
        m_seen.append(QString::fromUtf8(dialog->metaObject()->className()));
        if (m_actions.isEmpty()) {
            dialog->reject();
            return;
        }
        m_actions.takeFirst()(dialog);
    }

    int m_claim;
    QTimer m_timer;
    QList<Action> m_actions;
    QStringList m_seen;
    QPointer<QDialog> m_current;
};
