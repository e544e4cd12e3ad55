#include "tests/support/ModalGuard.h"

#include <QCoreApplication>

// Runs when the test program's application object is made: a modal window no test expects fails its test.
static void installModalGuard() {
    modalguard::Install();
}
Q_COREAPP_STARTUP_FUNCTION(installModalGuard)
