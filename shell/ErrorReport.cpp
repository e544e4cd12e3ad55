/*
 * Shows database errors in a message box, and wraps every event delivery so that a CDaoException
 * thrown in a handler is reported instead of escaping the event loop.
 */
#include "shell/ErrorReport.h"

#include "platform/dao/CDaoException.h"
#include "platform/ui/Ui.h"
#include "resources/StringTable.h"

void ReportDaoException(const CDaoException& error) {
    ui::MessageBox(QApplication::activeWindow(), error.GetDescription(), resources::LoadString(57344),
                   ui::MB_OK | ui::MB_ICONERROR);
}

CKorvalistoApplication::CKorvalistoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool CKorvalistoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const CDaoException& error) {
        ReportDaoException(error);
        // The event then counts as not handled.
        return false;
    }
}
