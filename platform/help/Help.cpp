#include "platform/help/Help.h"

#include "platform/help/HelpWindow.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QUrl>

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
    static QMap<QString, QPointer<HelpWindow>> windows;
    const QString key = QFileInfo(chmFile).absoluteFilePath();
    QPointer<HelpWindow>& window = windows[key];
    if (!window) {
        auto* created = new HelpWindow();
        if (!created->openFile(chmFile)) {
            delete created;
            return false;
        }
        window = created;
    }
    window->showTopic(page);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

void OpenWinHelp(const QString& file) {
    if (displayHook()) {
        displayHook()(file, QString());
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

} // namespace help
