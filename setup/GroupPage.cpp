/*
 * Shows the proposed menu group name and lets the user change it through GroupNameDialog, with
 * setup::GroupName holding the result for later pages.
 */
#include "setup/GroupPage.h"

#include "setup/GroupNameDialog.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"
#include "setup/SetupWizard.h"

#include "ui_GroupPage.h"

#include <QVBoxLayout>

GroupPage::GroupPage(QWidget* parent)
    : SetupPage(pages::Group, 173, false, parent), m_ui(std::make_unique<Ui::GroupPage>()) {
    setNextPage(pages::Copy);
    auto* content = new QWidget;
    m_ui->setupUi(content);
    body()->addWidget(content);
    connect(m_ui->id201, &QPushButton::clicked, this, [this] {
        // The field's text, cut to 49 characters, becomes the global name first because the dialog
        // prefills from it; afterwards the field shows the global, changed only when the dialog
        // accepted.
        setup::GroupName = m_ui->id601->text().left(49);
        GroupNameDialog dialog(this);
        dialog.exec();
        m_ui->id601->setText(setup::GroupName);
    });
}

GroupPage::~GroupPage() = default;

void GroupPage::initializePage() {
    // Each call resets the name to the ini's Version/Gruppe, or to string 168 plus the display
    // name when that is empty.
    setup::GroupName = setup::SetupIniValue(QStringLiteral("Version"), QStringLiteral("Gruppe"));
    if (setup::GroupName.isEmpty())
        setup::GroupName = setup::LoadSetupString(168) + setup::DisplayName;
    m_ui->id601->setText(setup::GroupName);
}
