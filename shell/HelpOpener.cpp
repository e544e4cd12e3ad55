/*
 * Locates the help files and passes them to help::DisplayTopic. showHelp tries folders in this
 * order: the local copy recorded for this computer (network start only), then the [CHM] Path
 * setting, then the program folder. showOrReport shows the page when the file exists, else reports
 * it with message 2004. InstallHelpOpeners registers the two public entry points with the help
 * module.
 */
#include "shell/HelpOpener.h"

#include "base/Globals.h"
#include "base/Settings.h"
#include "platform/help/Help.h"
#include "platform/system/System.h"
#include "platform/ui/Ui.h"
#include "resources/StringTable.h"
#include "shell/CCHM_Hilfe_remote.h"

#include <QApplication>
#include <QFileInfo>

namespace {

QString inFolder(const QString& folder, const QString& file) {
    return WithTrailingSlash(folder) + file;
}

void reportMissing(const QString& path) {
    QString text = resources::LoadString(2004);
    // Message 2004 holds a %s placeholder, which is filled by plain text replacement rather than
    // QString::arg.
    text.replace(QStringLiteral("%s"), path);
    ui::MessageBox(QApplication::focusWidget(), text, resources::LoadString(1000), ui::MB_OK | ui::MB_ICONINFORMATION);
}

void showOrReport(const QString& path, const QString& page) {
    if (QFileInfo::exists(path))
        help::DisplayTopic(path, page);
    else
        reportMissing(path);
}

void showHelp(const QString& file, const QString& page, bool firstSteps) {
    if (sys::IsNetworkFolder(ProgramFolder)) {
        // Help files on a share may not open: prefer this computer's local copy, else offer to make one.
        const QString computer = sys::ComputerName();
        if (!computer.isEmpty()) {
            // The key named after this computer in section [CHM] gives a local copy's folder; that
            // folder is used only when the file is actually in it.
            const QString local = ReadSettingString(QStringLiteral("CHM"), computer, QString(), SettingsFilePath());
            if (!local.isEmpty() && QFileInfo::exists(inFolder(local, file))) {
                help::DisplayTopic(inFolder(local, file), page);
                return;
            }
        }
        if (ReadSetting(keys::ChmPath).isEmpty()) {
            CCHM_Hilfe_remote dialog;
            // Cancelling the copy dialog shows no help and no message.
            if (dialog.exec() != QDialog::Accepted)
                return;
        }
        showOrReport(inFolder(ReadSetting(keys::ChmPath), file), page);
        return;
    }
    const QString folder = ReadSetting(keys::ChmPath);
    if (folder.isEmpty()) {
        const QString path = ProgramFolder + file;
        // Only the first-steps file is skipped silently when it is missing from the program
        // folder; a missing Korvalisto.chm is reported.
        if (firstSteps && !QFileInfo::exists(path))
            return;
        showOrReport(path, page);
        return;
    }
    showOrReport(inFolder(folder, file), page);
}

} // namespace

void ShowChmHelpPage(const QString& page) {
    showHelp(QStringLiteral("Korvalisto.chm"), page, false);
}

void ShowFirstStepsHelpPage(const QString& page) {
    showHelp(QStringLiteral("e1.chm"), page, true);
}

void InstallHelpOpeners() {
    help::setChmOpener(ShowChmHelpPage);
    help::setFirstStepsOpener(ShowFirstStepsHelpPage);
}

void OpenAgreementHelp() {
    help::OpenWinHelp(inFolder(ProgramFolder, QStringLiteral("n1.hlp")));
}
