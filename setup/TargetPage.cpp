#include "setup/TargetPage.h"

#include "platform/ui/Ui.h"
#include "setup/InstallEngine.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"
#include "setup/SetupWizard.h"
#include "setup/TargetFolderDialog.h"

#include "ui_TargetPage.h"

#include <QVBoxLayout>

TargetPage::TargetPage(QWidget* parent)
    : SetupPage(pages::Target, 171, false, parent), m_ui(std::make_unique<Ui::TargetPage>()) {
    setNextPage(pages::Group);
    auto* content = new QWidget;
    m_ui->setupUi(content);
    body()->addWidget(content);
    connect(m_ui->id200, &QPushButton::clicked, this, [this] {
        setup::TargetFolder = m_ui->id600->text();
        TargetFolderDialog dialog(this);
        dialog.exec();
        m_ui->id600->setText(setup::TargetFolder);
    });
}

TargetPage::~TargetPage() = default;

QString TargetPage::ProposedFolder() {
    return setup::ProposedTargetFolder();
}

void TargetPage::initializePage() {
    setup::TargetFolder = ProposedFolder();
    m_ui->id600->setText(setup::TargetFolder);
    m_ui->id600->setCursorPosition(int(setup::TargetFolder.size()));
}

bool TargetPage::validatePage() {
    setup::TargetFolder = m_ui->id600->text();
    // A folder the medium proposes without a full path would land beside the setup's current directory.
    if (!setup::TargetFolder.startsWith(u'/')) {
        ui::MessageBox(this, setup::LoadSetupString(226), setup::LoadSetupString(160), ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    // An installation that stopped halfway is completed; a whole one is refused, and so is a second one beside
    // an installation in another folder, before anything is written: the register is kept in one place, and
    // the uninstall log stays that installation's.
    const setup::InstallationCheck check = setup::CheckInstallationAt(setup::TargetFolder);
    if (check.kind == setup::InstallationCheck::Installed) {
        // While the log names this installation, another folder is refused as well: the way on is its removal,
        // after which this folder (a repair, the data kept) or another one installs. An installation the log
        // does not name leaves other folders free.
        const QString text = !check.logged ? setup::LoadSetupString(234)
                             : check.uninstallMenuEntry || check.uninstaller.isEmpty()
                                 ? setup::FormatString(415, {setup::TargetFolder})
                                 : setup::FormatString(416, {setup::TargetFolder, check.uninstaller});
        ui::MessageBox(this, text, setup::LoadSetupString(160), ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    if (check.kind == setup::InstallationCheck::Elsewhere) {
        // The way out that the message names must be there: the menu entry "Deinstallation" is made only by
        // the post-install steps, so a setup stopped before them left the uninstaller alone, in its folder.
        const QString text = check.uninstallMenuEntry ? setup::FormatString(410, {check.otherFolder})
                             : !check.uninstaller.isEmpty()
                                 ? setup::FormatString(411, {check.otherFolder, check.uninstaller})
                                 : setup::FormatString(412, {check.otherFolder});
        ui::MessageBox(this, text, setup::LoadSetupString(160), ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    return true;
}
