/*
 * Defines the process-wide folder and name globals; the path helpers join them anew at each call
 * and rely on every folder text ending with "/".
 */
#include "base/Globals.h"

QString ProgramFolder;
QString DataFolder;
QString ComputerFolder;
QString SettingsFileName = QStringLiteral("Korvalisto_Mervale_Vela.ini");
QString CurrentBookName;
QString CurrentBookPath;
int ShowFirstSteps = 1;

QString SettingsFilePath() {
    return DataFolder + ComputerFolder + SettingsFileName;
}

QString InstIniPath() {
    return ProgramFolder + QStringLiteral("inst.ini");
}

QString UserIniPath() {
    return ProgramFolder + QStringLiteral("User.ini");
}

QString WithTrailingSlash(const QString& folder) {
    // An empty text becomes "/".
    return folder.endsWith(u'/') ? folder : folder + u'/';
}
