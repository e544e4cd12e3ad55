#include "setup/SetupStartUp.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

// The installation wizard, started in the root folder of the installation medium.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // German whatever the desktop's language, Qt's own dialogs (the folder browser) too, as in the register
    // program, when Qt's translations are installed.
    QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
    return setup::RunSetup();
}
