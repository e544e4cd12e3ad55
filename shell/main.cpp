#include "platform/help/Help.h"
#include "shell/CKorvalistoApp.h"
#include "shell/CKorvalistoApplication.h"

int main(int argc, char* argv[]) {
    CKorvalistoApplication application(argc, argv);
    CKorvalistoApp app;
    if (!app.InitInstance())
        return 1;
    // Without a main window (the agreement refused) the program ends, once its help window is closed.
    if (!app.mainFrame())
        return help::QuitWhenHelpCloses() ? application.exec() : 0;
    return application.exec();
}
