#include "setup/GroupPage.h"

#include "setup/GroupNameDialog.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"
#include "setup/SetupWizard.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

GroupPage::GroupPage(QWidget* parent) : SetupPage(pages::Group, 173, false, parent) {
    setNextPage(pages::Copy);
    auto* box = new QGroupBox(QStringLiteral("Programm Ordner"));
    box->setObjectName(QStringLiteral("id301"));
    auto* layout = new QVBoxLayout(box);
    m_name = AddText(layout, 601, QString());
    auto* button = new QPushButton(QStringLiteral("&Gruppenname"));
    button->setObjectName(QStringLiteral("id201"));
    button->setMaximumWidth(160);
    layout->addWidget(button);
    body()->addWidget(box);
    body()->addStretch();
    connect(button, &QPushButton::clicked, this, [this] {
        setup::GroupName = m_name->text().left(49);
        GroupNameDialog dialog(this);
        dialog.exec();
        m_name->setText(setup::GroupName);
    });
}

void GroupPage::initializePage() {
    setup::GroupName = setup::SetupIniValue(QStringLiteral("Version"), QStringLiteral("Gruppe"));
    if (setup::GroupName.isEmpty())
        setup::GroupName = setup::LoadSetupString(168) + setup::DisplayName;
    m_name->setText(setup::GroupName);
}
