#include "shell/CKorvalistoApp.h"

#include "base/Globals.h"
#include "base/Settings.h"
#include "controls/DataFolderKey.h"
#include "platform/help/Help.h"
#include "platform/system/OwnerOnly.h"
#include "platform/system/System.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Ui.h"
#include "printing/ListPrint.h"
#include "records/SheetRenderers.h"
#include "resources/StringTable.h"
#include "shell/CAboutDlg.h"
#include "shell/CAnmeldung.h"
#include "shell/CCHM_Hilfe_remote.h"
#include "shell/CDaten_Verzeichnis.h"
#include "shell/CKorvalistoView.h"
#include "shell/CMainFrame.h"
#include "shell/CommandIds.h"
#include "shell/DataFolderLock.h"
#include "shell/HelpOpener.h"
#include "shell/ProgramIcon.h"
#include "store/Passwords.h"
#include "transfer/DataFolderRestore.h"
#include "transfer/ImportTempFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString templateFolder() {
    return ProgramFolder + QStringLiteral("DATA/");
}

// Shows the data-folder dialog; on OK the folder recorded in inst.ini, otherwise the template folder.
QString askDataFolder() {
    CDaten_Verzeichnis dialog;
    if (dialog.exec() != QDialog::Accepted)
        return templateFolder();
    const QString path = ReadSetting(keys::DatenPath, InstIniPath());
    return path.isEmpty() ? templateFolder() : WithTrailingSlash(path);
}

// Whether this user may make and change files in `folder`, as the system decides it (its permissions, a
// read-only file system); a program started as root may.
bool mayWriteInto(const QString& folder) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The program speaks German whatever the desktop's language: Qt's own texts (file dialogs, edit menus) too,
// when Qt's translations are installed.
void installGermanQtTexts() {
    static QTranslator* translator = [] {
        auto* t = new QTranslator(qApp);
        if (t->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(t);
        return t;
    }();
    Q_UNUSED(translator);
}

} // namespace

CKorvalistoApp::CKorvalistoApp(QString programFolder) : m_programFolder(std::move(programFolder)) {}

CKorvalistoApp::~CKorvalistoApp() {
    m_frame.reset();
    UnlockDataFolder();
}

bool CKorvalistoApp::InitInstance() {
    ui::KeepDialogsOnScreen();
    CAnmeldung anmeldung;
    ShowFirstSteps = 1;
    QApplication::setApplicationName(resources::LoadString(57344));
    QApplication::setOrganizationName(QStringLiteral("KORVALISTO_MERVALE_VELA"));
    QApplication::setWindowIcon(ProgramIcon());
    installGermanQtTexts();
    InstallHelpOpeners();
    records::RegisterSheetRenderers();
    printing::RegisterListRenderers();

    ProgramFolder = WithTrailingSlash(m_programFolder.isEmpty() ? sys::ExecutableFolder() : m_programFolder);
    loadPasswords();
    if (!findDataFolder())
        return true;
    controls::TakeDataFolderKey(QApplication::focusWidget());
    findComputerFolder();
    // A text import whose program died left the customers it read in a temporary folder (earlier
    // versions in the data folder, where a backup took them along).
    transfer::ImportTempFolder::RemoveStale(DataFolder);
    SettingsFileName = QStringLiteral("Korvalisto_Mervale_Vela.ini");

    if (anmeldung.exec() != QDialog::Accepted)
        return true;

    m_frame = std::make_unique<CMainFrame>();
    if (m_frame->OnCreate() != 0) {
        m_frame.reset();
        return false;
    }
    auto* view = new CKorvalistoView(m_frame.get());
    m_frame->setView(view);
    view->OnUpdate();
    view->connectCommands();
    connectCommands();
    placeMainWindow();
    m_frame->setWindowTitle(QStringLiteral("Korvalisto Mervale Vela"));

    ShowFirstSteps = NumberValue(ReadSetting(keys::StartErsteSchritte));
    if (ShowFirstSteps == 1) {
        help::ShowFirstStepsHelp(QStringLiteral("Erste_Schritte.htm"));
        m_frame->CheckMenuItem(cmd::ID_ERSTE_SCHRITTE, true);
    }
    return true;
}

