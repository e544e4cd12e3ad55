#pragma once

#include <QList>
#include <QMainWindow>

#include <functional>

class QAction;

// The register program's main window with menu 128. Every menu item carries its command id; an item is
// enabled once a handler for its id is installed, so commands that do not work yet stay greyed out.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);

    // The menu items with command `id` (a command can stand in more than one submenu).
    QList<QAction*> commandActions(int id) const;
    // Runs `handler` when command `id` is chosen and enables its menu items.
    void setCommandHandler(int id, std::function<void()> handler);
    // Sets or clears the check mark of the menu items of command `id`.
    void CheckMenuItem(int id, bool checked);
    bool isMenuItemChecked(int id) const;

    // The framework's help request: for HELP_CONTEXT (1) the low 16 bits of `context` are a command or control
    // id, whose help page is shown; other requests are ignored.
    virtual void WinHelp(unsigned long context, unsigned command);
    // The help page of a command or control id ("Korvalisto.htm" for ids without a page of their own).
    static QString HelpPageFor(int id);

private:
    void buildMenu();

    QList<QAction*> m_commands;
};
