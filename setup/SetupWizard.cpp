/*
 * Runs the installation wizard: the constructor registers the eight pages under their dialog
 * numbers, picks the start page from SETUP.INI, and stores itself and its parent in SheetWindow
 * and SheetParent. Pages drive it through pressNext, EndSetup and the sound and video helpers.
 * Cancel goes through reject, which asks before ending, and Finish goes through accept, which
 * reports where the program can be found.
 */
#include "setup/SetupWizard.h"

#include "platform/help/Help.h"
#include "platform/ui/Ui.h"
#include "setup/AgreementPage.h"
#include "setup/CopyPage.h"
#include "setup/FinishPage.h"
#include "setup/GroupPage.h"
#include "setup/MediumPaths.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"
#include "setup/StartPage.h"
#include "setup/TargetPage.h"
#include "setup/UserPage.h"
#include "setup/WelcomePage.h"
#include "setup/common/MenuEntries.h"
#include "setup/common/PageHeader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

CSetupWizard::CSetupWizard(QWidget* parent) : QWizard(parent) {
    setObjectName(QStringLiteral("SetupWizard"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage, true);
    setOption(QWizard::NoDefaultButton, false);
    setButtonText(QWizard::BackButton, QStringLiteral("< &Zurück"));
    setButtonText(QWizard::NextButton, QStringLiteral("&Weiter >"));
    setButtonText(QWizard::CommitButton, QStringLiteral("&Weiter >"));
    setButtonText(QWizard::FinishButton, QStringLiteral("Fertig stellen"));
    setButtonText(QWizard::CancelButton, setup::LoadSetupString(215));
    // The title is text 168 followed by the product's display name, so DisplayName must be set
    // before the wizard is built.
    setWindowTitle(setup::LoadSetupString(168) + setup::DisplayName);
    // About 400 x 220 dialog units, the size the page texts are written for.
    setMinimumSize(680, 500);
    setup::SheetWindow = this;
    setup::SheetParent = parent;

    setPage(pages::Start, new StartPage);
    setPage(pages::Welcome, new WelcomePage);
    setPage(pages::Agreement, new AgreementPage);
    setPage(pages::User, new UserPage);
    setPage(pages::Target, new TargetPage);
    setPage(pages::Group, new GroupPage);
    setPage(pages::Copy, new CopyPage);
    setPage(pages::Finish, new FinishPage);
    // Only a START/CD value beginning with "1" starts on the optional start page; a missing value
    // defaults to "0" and starts on the welcome page.
    const bool cd =
        setup::SetupIniValue(QStringLiteral("START"), QStringLiteral("CD"), QStringLiteral("0")).startsWith(u'1');
    setStartId(cd ? pages::Start : pages::Welcome);
}

CSetupWizard::~CSetupWizard() {
    StopWelcomeSound();
    // Cleared only while it still points at this wizard, so an entry of a newer wizard stays.
    if (setup::SheetWindow == this)
        setup::SheetWindow = nullptr;
}

void CSetupWizard::showEvent(QShowEvent* event) {
    QWizard::showEvent(event);
    // Centred once the window has its size; the start and welcome pages centre it again when they appear.
    QTimer::singleShot(0, this, [this] { setup_common::CentreSheet(this); });
}

void CSetupWizard::EndSetup() {
    StopWelcomeSound();
    m_ended = true;
    setup::BackgroundBitmap = QImage();
    // QDialog::done is called directly, so the overridden reject with its question does not run
    // again.
    QDialog::done(QDialog::Rejected);
}

void CSetupWizard::reject() {
    if (ui::MessageBox(QApplication::focusWidget(), setup::LoadSetupString(120), setup::LoadSetupString(105),
                       ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    const QString help = setup::FindNoCase(QDir::currentPath(), QStringLiteral("n1.hlp"));
    if (!help.isEmpty())
        help::OpenWinHelp(help);
    EndSetup();
}

void CSetupWizard::accept() {
    // Where the dealer finds the program now, as far as the post-install steps got: a desktop without a
    // desktop folder gets no launcher, a copy that failed neither a launcher nor a menu entry.
    const bool menu = setup_common::GroupShowsEntry(setup::GroupName, setup::ProgramFileName(setup::ProductId));
    const bool launcher = QFileInfo(setup_common::DesktopShortcutPath(setup::DisplayName)).isFile();
    // When both are found the note is 192, with only the menu entry 413, and with only the
    // launcher 414; with neither, no message is shown before the wizard closes.
    const int note = menu && launcher ? 192 : menu ? 413 : launcher ? 414 : 0;
    if (note != 0)
        ui::MessageBox(this, setup::LoadSetupString(note), setup::LoadSetupString(105), ui::MB_OK);
    QWizard::accept();
}

void CSetupWizard::pressNext() {
    // On a commit page the commit button takes the place of Next, so it is clicked to commit the
    // page just as the user would.
    if (button(QWizard::CommitButton)->isVisible())
        button(QWizard::CommitButton)->click();
    else
        next();
}

void CSetupWizard::PlayWelcomeSound(const QString& file) {
    // A missing file or a sound that is already running ends here, so at most one player process
    // exists. The first of the two players found on the search path is used; with neither, no
    // sound plays.
    if (!QFileInfo(file).isFile() || m_sound)
        return;
    for (const char* player : {"paplay", "aplay"}) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(player));
        if (program.isEmpty())
            continue;
        m_sound = new QProcess(this);
        m_sound->setProgram(program);
        m_sound->setArguments({file});
        m_sound->setStandardOutputFile(QProcess::nullDevice());
        m_sound->setStandardErrorFile(QProcess::nullDevice());
        m_sound->start();
        return;
    }
}

void CSetupWizard::StopWelcomeSound() {
    if (!m_sound)
        return;
    if (m_sound->state() != QProcess::NotRunning) {
        m_sound->kill();
        // Waits at most one second for the killed player before the object is deleted.
        m_sound->waitForFinished(1000);
    }
    delete m_sound;
    m_sound = nullptr;
}

void CSetupWizard::PlayHelpVideo(const QString& file) {
    const QString folder = setup::FindNoCase(QDir::currentPath(), QStringLiteral("Video"));
    // Without the Video folder or its player, nothing happens; only a missing video file is
    // reported, with message 190 naming it.
    if (folder.isEmpty())
        return;
    const QString player = setup::FindNoCase(folder, QStringLiteral("scplayer"));
    if (player.isEmpty())
        return;
    const QString video = setup::FindNoCase(folder, file);
    if (video.isEmpty()) {
        ui::MessageBox(this, setup::FormatString(190, {file}), setup::LoadSetupString(160), ui::MB_OK);
        return;
    }
    QProcess::startDetached(player, {video, QStringLiteral("/H"), QStringLiteral("/S"), QStringLiteral("/C")});
}

int RunSetupWizard(QWidget* parent) {
    CSetupWizard wizard(parent);
    wizard.exec();
    if (parent)
        parent->update();
    // The result is 1 however the wizard ended; the wizard is destroyed when this returns, so its
    // ended() and installFailed() are no longer available.
    return 1;
}
