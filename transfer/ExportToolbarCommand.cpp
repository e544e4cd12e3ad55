/*
 * Dispatches a dialog's toolbar command: help opens `helpPage`, close rejects `dialog`, and any
 * other id does nothing.
 */
#include "transfer/ExportToolbarCommand.h"

#include "controls/SheetToolbars.h"
#include "platform/help/Help.h"

#include <QDialog>

namespace transfer {

void RunExportToolbarCommand(QDialog* dialog, int id, const QString& helpPage) {
    switch (id) {
    case controls::ExportCommand::Hilfe:
        help::ShowChmHelp(helpPage);
        break;
    case controls::ExportCommand::Schliessen:
        dialog->reject();
        break;
    default:
        break;
    }
}

} // namespace transfer
