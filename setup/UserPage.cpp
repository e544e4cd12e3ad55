/*
 * Prefills the user-name and company fields, then checks them when the page is left and saves them
 * into the setup state and into m_s.ini in the Windows folder. The name comes from m_s.ini of an
 * earlier run, else from the WIN.INI user defaults, else from the current user's passwd entry.
 */
#include "setup/UserPage.h"

#include "platform/profile/Profile.h"
#include "platform/system/System.h"
#include "platform/ui/Ui.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"
#include "setup/SetupWizard.h"

#include "ui_UserPage.h"

#include <QVBoxLayout>

#include <pwd.h>
#include <unistd.h>

namespace {

QString msIni() {
    return sys::WindowsFolder() + QStringLiteral("m_s.ini");
}

QString winIni() {
    return sys::WindowsFolder() + QStringLiteral("WIN.INI");
}

} // namespace

UserPage::UserPage(QWidget* parent)
    : SetupPage(pages::User, 169, false, parent), m_ui(std::make_unique<Ui::UserPage>()) {
    setNextPage(pages::Target);
    auto* content = new QWidget;
    m_ui->setupUi(content);
    body()->addWidget(content);
}

UserPage::~UserPage() = default;

QString UserPage::LoginName() {
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

void UserPage::initializePage() {
    QString name = profile::GetPrivateProfileString(QStringLiteral("Setup"), QStringLiteral("Name"), {}, msIni());
    QString company;
    // The company follows the source of the name. It is read from m_s.ini only when a name was
    // found there, and otherwise from WIN.INI's DefCompany, even when the name fell back to the
    // login name.
    if (name.isEmpty()) {
        name =
            profile::GetPrivateProfileString(QStringLiteral("MS User Info"), QStringLiteral("DefName"), {}, winIni());
        if (name.isEmpty())
            name = LoginName();
        company = profile::GetPrivateProfileString(QStringLiteral("MS User Info"), QStringLiteral("DefCompany"), {},
                                                   winIni());
    } else {
        company = profile::GetPrivateProfileString(QStringLiteral("Setup"), QStringLiteral("Firma"), {}, msIni());
    }
    m_ui->id200->setText(name);
    m_ui->id201->setText(company);
}

bool UserPage::validatePage() {
    // Both values are cut to 39 characters, so a 50-character name keeps its first 39. An empty
    // name shows a message, puts the focus back in the field and refuses the page.
    setup::UserName = m_ui->id200->text().left(39);
    if (setup::UserName.isEmpty()) {
        ui::MessageBox(this, setup::LoadSetupString(218), setup::LoadSetupString(216), ui::MB_OK);
        m_ui->id200->setFocus();
        return false;
    }
    setup::CompanyName = m_ui->id201->text().left(39);
    if (setup::CompanyName.isEmpty())
        setup::CompanyName = QStringLiteral(" ");
    // Nothing is written to m_s.ini until both values have passed, so a refused page leaves the
    // file as it was.
    profile::WritePrivateProfileString(QStringLiteral("Setup"), QStringLiteral("Name"), setup::UserName, msIni());
    profile::WritePrivateProfileString(QStringLiteral("Setup"), QStringLiteral("Firma"), setup::CompanyName, msIni());
    return true;
}
