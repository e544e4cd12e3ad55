#include "platform/help/Help.h"

#include "platform/help/HelpWindow.h"
#include "platform/ui/ScreenFit.h"

#include <QApplication>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QTimer>

namespace help {
namespace {

TopicOpener& chmOpener() {
    static TopicOpener opener;
    return opener;
}

TopicOpener& firstStepsOpener() {
    static TopicOpener opener;
    return opener;
}

DisplayHook& displayHook() {
    static DisplayHook hook;
    return hook;
}

// One window per help file, by its absolute path.
QMap<QString, QPointer<HelpWindow>>& windows() {
    static QMap<QString, QPointer<HelpWindow>> table;
    return table;
}

// A modal dialog blocks every window but its own children: the help window becomes one of the dialog
// that asks for it (and a top-level window again when none is open).
void attachToModal(HelpWindow* window) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == window || window->parentWidget() == modal)
        return;
    // A window on the screen stays where it is; one never shown has no place of its own yet (present()
    // gives it one).
    const bool shown = window->isVisible();
    const QPoint position = window->pos();
    window->setParent(modal, Qt::Window);
    if (shown)
        window->move(position);
}

// The window of `file`, made by `open` when there is none yet (nullptr when it fails).
HelpWindow* windowFor(const QString& file, const std::function<bool(HelpWindow*)>& open) {
    QPointer<HelpWindow>& window = windows()[QFileInfo(file).absoluteFilePath()];
    if (!window) {
        auto* created = new HelpWindow();
        if (!open(created)) {
            delete created;
            return nullptr;
        }
        window = created;
    }
    attachToModal(window);
    return window;
}

void present(HelpWindow* window) {
    // A new window stands over the window that asks for it (the modal dialog, else the active window), its
    // title bar and borders inside the screen.
    if (!window->isVisible()) {
        const QWidget* owner = window->parentWidget() ? window->parentWidget() : QApplication::activeWindow();
        ui::PlaceInsideScreen(window, owner && owner->isVisible() ? owner->frameGeometry().center() : QPoint());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void setChmOpener(TopicOpener opener) {
    chmOpener() = std::move(opener);
}

void setFirstStepsOpener(TopicOpener opener) {
    firstStepsOpener() = std::move(opener);
}

void ShowChmHelp(const QString& page) {
    if (chmOpener())
        chmOpener()(page);
}

void ShowFirstStepsHelp(const QString& page) {
    if (firstStepsOpener())
        firstStepsOpener()(page);
}

void setDisplayHook(DisplayHook hook) {
    displayHook() = std::move(hook);
}

bool DisplayTopic(const QString& chmFile, const QString& page) {
    if (displayHook()) {
        displayHook()(chmFile, page);
        return true;
    }
    HelpWindow* window = windowFor(chmFile, [&](HelpWindow* w) { return w->openFile(chmFile); });
    if (!window)
        return false;
    window->showTopic(page);
    present(window);
    return true;
}

bool OpenWinHelp(const QString& file) {
    if (displayHook()) {
        displayHook()(file, QString());
        return true;
    }
    HelpWindow* window = windowFor(file, [&](HelpWindow* w) { return w->openTextFile(file); });
    if (!window)
        return false;
    present(window);
    return true;
}

bool QuitWhenHelpCloses() {
    bool open = false;
    for (const QPointer<HelpWindow>& window : std::as_const(windows())) {
        if (!window || !window->isVisible())
            continue;
        open = true;
        // Looked at once the window is gone (not while it is being destroyed).
        QObject::connect(window, &QObject::destroyed, qApp, [] {
            QTimer::singleShot(0, qApp, [] {
                for (const QPointer<HelpWindow>& other : std::as_const(windows())) {
                    if (other && other->isVisible())
                        return;
                }
                QCoreApplication::quit();
            });
        });
    }
    return open;
}

} // namespace help
