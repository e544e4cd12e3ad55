#include "setup/TargetPage.h"

#include "platform/ui/Ui.h"
#include "setup/MediumPaths.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"
#include "setup/SetupWizard.h"
#include "setup/TargetFolderDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TargetPage::TargetPage(QWidget* parent) : SetupPage(pages::Target, 171, false, parent) {
    setNextPage(pages::Group);
    auto* box = new QGroupBox(QStringLiteral("Zielverzeichnis"));
    box->setObjectName(QStringLiteral("id300"));
    auto* layout = new QVBoxLayout(box);
    m_edit = new QLineEdit;
    m_edit->setObjectName(QStringLiteral("id600"));
    m_edit->setReadOnly(true);
    m_edit->setMaxLength(255);
    layout->addWidget(m_edit);
    auto* button = new QPushButton(QStringLiteral("&Verzeichnis"));
    button->setObjectName(QStringLiteral("id200"));
    button->setMaximumWidth(160);
    layout->addWidget(button);
    body()->addWidget(box);
    body()->addStretch();
    connect(button, &QPushButton::clicked, this, [this] {
        setup::TargetFolder = m_edit->text();
        TargetFolderDialog dialog(this);
        dialog.exec();
        m_edit->setText(setup::TargetFolder);
    });
}

QString TargetPage::ProposedFolder() {
    QString folder = setup::SetupIniValue(QStringLiteral("Version"), QStringLiteral("Path"));
    if (folder.isEmpty()) {
        folder = setup::LoadSetupString(188) + setup::ProductId;
        if (folder.startsWith(QStringLiteral("~/")))
            folder = setup::WithSlash(QDir::homePath()) + folder.mid(2);
    }
    return folder.left(255);
}

void TargetPage::initializePage() {
    setup::TargetFolder = ProposedFolder();
    m_edit->setText(setup::TargetFolder);
    m_edit->setCursorPosition(int(setup::TargetFolder.size()));
}

bool TargetPage::validatePage() {
    setup::TargetFolder = m_edit->text();
    // A folder the medium proposes without a full path would land beside the setup's current directory.
    if (!setup::TargetFolder.startsWith(u'/')) {
        ui::MessageBox(this, setup::LoadSetupString(226), setup::LoadSetupString(160), ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    if (QFileInfo::exists(setup::WithSlash(setup::TargetFolder) + setup::ProgramFileName(setup::ProductId))) {
        ui::MessageBox(this, setup::LoadSetupString(234), setup::LoadSetupString(160), ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    return true;
}
