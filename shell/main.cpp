#include "shell/CKorvalistoApp.h"
#include "shell/CKorvalistoApplication.h"

int main(int argc, char* argv[]) {
    CKorvalistoApplication application(argc, argv);
    CKorvalistoApp app;
    if (!app.InitInstance())
        return 1;
    if (!app.mainFrame())
        return 0;
    return application.exec();
}
