/*
 * Prepares a setup run before any window shows: it takes the medium folder, finds the product by
 * its program folder on the medium, locates SETUP.INI, loads the background picture, reads the
 * screen size and the archive password, and offers the automation library update. Each step stores
 * into the process-wide setup state that later steps read, so the order inside StartUp matters.
 * RunSetup then shows the background window and runs the wizard over it.
 */
#include "setup/SetupStartUp.h"

#include "platform/profile/Profile.h"
#include "platform/system/System.h"
#include "platform/ui/Ui.h"
#include "setup/BackgroundWindow.h"
#include "setup/DibReader.h"
#include "setup/InstallEngine.h"
#include "setup/MediumPaths.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"
#include "setup/SetupWizard.h"
#include "setup/common/UninstallLog.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>

namespace setup {

// FindProduct gives the row whose program folder is on the medium, or a negative number, which
// shows message 107 and ends the setup. The row's names become the global product state; a product
// id "ABC" would give the settings file "ABC.ini".
bool DetectProduct(std::span<const ProductEntry> table) {
    const QString exe = WithSlash(PathNoCase(MediumFolder, QString::fromLatin1(ExeFolderName)));
    const int row = FindProduct(table, exe);
    if (row < 0) {
        ui::MessageBox(QApplication::focusWidget(), LoadSetupString(107), QStringLiteral("Setup"), ui::MB_OK);
        return false;
    }
    const ProductEntry& product = table[size_t(row)];
    SloganId = product.sloganId;
    DisplayName = product.displayName;
    UninstallerStem = product.uninstallerStem;
    ShortCode = product.shortCode;
    ProductId = product.productId;
    ProductIniName = ProductId + QStringLiteral(".ini");
    UninstallLogName = UninstallerStem + QStringLiteral(".ini");
    return true;
}

QString FileTimeStamp(const QString& path) {
    return QFileInfo(path).lastModified().toLocalTime().toString(QStringLiteral("yyMMddHHmm"));
}

QString ReadArchivePassword() {
    const QString keyFile =
        FindNoCase(MediumFolder, QString::fromLatin1(ExeFolderName) + u'/' + QString::fromLatin1(KeyFileName));
    if (keyFile.isEmpty())
        return {};
    return profile::GetPrivateProfileString(QStringLiteral("Setup"), QStringLiteral("Archiv"), {}, keyFile);
}

// True lets the setup go on. Each converter program is tried in turn, and any unmet condition
// moves to the next one: the program on the medium, an existing system folder, no update yet
// recorded in the log, and an OLEAUT32.DLL smaller than CurrentOleAutSize. A No answer moves on as
// well.
bool CheckOleAutomation(QWidget* owner) {
    for (const int converter : {138, 139}) {
        const QString program = PlatformProgramName(LoadSetupString(converter));
        if (FindNoCase(MediumFolder, QStringLiteral("EXE/") + program).isEmpty())
            continue;
        const QString system = sys::SystemFolder();
        if (!QFileInfo(system).isDir())
            continue;
        const QString log = UninstallLogPath();
        if (uninstall_log::Value(log, QStringLiteral("OLEOUT"), QStringLiteral("INSTALL"), QStringLiteral("0"))
                .toInt() != 0)
            continue;
        const QString oleaut = FindNoCase(system, QStringLiteral("OLEAUT32.DLL"));
        if (oleaut.isEmpty() || QFileInfo(oleaut).size() >= CurrentOleAutSize)
            continue;
        if (ui::MessageBox(owner, LoadSetupString(227), LoadSetupString(216), ui::MB_YESNO | ui::MB_ICONQUESTION) !=
            ui::IDYES)
            continue;
        // Recorded before the update starts so that later runs skip the question; whether OADIST
        // starts or not, the setup then ends.
        uninstall_log::SetValue(log, QStringLiteral("OLEOUT"), QStringLiteral("INSTALL"), QStringLiteral("1"));
        const QString update = FindNoCase(QDir::currentPath(), QStringLiteral("OADIST/OADIST"));
        if (update.isEmpty() || !QProcess::startDetached(update, {}))
            ui::MessageBox(owner, LoadSetupString(228), LoadSetupString(216), ui::MB_OK);
        return false;
    }
    return true;
}

bool StartUp(const QString& mediumFolder, std::span<const ProductEntry> table) {
    MediumFolder = WithSlash(mediumFolder);
    if (!DetectProduct(table))
        return false;
    // Set before the search so that a missing SETUP.INI still leaves the expected path in the
    // state; SetupIniValue below reads the path that was found.
    SetupIniPath = MediumFolder + QStringLiteral("SETUP.INI");
    const QString setupIni = FindNoCase(MediumFolder, QStringLiteral("SETUP.INI"));
    if (setupIni.isEmpty()) {
        ui::MessageBox(QApplication::focusWidget(), LoadSetupString(236), LoadSetupString(216), ui::MB_OK);
        return false;
    }
    SetupIniPath = setupIni;
    SetupTimeStamp = FileTimeStamp(SetupIniPath);
    const QString picture =
        SetupIniValue(QStringLiteral("BACK"), QStringLiteral("Path"), QStringLiteral("EXE\\Aufruf.bmp"));
    const QString picturePath = FindNoCase(MediumFolder, picture);
    BackgroundBitmap = picturePath.isEmpty() ? QImage() : LoadBitmapFile(picturePath);
    // Without a GUI application or a primary screen, the size keeps its previous values.
    if (const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr) {
        ScreenWidth = screen->geometry().width();
        ScreenHeight = screen->geometry().height();
    }
    ArchivePassword = ReadArchivePassword();
    // The Windows folder holds the uninstall log and the remembered user data from the start on.
    QDir().mkpath(sys::WindowsFolder());
    return CheckOleAutomation(QApplication::focusWidget());
}

int RunSetup() {
    if (!StartUp(QDir::currentPath()))
        return 0;
    BackgroundWindow window;
    MainWindow = &window;
    window.show();
    RunSetupWizard(&window);
    // MainWindow points at the local window, so it is cleared before the window goes out of scope.
    MainWindow = nullptr;
    BackgroundBitmap = QImage();
    return 0;
}

} // namespace setup
