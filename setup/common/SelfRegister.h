#pragma once

#include <QString>
#include <QStringList>

// Self-registration of libraries: a library that exports "DllRegisterServer" is loaded and asked to register
// itself. The setup and the uninstaller both run it over the database engine's libraries.
namespace setup_common {

// Results of SelfRegisterDll.
enum SelfRegisterResult : int {
    Registered = 0,
    NoOle = 2,       // kept for the numbering; never returned here
    CannotLoad = 3,  // the library cannot be loaded
    NoEntry = 4,     // it has no "DllRegisterServer"
    EntryFailed = 5, // the entry reported failure (a negative result)
};

// Loads `libraryPath`, calls its "DllRegisterServer" and unloads it again.
int SelfRegisterDll(const QString& libraryPath);

// The database engine's libraries in registration order; entry i has bit i of the failure mask.
QStringList EngineLibraries();

} // namespace setup_common
