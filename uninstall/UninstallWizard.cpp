/*
 * Builds a two-page uninstall wizard, removal then completion, and runs it modally over a parent.
 * RunUninstallWizard stores the parent and the wizard in shared globals while it runs, and
 * afterwards clears the wizard and RemovalProgressField. Closing or cancelling asks Yes or No
 * first.
 */
#include "uninstall/UninstallWizard.h"

#include "platform/ui/Ui.h"
#include "setup/common/PageHeader.h"
#include "uninstall/DeletePage.h"
#include "uninstall/RemovalFinishPage.h"
#include "uninstall/UninstallGlobals.h"
#include "uninstall/UninstallStrings.h"

#include <QApplication>

using uninstall::UninstallString;

UninstallWizard::UninstallWizard(QWidget* parent) : QWizard(parent) {
    setWizardStyle(QWizard::ClassicStyle);
    setOptions(QWizard::NoBackButtonOnStartPage | QWizard::NoBackButtonOnLastPage);
    setWindowTitle(UninstallString(1));
    setButtonText(QWizard::NextButton, UninstallString(170));
    setButtonText(QWizard::BackButton, UninstallString(171));
    setButtonText(QWizard::CancelButton, UninstallString(172));
    setButtonText(QWizard::FinishButton, UninstallString(173));
    setPage(RemovalPageId, new DeletePage(m_result, FinishPageId, this));
    setPage(FinishPageId, new RemovalFinishPage(m_result, this));
    setStartId(RemovalPageId);
    // The wizard does not grow to its pages' minimum size by itself: room for a page and the buttons.
    QSize pages;
    for (int id : pageIds())
        pages = pages.expandedTo(page(id)->minimumSize());
    // Takes the largest minimum width and height over the pages, plus 40 by 100: pages of 400x300
    // and 350x320 give 440x420.
    setMinimumSize(pages + QSize(40, 100));
    // Each page change sets the title back to string 1.
    connect(this, &QWizard::currentIdChanged, this, [this](int) { setWindowTitle(UninstallString(1)); });
}

void UninstallWizard::reject() {
    // The question box goes over the focused widget if there is one, else over the wizard.
    QWidget* owner = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (ui::MessageBox(owner, UninstallString(110), UninstallString(103), ui::MB_YESNO | ui::MB_ICONQUESTION) ==
        ui::IDYES)
        QWizard::reject();
}

int RunUninstallWizard(QWidget* parent) {
    UninstallWizard wizard(parent);
    uninstall::SheetParent = parent;
    uninstall::SheetWindow = &wizard;
    // Shown first, so that the wizard has its full size before it is centred.
    wizard.show();
    setup_common::CentreSheet(&wizard);
    wizard.exec();
    // The wizard lives on this stack frame and is destroyed on return, so the global pointer is
    // cleared once exec has ended.
    uninstall::SheetWindow = nullptr;
    uninstall::RemovalProgressField = nullptr;
    return 1;
}
