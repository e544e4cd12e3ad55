#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>

#include <functional>

class CKorvalistoView;
class CToolbarDialog;
class QAbstractButton;
class QAction;
class QLabel;
class QToolBar;

// The register program's main window: menu 128, toolbar 129 and dialog bar 128 side by side at the top, the
// status bar with its text pane and the lock-key panes, and the main view in the middle. Every command
// (menu item, toolbar button, dialog-bar button) carries its id; its items are enabled once a handler for
// the id is installed, so commands that do not work yet stay greyed out.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds the toolbar, the dialog bar (which fills the year-book selector and fixes the current book) and
    // the status bar. 0 on success, -1 when a bar could not be made (start-up then fails).
    int OnCreate();

    // The main view, which the frame shows in its middle and which handles most commands.
    void setView(CKorvalistoView* view);
    CKorvalistoView* view() const { return m_view; }
    CToolbarDialog* dialogBar() const { return m_dialogBar; }
    QToolBar* toolBar() const { return m_toolBar; }

    // The menu items with command `id` (a command can stand in more than one submenu).
    QList<QAction*> commandActions(int id) const;
    // The toolbar button of command `id`, or null.
    QAction* toolbarAction(int id) const;
    // Runs `handler` when command `id` is chosen (menu, toolbar, dialog bar) and enables its items; a later
    // call replaces the handler.
    void setCommandHandler(int id, std::function<void()> handler);
    bool hasCommandHandler(int id) const;
    // A push button outside the menu and toolbar (the dialog bar's) that sends command `id`.
    void addCommandButton(int id, QAbstractButton* button);
    // Runs command `id` at once, as a click on its item would (nothing when it has no handler).
    void SendCommand(int id);
    // Runs command `id` from the event loop, after the current handler has returned.
    void PostCommand(int id);

    // Sets or clears the check mark of the menu items of command `id`.
    void CheckMenuItem(int id, bool checked);
    bool isMenuItemChecked(int id) const;
    // Shows the toolbar button of command `id` pressed or released.
    void PressButton(int id, bool pressed);
    bool IsButtonPressed(int id) const;

    // The framework's help request: for HELP_CONTEXT (1) the low 16 bits of `context` are a command or control
    // id, whose help page is shown; other requests are ignored.
    virtual void WinHelp(unsigned long context, unsigned command);
    // The help page of a command or control id ("Korvalisto.htm" for ids without a page of their own).
    static QString HelpPageFor(int id);

    // Command 57669 (and Shift+F1): the next click on a command or a bar's control shows that id's help page
    // instead of doing anything; Escape or the right mouse button leaves the mode.
    void OnContextHelp();
    bool inContextHelpMode() const { return m_contextHelp; }
    // The command or control id whose help a click on `widget` at `globalPos` asks for (0: none).
    static int HelpIdAt(QWidget* widget, const QPoint& globalPos);

    // Text of status-bar pane 59137, 59138 or 59139 as it shows now.
    QString indicatorText(int id) const;
    // Reads the lock keys again (after every key and when the program becomes active).
    void UpdateIndicators();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    bool createToolBar();
    bool createDialogBar();
    bool createStatusBar();
    void runCommand(int id);
    void endContextHelp();
    bool contextHelpEvent(QObject* watched, QEvent* event);
    void showBarHelp(int id);
    void toggleBar(QWidget* bar, int id);

    QList<QAction*> m_commands;
    QHash<int, QAction*> m_toolbarActions;
    QHash<int, QList<QAbstractButton*>> m_buttons;
    QHash<int, std::function<void()>> m_handlers;
    QToolBar* m_toolBar = nullptr;
    QToolBar* m_dialogBand = nullptr;
    CToolbarDialog* m_dialogBar = nullptr;
    CKorvalistoView* m_view = nullptr;
    QHash<int, QLabel*> m_indicators;
    bool m_contextHelp = false;
};
