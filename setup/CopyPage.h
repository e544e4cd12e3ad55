#pragma once

#include "setup/InstallEngine.h"
#include "setup/SetupPage.h"

class QLabel;
class QPlainTextEdit;

// Page 307: the summary before the copy, then the copy run with the current file and the progress, then
// inst.ini and the post-install steps when every file arrived.
class CopyPage : public SetupPage, public setup::CopyView {
    Q_OBJECT
public:
    explicit CopyPage(QWidget* parent = nullptr);
    void initializePage() override;
    bool validatePage() override;

    void FillSummary();

    void showFile(const QString& name) override;
    ProgressField* progressField() override { return m_progress; }
    QWidget* owner() override { return this; }

private:
    void reportArchive();

    QPlainTextEdit* m_summary;
    QLabel* m_action;
    QLabel* m_file;
    ProgressField* m_progress;
    bool m_copied = false;
};
