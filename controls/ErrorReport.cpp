/*
 * Shows a database error's description in an error message box over the active window, and runs
 * commands so that such an error is reported instead of propagating.
 */
#include "controls/ErrorReport.h"

#include "platform/dao/CDaoException.h"
#include "platform/ui/Ui.h"
#include "resources/StringTable.h"

#include <QApplication>

void ReportDaoException(const CDaoException& error) {
    ui::MessageBox(QApplication::activeWindow(), error.GetDescription(), resources::LoadString(57344),
                   ui::MB_OK | ui::MB_ICONERROR);
}

namespace controls {

void RunCommand(const std::function<void()>& command) {
    // Only CDaoException is caught here; any other exception leaves RunCommand as thrown.
    try {
        command();
    } catch (const CDaoException& error) {
        ReportDaoException(error);
    }
}

} // namespace controls