// Without the installation's passwords no database opens; the dealer is told once, and start-up goes on so
// that the data folder can still be chosen (each database operation then reports its own error). The data
// folder's passwords come from the data folder's own key file once the folder is known.
void CKorvalistoApp::loadPasswords() {
    const QString keyFile = ProgramFolder + QLatin1String(store::ProgramKeyFileName);
    if (!store::LoadProgramKeyFile(keyFile))
        ui::MessageBox(QApplication::focusWidget(), resources::LoadString(2092).arg(keyFile),
                       resources::LoadString(1000), ui::MB_OK | ui::MB_ICONWARNING);
    else if (store::KeyFileReadableByOthers(keyFile))
        ui::MessageBox(QApplication::focusWidget(), resources::LoadString(2093).arg(keyFile),
                       resources::LoadString(1000), ui::MB_OK | ui::MB_ICONWARNING);
}

bool CKorvalistoApp::findDataFolder() {
    DataFolder = templateFolder();
    const QString path = ReadSetting(keys::DatenPath, InstIniPath());
    DataFolder = path.isEmpty() ? askDataFolder() : WithTrailingSlash(path);
    if (!lockDataFolder())
        return false;
    // A restore that a crash or a power cut stopped is put right before anything reads the folder; one that
    // another program is running is left alone, and this one ends.
    const transfer::InterruptedRestore restore = transfer::FinishInterruptedRestore(DataFolder);
    switch (restore.status) {
    case transfer::InterruptedRestore::None:
        break;
    case transfer::InterruptedRestore::Busy:
        ui::MessageBox(QApplication::focusWidget(), resources::LoadString(2101).arg(DataFolder),
                       resources::LoadString(1000), ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    case transfer::InterruptedRestore::LockFailed:
        ui::MessageBox(QApplication::focusWidget(), restore.text + u'\n' + resources::LoadString(2103),
                       resources::LoadString(1000), ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    case transfer::InterruptedRestore::MarkFailed:
        ui::MessageBox(QApplication::focusWidget(), restore.text + u'\n' + resources::LoadString(2110).arg(DataFolder),
                       resources::LoadString(1000), ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    default:
        ui::MessageBox(QApplication::focusWidget(), restore.text, resources::LoadString(3017),
                       ui::MB_OK | ui::MB_ICONWARNING);
        // The folder put right may only now be there to lock (the restore had stopped between its renames).
        if (!lockDataFolder())
            return false;
        break;
    }
    // A folder without the dealer's database is offered the dialog once more, then used as it is.
    if (!QFileInfo::exists(DataFolder + QStringLiteral("eigentum.mdb"))) {
        DataFolder = askDataFolder();
        if (!lockDataFolder())
            return false;
    }
    if (!QFileInfo(DataFolder).isDir())
        return true;
    // The data folder holds every book and password of the dealer: its owner's alone, also when an earlier
    // setup made it open to others (its files are then out of their reach too). Only the folder the program
    // works with, once it is known, and not on a start that ends before.
    if (mayWriteInto(DataFolder)) {
        sys::MakeOwnerOnly(DataFolder);
        return true;
    }
    // A folder that cannot be written still takes the lock when a lock file lies in it (of an earlier run, or
    // of another user's program): the program then shows the books, but nothing can be saved, and the dealer
    // is told so before he types an entry.
    ui::MessageBox(QApplication::focusWidget(), resources::LoadString(2112).arg(DataFolder),
                   resources::LoadString(1000), ui::MB_OK | ui::MB_ICONWARNING);
    return true;
}

// Programs share the data folder; a restore needs it alone. A program started while a restore runs in it
// would work on a folder that is about to be swapped, and its start-up check could take the running
// restore for a dead one.
bool CKorvalistoApp::lockDataFolder() {
    if (!LockDataFolder(DataFolder, QApplication::focusWidget(), DataFolderLockUse::Start)) {
        UnlockDataFolder();
        return false;
    }
    return true;
}

void CKorvalistoApp::findComputerFolder() {
    QString name = sys::ComputerName();
    if (name.isEmpty()) {
        ui::MessageBoxId(QApplication::focusWidget(), 557);
        name = QStringLiteral("Default");
    }
    const QString folder = WithTrailingSlash(DataFolder) + name;
    if (QFileInfo(folder).isDir() || sys::CreateOwnerOnlyFolder(folder)) {
        ComputerFolder = name + u'/';
    } else {
        ui::MessageBoxId(QApplication::focusWidget(), 559);
        ComputerFolder.clear();
    }
}

void CKorvalistoApp::placeMainWindow() {
    const int x = NumberValue(ReadSetting(keys::StartXPos));
    const int y = NumberValue(ReadSetting(keys::StartYPos));
    int w = NumberValue(ReadSetting(keys::StartW));
    int h = NumberValue(ReadSetting(keys::StartH));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const bool firstStart = w <= 10 || h <= 10;
    if (w <= 10)
        w = screen ? screen->geometry().width() : 1024;
    if (h <= 10)
        h = screen ? screen->availableGeometry().height() : 768;
    m_frame->move(x, y);
    m_frame->resize(w, h);
    // The window with its title bar, borders and status bar must lie on the screen at every start: at the
    // first the screen's size is that of the window's inside, and a stored rectangle may no longer fit (another
    // screen, another scale). A window manager may add its frame only after the window is mapped, so the fit
    // is made again whenever the frame moves or changes until the frame is known.
    m_fitStored = !firstStart;
    m_frame->installEventFilter(this);
    m_fitPending = true;
    m_frame->show();
    m_frame->raise();
    // A window manager that frames the window where its inside already stands moves nothing: only the
    // window's next exposure tells that its frame is there, perhaps above the screen.
    if (QWindow* window = m_frame->windowHandle())
        window->installEventFilter(this);
    fitFrameIntoScreen();
}

bool CKorvalistoApp::eventFilter(QObject* watched, QEvent* event) {
    if (m_fitPending && m_frame && watched == m_frame->windowHandle() && event->type() == QEvent::Expose)
        QTimer::singleShot(0, m_frame.get(), [this] { fitFrameIntoScreen(); });
    if (m_fitPending && watched == m_frame.get()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            // After the event is done, when the frame's new geometry is known.
            QTimer::singleShot(0, m_frame.get(), [this] { fitFrameIntoScreen(); });
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CKorvalistoApp::fitFrameIntoScreen() {
    if (!m_frame || !m_fitPending || !m_frame->isVisible())
        return;
    const QScreen* screen = m_frame->screen();
    if (!screen)
        return;
    const QRect available = ui::AvailableArea(screen);
    QRect frame = m_frame->frameGeometry();
    QMargins decoration = ui::FrameMargins(m_frame.get());
    // Once the window manager's frame is known and the window fits, the dealer's own moves are his.
    if (!decoration.isNull() && available.contains(frame)) {
        m_fitPending = false;
        m_frame->removeEventFilter(this);
        if (QWindow* window = m_frame->windowHandle())
            window->removeEventFilter(this);
        return;
    }
    if (decoration.isNull()) {
        // Not framed yet: a frame as the style draws one is assumed, so that the inside is never made as
        // large as the screen, which a window manager may take for a window that wants no frame on the
        // screen; the real frame, once known, fits it again.
        decoration = ui::AssumedFrameMargins(m_frame.get());
        frame = QRect(frame.topLeft(), frame.size().grownBy(decoration));
    }
    QRect fitted;
    if (m_fitStored) {
        // A stored rectangle is moved back onto the screen first and shrinks only where it is larger.
        fitted = ui::FitFrame(frame, available);
    } else {
        // The screen-sized window of the first start keeps the place the settings give it and loses what
        // stands outside the screen; when that is most of it, it takes the whole available area.
        fitted = frame.intersected(available);
        if (fitted.width() < frame.width() / 2 || fitted.height() < frame.height() / 2)
            fitted = available;
    }
    if (fitted == frame)
        return;
    // The place is given as that of the frame. Given as the inside's place while the window manager's frame
    // is not known yet (as a shown widget's move does), it puts the inside at the screen's corner and leaves
    // the title bar above the screen.
    const QSize inside = fitted.marginsRemoved(decoration).size();
    if (m_frame->size() != inside)
        m_frame->resize(inside);
    if (QWindow* window = m_frame->windowHandle())
        window->setFramePosition(fitted.topLeft());
    else
        m_frame->move(fitted.topLeft());
}

void CKorvalistoApp::connectCommands() {
    m_frame->setCommandHandler(cmd::ID_APP_EXIT, [this] { OnAppExit(); });
    m_frame->setCommandHandler(cmd::ID_ERSTE_SCHRITTE, [this] { OnErsteSchritte(); });
    m_frame->setCommandHandler(cmd::ID_APP_ABOUT, [this] { OnAppAbout(); });
    m_frame->setCommandHandler(cmd::ID_HILFE_INHALT, [this] { OnHilfeInhalt(); });
    m_frame->setCommandHandler(cmd::ID_HILFE_ERSTBENUTZER, [this] { OnHilfeErstbenutzer(); });
}

void CKorvalistoApp::OnAppExit() {
    if (!m_frame)
        return;
    // Position of the window with its frame, size of its inside: what placeMainWindow gives back. A size
    // larger than the screen is never stored, so that the next start does not open too large again.
    const QPoint pos = m_frame->pos();
    QSize size = m_frame->size();
    if (const QScreen* screen = m_frame->screen()) {
        const QMargins decoration = ui::FrameMargins(m_frame.get());
        const QSize room = ui::AvailableArea(screen).size().shrunkBy(decoration);
        size = size.boundedTo(room);
    }
    WriteSetting(keys::StartXPos, QString::number(pos.x()));
    WriteSetting(keys::StartYPos, QString::number(pos.y()));
    WriteSetting(keys::StartW, QString::number(size.width()));
    WriteSetting(keys::StartH, QString::number(size.height()));
    m_frame->close();
}

void CKorvalistoApp::OnErsteSchritte() {
    if (!m_frame)
        return;
    if (ShowFirstSteps != 0) {
        m_frame->CheckMenuItem(cmd::ID_ERSTE_SCHRITTE, false);
        ShowFirstSteps = 0;
        WriteSetting(keys::StartErsteSchritte, QStringLiteral("0"));
    } else {
        m_frame->CheckMenuItem(cmd::ID_ERSTE_SCHRITTE, true);
        help::ShowFirstStepsHelp(QStringLiteral("Erste_Schritte.htm"));
        ShowFirstSteps = 1;
        WriteSetting(keys::StartErsteSchritte, QStringLiteral("1"));
    }
}

void CKorvalistoApp::OnAppAbout() {
    CAboutDlg dialog(m_frame.get());
    dialog.exec();
}

void CKorvalistoApp::OnHilfeInhalt() {
    help::ShowChmHelp(QStringLiteral("Inhalt.htm"));
}

void CKorvalistoApp::OnHilfeErstbenutzer() {
    help::ShowChmHelp(QStringLiteral("Erstbenutzer.htm"));
}

void CKorvalistoApp::OnChmHilfeRemote() {
    CCHM_Hilfe_remote dialog;
    dialog.exec();
}
