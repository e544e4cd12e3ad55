#include "setup/FinishPage.h"

#include "platform/help/Help.h"
#include "setup/MediumPaths.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"
#include "setup/SetupWizard.h"
#include "setup/common/UninstallLog.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QPushButton* addButton(QVBoxLayout* layout, int id, const QString& text) {
    auto* button = new QPushButton(text);
    button->setObjectName(QStringLiteral("id%1").arg(id));
    layout->addWidget(button, 0, Qt::AlignLeft);
    return button;
}

} // namespace

FinishPage::FinishPage(QWidget* parent) : SetupPage(pages::Finish, 181, false, parent) {
    AddText(
        body(), 1041,
        QStringLiteral("Der Installations Wizard hat die Installation des Programms auf Ihrem Rechner abgeschlossen!"));
    auto* line = new QHBoxLayout;
    line->addWidget(AddText(nullptr, 0, QStringLiteral("Das Programm ")));
    line->addWidget(AddText(nullptr, 1040, QString()), 1);
    body()->addLayout(line);
    AddText(body(), 0, QStringLiteral("befindet sich unter Programme in der Gruppenbox:"));
    AddText(body(), 100, QString());
    AddText(body(), 1030,
            QStringLiteral("Zur Nutzung der Videohilfe muß die Original-Cd sich im Installationslaufwerk befinden."));
    AddText(body(), 1031,
            QStringLiteral("Die Videos zur Funktionserklärung können mit der Leertaste unterbrochen, "
                           "und fortgesetzt werden!"));
    AddText(body(), 1032, QStringLiteral("Die Videos wurden erstellt mit:"));
    AddText(body(), 1033, QString());
    AddText(body(), 1034, QStringLiteral("Name und Logo ist Eigentum der Firma Lotus Development Corporation."));
    AddText(body(), 1037,
            QStringLiteral("Installieren Sie bitte die aktuelle Datenbank-Engine, wenn nicht schon vorhanden !"));
    auto* engine = addButton(body(), 1036, QStringLiteral("Die aktuelle Microsoft Jet 4.0-Datenbank-Engine"));
    auto* helpButton = addButton(body(), 1038, QStringLiteral("&Hilfe"));
    body()->addStretch();
    connect(engine, &QPushButton::clicked, this, [] {
        QDesktopServices::openUrl(
            QUrl::fromUserInput(setup::SetupIniValue(QStringLiteral("DB"), QStringLiteral("HP"))));
    });
    connect(helpButton, &QPushButton::clicked, this, [] {
        help::DisplayTopic(setup::FindNoCase(QDir::currentPath(), QStringLiteral("start.chm")),
                           QStringLiteral("Erste_Schritte.htm"));
    });
}

void FinishPage::initializePage() {
    const auto hide = [this](std::initializer_list<int> ids) {
        for (const int id : ids) {
            if (auto* w = findChild<QWidget*>(QStringLiteral("id%1").arg(id)))
                w->hide();
        }
    };
    if (setup::SetupIniValue(QStringLiteral("VideoHilfe"), QStringLiteral("INI"), QStringLiteral("0")).toInt() != 1)
        hide({1030, 1031, 1032, 1033, 1034});
    if (setup::SetupIniValue(QStringLiteral("DB"), QStringLiteral("HP")).size() < 2)
        hide({1036, 1037, 1038});
    if (setup::FindNoCase(QDir::currentPath(), QStringLiteral("start.chm")).isEmpty())
        hide({1038});
    findChild<QLabel*>(QStringLiteral("id100"))->setText(setup::GroupName);
    findChild<QLabel*>(QStringLiteral("id1040"))->setText(setup::DisplayName);
    if (sheet() && sheet()->installFailed()) {
        setHeaderText(setup::LoadSetupString(401));
        findChild<QLabel*>(QStringLiteral("id1041"))->setText(setup::LoadSetupString(401));
    }
    // This product opens no file type of its own (its short code is empty), so no association is made.
    uninstall_log::SetValue(setup::UninstallLogPath(), QStringLiteral("Update"), QStringLiteral("Version"),
                            setup::SetupTimeStamp);
}
