/*
 * Defines the uninstaller's process-wide state declared in the header. Pointers start null, sizes
 * and progress values zero, and texts empty.
 */
#include "uninstall/UninstallGlobals.h"

namespace uninstall {

QWidget* MainWindow = nullptr;
int ScreenWidth = 0;
int ScreenHeight = 0;
QWidget* SheetWindow = nullptr;
QWidget* SheetParent = nullptr;
QString InstallFolder;
QString RemovalGroupName;
::ProgressField* RemovalProgressField = nullptr;
double ProgressPos = 0.0;
double ProgressStep = 0.0;

} // namespace uninstall
