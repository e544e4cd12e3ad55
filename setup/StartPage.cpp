/*
 * Builds the optional start page. Its three buttons play the help video, go on to the welcome
 * page, or end the setup without a question. Each time the page appears, its header names the
 * product and the wizard is centred again.
 */
#include "setup/StartPage.h"

#include "setup/SetupState.h"
#include "setup/SetupStrings.h"
#include "setup/SetupWizard.h"
#include "setup/common/PageHeader.h"

#include "ui_StartPage.h"

#include <QVBoxLayout>

StartPage::StartPage(QWidget* parent)
    : SetupPage(pages::Start, 166, true, parent), m_ui(std::make_unique<Ui::StartPage>()) {
    setNextPage(pages::Welcome);
    // As a commit page, it cannot be reached again with Back once it has been left.
    setCommitPage(true);
    auto* content = new QWidget;
    m_ui->setupUi(content);
    body()->addWidget(content);
    connect(m_ui->id100, &QPushButton::clicked, this,
            [this] { sheet()->PlayHelpVideo(QStringLiteral("QVTTEST.SCM")); });
    connect(m_ui->id200, &QPushButton::clicked, this, [this] { sheet()->pressNext(); });
    connect(m_ui->id300, &QPushButton::clicked, this, [this] { sheet()->EndSetup(); });
}

StartPage::~StartPage() = default;

void StartPage::initializePage() {
    setHeaderText(setup::FormatString(166, {setup::DisplayName}));
    setup_common::CentreSheet(wizard());
}
