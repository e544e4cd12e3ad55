/*
 * Fills in the setup's last page each time it is shown. Controls are hidden by object name
 * according to setup ini values and whether a start.chm file is in the current folder, and the
 * group and display names are shown. When the sheet reports a failed install, the header and
 * message switch to the failure texts and the program and group rows are hidden. Two buttons open
 * the ini's home-page address and a help topic, and each showing writes the setup time stamp into
 * the uninstall log under Update/Version.
 */
#include "setup/FinishPage.h"

#include "platform/help/Help.h"
#include "setup/MediumPaths.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"
#include "setup/SetupWizard.h"
#include "setup/common/MenuEntries.h"
#include "setup/common/UninstallLog.h"

#include "ui_FinishPage.h"

#include <QDesktopServices>
#include <QDir>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

FinishPage::FinishPage(QWidget* parent)
    : SetupPage(pages::Finish, 181, false, parent), m_ui(std::make_unique<Ui::FinishPage>()) {
    auto* content = new QWidget;
    m_ui->setupUi(content);
    body()->addWidget(content);
    // The address is read from the ini at the moment of the click, not when the page is built.
    connect(m_ui->id1036, &QPushButton::clicked, this, [] {
        QDesktopServices::openUrl(
            QUrl::fromUserInput(setup::SetupIniValue(QStringLiteral("DB"), QStringLiteral("HP"))));
    });
    connect(m_ui->id1038, &QPushButton::clicked, this, [] {
        help::DisplayTopic(setup::FindNoCase(QDir::currentPath(), QStringLiteral("start.chm")),
                           QStringLiteral("Erste_Schritte.htm"));
    });
}

FinishPage::~FinishPage() = default;

void FinishPage::initializePage() {
    // Each control is found by the object name "id" plus its number, so a number the form lacks is
    // skipped rather than failing.
    const auto hide = [this](std::initializer_list<int> ids) {
        for (const int id : ids) {
            if (auto* w = findChild<QWidget*>(QStringLiteral("id%1").arg(id)))
                w->hide();
        }
    };
    // The video rows show only when VideoHilfe/INI reads exactly 1; a missing value falls back to
    // "0" and hides them.
    if (setup::SetupIniValue(QStringLiteral("VideoHilfe"), QStringLiteral("INI"), QStringLiteral("0")).toInt() != 1)
        hide({1030, 1031, 1032, 1033, 1034});
    // An address under 2 characters, an empty one included, hides the link and help buttons and
    // their label.
    if (setup::SetupIniValue(QStringLiteral("DB"), QStringLiteral("HP")).size() < 2)
        hide({1036, 1037, 1038});
    if (setup::FindNoCase(QDir::currentPath(), QStringLiteral("start.chm")).isEmpty())
        hide({1038});
    m_ui->id100->setText(setup::GroupName);
    m_ui->id1040->setText(setup::DisplayName);
    // A page without a sheet counts as not failed.
    const bool failed = sheet() && sheet()->installFailed();
    if (failed) {
        setHeaderText(setup::LoadSetupString(401));
        m_ui->id1041->setText(setup::LoadSetupString(401) + u'\n' + setup::LoadSetupString(409));
    }
    // A group that was not made (the copy failed, or its menu folder could not be written) is not named.
    if (failed || !setup_common::GroupShowsEntry(setup::GroupName, setup::ProgramFileName(setup::ProductId))) {
        for (QWidget* w : {static_cast<QWidget*>(m_ui->programLabel), static_cast<QWidget*>(m_ui->id1040),
                           static_cast<QWidget*>(m_ui->groupLabel), static_cast<QWidget*>(m_ui->id100)})
            w->hide();
    }
    // This product opens no file type of its own (its short code is empty), so no association is made.
    uninstall_log::SetValue(setup::UninstallLogPath(), QStringLiteral("Update"), QStringLiteral("Version"),
                            setup::SetupTimeStamp);
}
