#include "controls/CommandTarget.h"

#include "controls/ErrorReport.h"

#include <QMetaObject>
#include <QPointer>
#include <QtGlobal>

namespace controls {

void SendCommand(QObject* target, int id) {
    if (!target)
        return;
    if (auto* receiver = dynamic_cast<CommandTarget*>(target)) {
        RunCommand([&] { receiver->onCommand(id); });
        return;
    }
    qWarning("Command %d dropped: %s does not implement controls::CommandTarget", id,
             target->metaObject()->className());
}

void PostCommand(QObject* target, int id) {
    if (!target)
        return;
    // The target is the context object: when it is destroyed first, the queued call is discarded.
    QMetaObject::invokeMethod(
        target, [target, id]() { SendCommand(target, id); }, Qt::QueuedConnection);
}

} // namespace controls
