#include "shell/CKorvalistoApp.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    CKorvalistoApp app;
    if (!app.InitInstance())
        return 1;
    if (!app.mainFrame())
        return 0;
    return application.exec();
}
