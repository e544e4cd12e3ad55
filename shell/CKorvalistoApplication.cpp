/*
 * Routes every event through QApplication::notify inside a catch: a CDaoException thrown while an
 * event is handled is reported, and that event returns false.
 */
#include "shell/CKorvalistoApplication.h"

#include "controls/ErrorReport.h"
#include "platform/dao/CDaoException.h"

CKorvalistoApplication::CKorvalistoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool CKorvalistoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const CDaoException& error) {
        ReportDaoException(error);
        return false;
    }
}
