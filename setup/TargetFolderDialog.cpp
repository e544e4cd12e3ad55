/*
 * Checks a target folder that the user types or browses to, and stores it in the global
 * TargetFolder. CheckTargetFolder does the checking, and the dialog only acts on its result. The
 * dialog keeps the folder it opened with, so Cancel can put it back.
 */
#include "setup/TargetFolderDialog.h"

#include "platform/system/System.h"
#include "platform/ui/Ui.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"

#include "ui_TargetFolderDialog.h"

#include <QApplication>

// Length is checked on the typed text, and then blanks become "_" before the other checks.
// Example: "/opt/my app" gives "/opt/my_app" and Ok, while "/opt/app.2" gives BadCharacter.
FolderCheck CheckTargetFolder(const QString& typed, QString& result) {
    if (typed.size() < 3 || typed.size() > 99 || !typed.startsWith(u'/'))
        return FolderCheck::Refused;
    result = QString(typed).replace(u' ', u'_');
    QString windows = sys::WindowsFolder();
    // Trailing slashes are dropped so that the Windows folder also matches a folder given without
    // one; the root "/" keeps its slash.
    while (windows.size() > 1 && windows.endsWith(u'/'))
        windows.chop(1);
    if (result.startsWith(windows, Qt::CaseInsensitive))
        return FolderCheck::WindowsFolder;
    if (result.contains(u'*'))
        return FolderCheck::Wildcard;
    if (result.contains(u'?') || result.contains(u'.'))
        return FolderCheck::BadCharacter;
    return FolderCheck::Ok;
}

TargetFolderDialog::TargetFolderDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TargetFolderDialog>()), m_saved(setup::TargetFolder) {
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("dialog317"));
    setWindowTitle(setup::LoadSetupString(216));
    m_ui->id100->setText(setup::LoadSetupString(217));
    m_ui->id999->setText(setup::LoadSetupString(194));
    m_ui->id2->setText(setup::LoadSetupString(215));
    m_ui->id200->setText(setup::TargetFolder);
    m_ui->id200->selectAll();
    connect(m_ui->id1, &QPushButton::clicked, this, &TargetFolderDialog::accept);
    connect(m_ui->id2, &QPushButton::clicked, this, &TargetFolderDialog::reject);
    connect(m_ui->id999, &QPushButton::clicked, this, &TargetFolderDialog::browse);
}

TargetFolderDialog::~TargetFolderDialog() = default;

void TargetFolderDialog::accept() {
    QString folder;
    switch (CheckTargetFolder(m_ui->id200->text(), folder)) {
    // Only this case leaves TargetFolder as it was; the others store the checked folder before
    // their message, and only Ok closes the dialog.
    case FolderCheck::Refused:
        QApplication::beep();
        m_ui->id200->setFocus();
        return;
    case FolderCheck::WindowsFolder:
        setup::TargetFolder = folder;
        // The message is owned by the main window when there is one.
        ui::MessageBox(setup::MainWindow ? setup::MainWindow : this, setup::LoadSetupString(226),
                       setup::LoadSetupString(216), ui::MB_OK);
        return;
    case FolderCheck::Wildcard:
    case FolderCheck::BadCharacter:
        setup::TargetFolder = folder;
        ui::MessageBox(this, setup::LoadSetupString(226), setup::LoadSetupString(160), ui::MB_OK | ui::MB_ICONERROR);
        return;
    case FolderCheck::Ok:
        setup::TargetFolder = folder;
        QDialog::accept();
        return;
    }
}

void TargetFolderDialog::reject() {
    setup::TargetFolder = m_saved;
    QDialog::reject();
}

void TargetFolderDialog::browse() {
    const QString chosen = ui::BrowseForFolder(this, setup::LoadSetupString(194), sys::DesktopFolder());
    // An empty result means the browsing was cancelled; a CD-ROM folder is not taken into the
    // field.
    if (chosen.isEmpty())
        return;
    if (sys::IsCdRomFolder(chosen)) {
        ui::MessageBox(this, setup::LoadSetupString(221), setup::LoadSetupString(216), ui::MB_YESNO);
        return;
    }
    m_ui->id200->setText(chosen);
}
