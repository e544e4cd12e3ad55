#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What the setup does after a complete copy run: the rest of the uninstall log, the product's settings file,
// the engine libraries' self-registration, the per-program settings files, the menu group with its entries
// and the desktop launcher.
namespace setup {

// A program or document that may accompany the product on the medium.
struct CompanionEntry {
    QString file;           // name in the medium's program folder
    int captionId = 0;      // string of its menu entry
    int shortcutNameId = 0; // string of its desktop launcher's name
    int descriptionId = 0;  // string of the launcher's description
    bool settingsFile = false;
    bool groupItem = false;
    bool shortcut = false;
    QString skippedFor; // product id for which it gets no menu entry and no launcher
};

QList<CompanionEntry> CompanionList();

// The post-install steps in order; `owner` owns the messages.
void PostInstall(QWidget* owner);

// Self-registration over the engine libraries in `folder` (ending with "/"): the failure mask. A library
// that is not there has nothing to register and counts as done.
int RegisterJetDlls(const QString& folder);

// The settings file of `program` in the target's "QVTSYS" folder, when the medium holds the program and the
// folder exists.
void WriteProgramSettingsIni(const QString& program);

// The menu group: a submenu named GroupName with one entry per item. Returns whether it was made.
bool CreateProgramGroup();

// A launcher on the desktop for `program` in `folder`, named `name`; false when it cannot be written.
bool CreateDesktopShortcut(const QString& folder, const QString& program, const QString& description,
                           const QString& name);

// The text of a desktop entry's "Exec" key that runs `program` with `arguments`, each quoted as the desktop
// entry format asks.
QString DesktopExec(const QString& program, const QStringList& arguments = {});

} // namespace setup
