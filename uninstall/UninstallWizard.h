#pragma once

#include "uninstall/RemovalResult.h"

#include <QWizard>

// The uninstallation wizard: the removal page, then the completion page; never back.
class UninstallWizard : public QWizard {
    Q_OBJECT
public:
    enum PageId { RemovalPageId = 311, FinishPageId = 310 };

    explicit UninstallWizard(QWidget* parent = nullptr);

    const RemovalResult& removalResult() const { return m_result; }

    // Cancel, Escape and closing the window ask whether to stop; Yes ends the wizard at once.
    void reject() override;

private:
    RemovalResult m_result;
};

// Runs the wizard modally over `parent`; returns 1.
int RunUninstallWizard(QWidget* parent);
