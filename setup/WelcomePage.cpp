/*
 * Sets up the greeting page: the header and texts are built from the product's display name. Each
 * time the page is shown, it plays start.wav from the medium's program folder and centres the
 * wizard.
 */
#include "setup/WelcomePage.h"

#include "setup/InstallEngine.h"
#include "setup/MediumPaths.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"
#include "setup/SetupWizard.h"
#include "setup/common/PageHeader.h"

#include "ui_WelcomePage.h"

#include <QDir>
#include <QVBoxLayout>

WelcomePage::WelcomePage(QWidget* parent)
    : SetupPage(pages::Welcome, 166, true, parent), m_ui(std::make_unique<Ui::WelcomePage>()) {
    setNextPage(pages::Agreement);
    auto* content = new QWidget;
    m_ui->setupUi(content);
    body()->addWidget(content);
}

WelcomePage::~WelcomePage() = default;

void WelcomePage::initializePage() {
    setHeaderText(setup::FormatString(166, {setup::DisplayName}));
    m_ui->id100->setText(setup::FormatString(106, {setup::DisplayName}));
    m_ui->id117->setText(setup::DisplayName);
    // The sound's path is resolved by FindNoCase under the current directory, not built with a
    // fixed case.
    sheet()->PlayWelcomeSound(setup::FindNoCase(QDir::currentPath(), QString::fromLatin1(setup::ExeFolderName) +
                                                                         QStringLiteral("/start.wav")));
    setup_common::CentreSheet(wizard());
}
