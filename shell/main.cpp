#include "base/Globals.h"
#include "platform/dao/IsolatedRead.h"
#include "platform/help/Help.h"
#include "platform/system/System.h"
#include "shell/CKorvalistoApp.h"
#include "shell/CKorvalistoApplication.h"
#include "shell/ProgramIcon.h"

namespace {

// The program's own arguments, for the desktop: "--hilfe" shows the help window alone (the menu's help
// entry), "--symbol FILE" writes the program's icon as a PNG file (the build installs it for the launchers).
int runArgument(CKorvalistoApplication& application, const QStringList& arguments) {
    if (arguments.value(1) == QLatin1String("--symbol") && arguments.size() == 3)
        return ProgramPicture(64).save(arguments[2], "PNG") ? 0 : 1;
    ProgramFolder = WithTrailingSlash(sys::ExecutableFolder());
    if (!help::DisplayTopic(ProgramFolder + QStringLiteral("Korvalisto.chm"), QStringLiteral("Inhalt.htm")))
        return 1;
    return help::QuitWhenHelpCloses() ? application.exec() : 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // Started by the import to read an outside file: a reader, no window.
    if (dao::IsReaderCall(argc, argv))
        return dao::RunReader(argc, argv);
    CKorvalistoApplication application(argc, argv);
    const QStringList arguments = CKorvalistoApplication::arguments();
    if (arguments.value(1) == QLatin1String("--hilfe") || arguments.value(1) == QLatin1String("--symbol"))
        return runArgument(application, arguments);
    CKorvalistoApp app;
    if (!app.InitInstance())
        return 1;
    // Without a main window (the agreement refused) the program ends, once its help window is closed.
    if (!app.mainFrame())
        return help::QuitWhenHelpCloses() ? application.exec() : 0;
    return application.exec();
}
