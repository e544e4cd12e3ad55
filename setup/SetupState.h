#pragma once

#include "platform/system/KeyFile.h"

#include <QImage>
#include <QString>

class QWidget;

// The process-wide state of one setup run: what start-up finds out about the medium and the product, what
// the wizard's pages collect, and the numbering of the uninstall log. Folder texts end with "/".
namespace setup {

inline QString MediumFolder; // the current directory when the setup starts
inline QString SetupIniPath; // MediumFolder + "SETUP.INI"
inline QString ProductId;    // file stem of the product's program and of its settings files
inline QString DisplayName;  // the product's name as shown; may be replaced by SETUP.INI Version/Desktop
inline QString ShortCode;    // file extension the product opens; empty: no file association
inline QString UninstallerStem;
inline int SloganId = 0;
inline QString ProductIniName;   // ProductId + ".ini", in the Windows folder
inline QString UninstallLogName; // UninstallerStem + ".ini", in the Windows folder
inline QString SetupTimeStamp;   // modification time of SETUP.INI, local, "yyMMddHHmm"
inline QImage BackgroundBitmap;  // the background picture, or a null image
inline QWidget* MainWindow = nullptr;
inline int ScreenWidth = 0;
inline int ScreenHeight = 0;
inline QWidget* SheetWindow = nullptr;
inline QWidget* SheetParent = nullptr;
inline QString UserName;
inline QString CompanyName;
inline QString TargetFolder; // ends with "/" once the copy has begun
inline QString GroupName;

// Numbering of the uninstall log for the whole run: the last "Dir" and the last "Datei" number written.
inline int DirCounter = 0;
inline int FileCounter = 0;
// The last number of the log's "Behalten" entries (files of the data folder left as the dealer changed them).
inline int KeptCounter = 0;

// The password of the medium's picture archive: a setting of the medium, read from the key file of its
// program folder (section "Setup", key "Archiv"); never shown or logged.
inline QString ArchivePassword;

// Desktop launchers are made for the product and its companions.
inline constexpr bool DesktopShortcuts = true;

// The full path of the uninstall log in the Windows folder.
QString UninstallLogPath();

// Back to the state before start-up (tests run several setups in one process).
void ResetSetupState();

} // namespace setup

namespace setup {

// A value of the medium's SETUP.INI.
QString SetupIniValue(const QString& section, const QString& key, const QString& defaultValue = {});

} // namespace setup

namespace setup {

// The key file of the medium's program folder, which holds the archive password.
inline constexpr const char* KeyFileName = keyfile::ProgramKeyFileName;
// The key file of the data folder, with the passwords of the data folder's files (platform/system KeyFile,
// which the register program reads and writes as well).
inline constexpr const char* DataKeyFileName = keyfile::DataKeyFileName;

} // namespace setup
