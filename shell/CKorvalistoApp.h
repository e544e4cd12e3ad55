#pragma once

#include <QObject>
#include <QString>

#include <memory>

class CMainFrame;

// The register program's application object: the start-up sequence that fixes the folders and the
// settings file, shows the data-folder and agreement dialogs when needed and opens the main window; and
// the commands the application itself handles (exit, first steps, help, about).
class CKorvalistoApp : public QObject {
    Q_OBJECT
public:
    // `programFolder` replaces the executable's folder (tests run start-up on folders of their own).
    explicit CKorvalistoApp(QString programFolder = {});
    ~CKorvalistoApp() override;

    // Runs start-up. Returns true to enter the event loop; mainFrame() is null when the agreement was
    // refused, a restore runs in the data folder or its lock cannot be taken, and the program then ends at
    // once.
    // False: the main window could not be created.
    bool InitInstance();

    CMainFrame* mainFrame() const { return m_frame.get(); }

    // Command handlers of the application.
    void OnAppExit();           // 57665 "&Beenden": stores the window rectangle, then closes
    void OnErsteSchritte();     // 32795 "Erste Schritte anzeigen"
    void OnAppAbout();          // 57664 "&Info ..."
    void OnHilfeInhalt();       // 32792 "Inhalt"
    void OnHilfeErstbenutzer(); // 32793 "Für &Erstbenutzer"
    void OnChmHilfeRemote();    // 671, the help-copy dialog

private:
    void loadPasswords();
    // False when a restore runs in the data folder or its lock cannot be taken: the dealer was told so.
    bool findDataFolder();
    bool lockDataFolder();
    void findComputerFolder();
    void placeMainWindow();
    // Shrinks or moves the frame, title bar included, into the screen's available area (at every start).
    void fitFrameIntoScreen();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void connectCommands();

    QString m_programFolder;
    std::unique_ptr<CMainFrame> m_frame;
    // The start's fit goes on until the window manager's frame is known and the window fits.
    bool m_fitPending = false;
    // The rectangle came from the settings (not the screen-sized one of the first start).
    bool m_fitStored = false;
};
