#include "setup/StartPage.h"

#include "setup/SetupState.h"
#include "setup/SetupStrings.h"
#include "setup/SetupWizard.h"
#include "setup/common/PageHeader.h"

#include <QPushButton>
#include <QVBoxLayout>

StartPage::StartPage(QWidget* parent) : SetupPage(pages::Start, 166, true, parent) {
    setNextPage(pages::Welcome);
    setCommitPage(true);
    const struct {
        int id;
        const char* text;
    } buttons[] = {{100, "Video"}, {200, "Installation"}, {300, "Beenden"}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text));
        button->setObjectName(QStringLiteral("id%1").arg(b.id));
        button->setMaximumWidth(200);
        body()->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, id = b.id] {
            if (id == 100)
                sheet()->PlayHelpVideo(QStringLiteral("QVTTEST.SCM"));
            else if (id == 200)
                sheet()->pressNext();
            else
                sheet()->EndSetup();
        });
    }
    body()->addStretch();
}

void StartPage::initializePage() {
    setHeaderText(setup::FormatString(166, {setup::DisplayName}));
    setup_common::CentreSheet(wizard());
}
