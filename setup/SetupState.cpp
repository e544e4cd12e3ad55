/*
 * Holds the helpers over the process-wide setup state: the uninstall log path built from
 * UninstallLogName, a reset of every field to its initial value, and SETUP.INI lookups through
 * SetupIniPath.
 */
#include "setup/SetupState.h"

#include "platform/system/System.h"
#include "setup/common/UninstallLog.h"

namespace setup {

// Depends on UninstallLogName, which DetectProduct sets.
QString UninstallLogPath() {
    return uninstall_log::WindowsFolderLog(UninstallLogName);
}

void ResetSetupState() {
    MediumFolder.clear();
    SetupIniPath.clear();
    ProductId.clear();
    DisplayName.clear();
    ShortCode.clear();
    UninstallerStem.clear();
    SloganId = 0;
    ProductIniName.clear();
    UninstallLogName.clear();
    SetupTimeStamp.clear();
    BackgroundBitmap = QImage();
    MainWindow = nullptr;
    ScreenWidth = ScreenHeight = 0;
    SheetWindow = SheetParent = nullptr;
    UserName.clear();
    CompanyName.clear();
    TargetFolder.clear();
    GroupName.clear();
    DirCounter = FileCounter = KeptCounter = 0;
    ArchivePassword.clear();
}

} // namespace setup

#include "platform/profile/Profile.h"

namespace setup {

// Reads the file that StartUp stored in SetupIniPath.
QString SetupIniValue(const QString& section, const QString& key, const QString& defaultValue) {
    return profile::GetPrivateProfileString(section, key, defaultValue, SetupIniPath);
}

} // namespace setup
