#include "setup/CopyPage.h"

#include "platform/ui/Ui.h"
#include "setup/PostInstall.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"
#include "setup/SetupWizard.h"
#include "setup/ZipExtract.h"
#include "setup/common/ProgressField.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

CopyPage::CopyPage(QWidget* parent) : SetupPage(pages::Copy, 179, false, parent) {
    setNextPage(pages::Finish);
    setCommitPage(true);
    m_summary = new QPlainTextEdit;
    m_summary->setObjectName(QStringLiteral("id100"));
    m_summary->setReadOnly(true);
    // Tab stops every eight average characters, as the summary text is laid out for.
    m_summary->setTabStopDistance(8 * m_summary->fontMetrics().averageCharWidth());
    body()->addWidget(m_summary);
    auto* line = new QHBoxLayout;
    m_action = AddText(nullptr, 103, QString());
    m_file = AddText(nullptr, 112, QString());
    line->addWidget(m_action);
    line->addWidget(m_file, 1);
    body()->addLayout(line);
    m_progress = new ProgressField;
    m_progress->setObjectName(QStringLiteral("id108"));
    m_progress->setFixedHeight(22);
    body()->addWidget(m_progress);
    auto* hint = AddText(body(), 123, QString());
    hint->setFocusPolicy(Qt::StrongFocus);
}

void CopyPage::FillSummary() {
    m_summary->setPlainText(
        setup::FormatString(109, {setup::UserName, setup::CompanyName, setup::TargetFolder, setup::GroupName})
            .remove(u'\r'));
}

void CopyPage::initializePage() {
    FillSummary();
    QTimer::singleShot(0, this, [this] { findChild<QLabel*>(QStringLiteral("id123"))->setFocus(); });
}

void CopyPage::showFile(const QString& name) {
    m_file->setText(name);
    m_file->repaint();
}

void CopyPage::reportArchive() {
    const setup::ZipResult& archive = setup::LastArchiveResult();
    QStringList problems;
    if (archive.kind != setup::ZipResult::Ok) {
        const int reason = archive.kind == setup::ZipResult::BadPassword   ? 404
                           : archive.kind == setup::ZipResult::WriteFailed ? 405
                                                                           : 403;
        problems << setup::LoadSetupString(reason);
    }
    if (!archive.skipped.isEmpty())
        problems << setup::FormatString(406, {archive.skipped.join(QStringLiteral(", "))});
    if (!problems.isEmpty())
        ui::MessageBox(
            this,
            setup::FormatString(402, {QString::fromLatin1(setup::ArchivePath), problems.join(QStringLiteral("; "))}),
            setup::LoadSetupString(160), ui::MB_OK | ui::MB_ICONWARNING);
}

bool CopyPage::validatePage() {
    if (m_copied)
        return true;
    m_action->setText(setup::LoadSetupString(186));
    for (const QWizard::WizardButton b : {QWizard::BackButton, QWizard::CommitButton, QWizard::CancelButton})
        wizard()->button(b)->setEnabled(false);
    setHeaderText(setup::LoadSetupString(182));
    setup::CreateTargetFolders();
    const int result = setup::CopyAllFiles(this);
    m_copied = true;
    if (result == 0) {
        reportArchive();
        if (!setup::WriteInstIni())
            ui::MessageBox(this, setup::FormatString(408, {setup::TargetFolder}), setup::LoadSetupString(160),
                           ui::MB_OK | ui::MB_ICONWARNING);
        setup::PostInstall(this);
    } else {
        sheet()->setInstallFailed(true);
        ui::MessageBox(this, setup::FormatString(400, {setup::LastCopyFailure}), setup::LoadSetupString(216),
                       ui::MB_OK | ui::MB_ICONERROR);
    }
    wizard()->button(QWizard::CancelButton)->setEnabled(true);
    return true;
}
