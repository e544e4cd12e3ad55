#include "uninstall/UninstallWindow.h"
#include "uninstall/UninstallWizard.h"

#include <QApplication>

// The uninstallation wizard over its blue full-screen window.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    UninstallWindow window;
    window.show();
    RunUninstallWizard(&window);
    return 0;
}
