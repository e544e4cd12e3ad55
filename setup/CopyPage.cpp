/*
 * Runs the installation's file copy on the last page before the finish page. initializePage fills
 * in the summary. validatePage, run when Commit is pressed, locks the navigation buttons, creates
 * the folders and copies the files while the engine reports through showFile and progressField. On
 * success it reports archive problems, writes inst.ini and runs the post-install steps; otherwise
 * it marks the install failed. m_copied makes any later call return at once.
 */
#include "setup/CopyPage.h"

#include "platform/ui/Ui.h"
#include "setup/PostInstall.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"
#include "setup/SetupWizard.h"
#include "setup/ZipExtract.h"
#include "setup/common/ProgressField.h"

#include "ui_CopyPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>

CopyPage::CopyPage(QWidget* parent)
    : SetupPage(pages::Copy, 179, false, parent), m_ui(std::make_unique<Ui::CopyPage>()) {
    setNextPage(pages::Finish);
    // As a commit page it cannot be returned to once it has been left.
    setCommitPage(true);
    auto* content = new QWidget;
    m_ui->setupUi(content);
    body()->addWidget(content);
    // Tab stops every eight average characters, as the summary text is laid out for.
    m_ui->id100->setTabStopDistance(8 * m_ui->id100->fontMetrics().averageCharWidth());
}

CopyPage::~CopyPage() = default;

ProgressField* CopyPage::progressField() {
    return m_ui->id108;
}

void CopyPage::FillSummary() {
    m_ui->id100->setPlainText(
        setup::FormatString(109, {setup::UserName, setup::CompanyName, setup::TargetFolder, setup::GroupName})
            .remove(u'\r'));
}

void CopyPage::initializePage() {
    FillSummary();
    // Focus is deferred until the wizard has placed its own focus on the page.
    QTimer::singleShot(0, this, [this] { m_ui->id123->setFocus(); });
}

void CopyPage::showFile(const QString& name) {
    m_ui->id112->setText(name);
    // repaint draws at once, so the name shows while the copy keeps the event loop busy.
    m_ui->id112->repaint();
}

void CopyPage::reportArchive() {
    const setup::ZipResult& archive = setup::LastArchiveResult();
    QStringList problems;
    if (archive.kind != setup::ZipResult::Ok) {
        // Picks the message number: bad password, failed write, or any other archive failure.
        const int reason = archive.kind == setup::ZipResult::BadPassword   ? 404
                           : archive.kind == setup::ZipResult::WriteFailed ? 405
                                                                           : 403;
        // The names of damaged entries follow after a colon when there are any.
        problems << (archive.damaged.isEmpty() ? setup::LoadSetupString(reason)
                                               : setup::LoadSetupString(reason) + QStringLiteral(": ") +
                                                     archive.damaged.join(QStringLiteral(", ")));
    }
    // Skipped files are reported even when the archive itself succeeded.
    if (!archive.skipped.isEmpty())
        problems << setup::FormatString(406, {archive.skipped.join(QStringLiteral(", "))});
    // All problems go into one warning, joined with semicolons.
    if (!problems.isEmpty())
        ui::MessageBox(
            this,
            setup::FormatString(402, {QString::fromLatin1(setup::ArchivePath), problems.join(QStringLiteral("; "))}),
            setup::LoadSetupString(160), ui::MB_OK | ui::MB_ICONWARNING);
}

bool CopyPage::validatePage() {
    // A second call returns at once, so the copy runs only once.
    if (m_copied)
        return true;
    m_ui->id103->setText(setup::LoadSetupString(186));
    for (const QWizard::WizardButton b : {QWizard::BackButton, QWizard::CommitButton, QWizard::CancelButton})
        wizard()->button(b)->setEnabled(false);
    setHeaderText(setup::LoadSetupString(182));
    setup::CreateTargetFolders();
    const int result = setup::CopyAllFiles(this);
    // Set before the result is checked, so a failed copy is not run again either.
    m_copied = true;
    // 0 means the copy succeeded; any other value takes the failure branch.
    if (result == 0) {
        reportArchive();
        // A failed inst.ini write only brings a warning, and the post-install steps still run.
        if (!setup::WriteInstIni())
            ui::MessageBox(this, setup::FormatString(408, {setup::TargetFolder}), setup::LoadSetupString(160),
                           ui::MB_OK | ui::MB_ICONWARNING);
        setup::PostInstall(this);
    } else {
        // The failure is recorded on the sheet before the error message names LastCopyFailure.
        sheet()->setInstallFailed(true);
        ui::MessageBox(this, setup::FormatString(400, {setup::LastCopyFailure}), setup::LoadSetupString(216),
                       ui::MB_OK | ui::MB_ICONERROR);
    }
    wizard()->button(QWizard::CancelButton)->setEnabled(true);
    // Always true, so the wizard moves on to the finish page after either outcome.
    return true;
}
