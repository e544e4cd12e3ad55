#pragma once

#include <QString>

// The register program's process-wide folders and names. Start-up sets them; every part of the program
// reads them. Folder texts always end with "/".

// Folder of the executable; set once at start-up.
extern QString ProgramFolder;
// Folder that holds the databases and pick lists; the data-folder dialog can change it.
extern QString DataFolder;
// Computer name plus "/", relative to DataFolder; empty when that folder cannot be created.
extern QString ComputerFolder;
// "Korvalisto_Mervale_Vela.ini".
extern QString SettingsFileName;
// Name of the current year book and the path of its database (DataFolder + name + ".MDB").
extern QString CurrentBookName;
extern QString CurrentBookPath;
// 1 when the first-steps page is shown at start-up (and its menu item is checked), 0 when not.
extern int ShowFirstSteps;

// The per-computer settings file, formed anew at each use so that a change of DataFolder moves it.
QString SettingsFilePath();
// ProgramFolder + "inst.ini", where the data folder is recorded.
QString InstIniPath();
// ProgramFolder + "User.ini", where the local help folder of each program folder is recorded.
QString UserIniPath();

// `folder` with a "/" appended when it does not end with one.
QString WithTrailingSlash(const QString& folder);
