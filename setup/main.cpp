#include "setup/SetupStartUp.h"

#include <QApplication>

// The installation wizard, started in the root folder of the installation medium.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return setup::RunSetup();
}
