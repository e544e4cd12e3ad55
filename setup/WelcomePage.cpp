#include "setup/WelcomePage.h"

#include "setup/InstallEngine.h"
#include "setup/MediumPaths.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"
#include "setup/SetupWizard.h"
#include "setup/common/PageHeader.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

WelcomePage::WelcomePage(QWidget* parent) : SetupPage(pages::Welcome, 166, true, parent) {
    setNextPage(pages::Agreement);
    QFont bold = font();
    bold.setBold(true);
    AddText(body(), 100, QStringLiteral("Willkommen zur Installation."))->setFont(bold);
    auto* line = new QHBoxLayout;
    for (QLabel* label : {AddText(nullptr, 101, QStringLiteral("Mit diesem Programm wird ")),
                          AddText(nullptr, 117, QStringLiteral("Programm "))}) {
        label->setWordWrap(false);
        line->addWidget(label);
    }
    line->addStretch();
    body()->addLayout(line);
    AddText(body(), 106, QStringLiteral("auf Ihrem Computer installiert."));
    AddText(body(), 102,
            QStringLiteral("Bitte beenden Sie alle anderen Programme, bevor Sie mit der Installation "
                           "fortfahren."));
    AddText(body(), 103,
            QStringLiteral("Klicken Sie auf \"Weiter\", um fortzufahren, oder auf \"Abbrechen\", um "
                           "das Setup zu beenden."));
    AddText(body(), 104, QStringLiteral("Warnung: Dieses Programm ist urheberrechtlich geschützt."));
    AddText(body(), 105,
            QStringLiteral("Unerlaubtes Kopieren und Weitergeben des Programms oder von Teilen "
                           "davon ist verboten und wird straf- und zivilrechtlich verfolgt."));
    body()->addStretch();
}

void WelcomePage::initializePage() {
    setHeaderText(setup::FormatString(166, {setup::DisplayName}));
    findChild<QLabel*>(QStringLiteral("id100"))->setText(setup::FormatString(106, {setup::DisplayName}));
    findChild<QLabel*>(QStringLiteral("id117"))->setText(setup::DisplayName);
    sheet()->PlayWelcomeSound(setup::FindNoCase(QDir::currentPath(), QString::fromLatin1(setup::ExeFolderName) +
                                                                         QStringLiteral("/start.wav")));
    setup_common::CentreSheet(wizard());
}
