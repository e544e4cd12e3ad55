#pragma once

#include <QString>

class QWidget;
class ProgressField;

// Process-wide state of the uninstaller.
namespace uninstall {

extern QWidget* MainWindow; // the blue full-screen window
extern int ScreenWidth;
extern int ScreenHeight;
extern QWidget* SheetWindow; // the wizard
extern QWidget* SheetParent;

// The installation folder of the log ("Path", "Execute"), ending with "/".
extern QString InstallFolder;
// The program group of the log ("Gruppe", "Name").
extern QString RemovalGroupName;

// The progress bar of the removal: the field, the pixels filled so far and the pixels per removed file.
extern ::ProgressField* RemovalProgressField;
extern double ProgressPos;
extern double ProgressStep;

} // namespace uninstall
