#pragma once

#include <QObject>

namespace controls {

// The receiving end of a command id, as a dialog receives the command of a button or a menu item.
// A dialog or page that wants the commands of its toolbar (CreateSheetToolbar) or of its notifying
// combo boxes (CMyComboBox) derives from this interface besides QDialog/QWidget and handles the ids
// in onCommand. An id has its meaning only within its dialog.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual void onCommand(int id) = 0;
};

// Delivers command `id` to `target` now, when the target implements CommandTarget; a target that does
// not is warned about and the command is dropped (like a window without a handler for it). A database
// error of the command is reported and ends only this command.
void SendCommand(QObject* target, int id);

// Delivers command `id` to `target` from the event loop, after whatever is going on now has finished
// (a focus change, say). Nothing is delivered when the target is destroyed before.
void PostCommand(QObject* target, int id);

} // namespace controls
