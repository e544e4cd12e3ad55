/*
 * The removal page loads the uninstall log when it is entered, fills its texts and hands its
 * progress field to `uninstall::RemovalProgressField`. On Next it asks first, then runs the
 * removal steps in the same call with the page as their `RemovalProgress`. Next and Cancel are
 * disabled for that run. The progress methods call `repaint`, which paints at once instead of
 * waiting for the event loop.
 */
#include "uninstall/DeletePage.h"

#include "platform/ui/Ui.h"
#include "setup/common/ProgressField.h"
#include "uninstall/UninstallGlobals.h"
#include "uninstall/UninstallSteps.h"
#include "uninstall/UninstallStrings.h"

#include "ui_DeletePage.h"

#include <QAbstractButton>
#include <QApplication>

using uninstall::UninstallString;

DeletePage::DeletePage(RemovalResult& result, int nextPage, QWidget* parent)
    : UninstallPage(parent), m_ui(std::make_unique<Ui::DeletePage>()), m_result(result), m_nextPage(nextPage) {
    m_ui->setupUi(this);
    decorate();
}

DeletePage::~DeletePage() = default;

void DeletePage::initializePage() {
    setHeaderText(UninstallString(2));
    // The log is read anew each time the page is entered, and `TakeLogState` gets it before any
    // removal step runs.
    m_log.emplace(uninstall::ReadUninstallLog());
    uninstall::TakeLogState(*m_log);
    m_ui->id1015->setText(uninstall::InstallFolder);
    m_ui->id301->setText(UninstallString(111));
    m_ui->id100->setText(UninstallString(116));
    m_ui->id105->clear();
    uninstall::RemovalProgressField = m_ui->id104;
}

bool DeletePage::validatePage() {
    if (m_removed)
        return true;
    QString question = UninstallString(146);
    // The text holds a "%s" placeholder for the folder, not a Qt "%1", so `arg` would not fill it.
    question.replace(QStringLiteral("%s"), uninstall::InstallFolder);
    if (ui::MessageBox(this, question, UninstallString(138), ui::MB_YESNO | ui::MB_ICONWARNING) != ui::IDYES)
        return false;
    setHeaderText(UninstallString(3));
    if (wizard()) {
        for (QWizard::WizardButton b : {QWizard::NextButton, QWizard::CancelButton})
            wizard()->button(b)->setEnabled(false);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    uninstall::RunRemovalSteps(*m_log, this, m_result);
    QApplication::restoreOverrideCursor();
    // Only Cancel is given back after the run; Next stays disabled here.
    if (wizard())
        wizard()->button(QWizard::CancelButton)->setEnabled(true);
    // Once set, a later Next passes at once, so the question is never asked again and nothing is
    // removed twice.
    m_removed = true;
    return true;
}

void DeletePage::redrawBackground() {
    // Only the top half of the main window is repainted: its height is half of `ScreenHeight`.
    if (uninstall::MainWindow)
        uninstall::MainWindow->repaint(0, 0, uninstall::MainWindow->width(), uninstall::ScreenHeight / 2);
}

void DeletePage::showFileName(const QString& name) {
    m_ui->id105->setText(name);
    m_ui->id105->repaint();
}

int DeletePage::progressFieldWidth() const {
    // This is the inner width, inside the frame, which `paintProgressBar` fills in full.
    return m_ui->id104->contentsRect().width();
}

void DeletePage::paintProgressBar(int width) {
    PaintProgressBar(m_ui->id104, width);
}
