/*
 * Makes F1, anywhere in a window, run a callback or click a given help button.
 */
#include "controls/HelpKey.h"

#include "controls/ErrorReport.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>

namespace controls {

void HelpKeyOpens(QWidget* window, std::function<void()> open) {
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    f1->setContext(Qt::WindowShortcut);
    // With the window as context, the connection ends when the window is destroyed.
    QObject::connect(f1, &QShortcut::activated, window, Guarded(std::move(open)));
}

void HelpKeyClicks(QAbstractButton* button) {
    HelpKeyOpens(button->window(), [button] { button->click(); });
}

} // namespace controls
