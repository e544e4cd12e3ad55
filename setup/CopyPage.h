#pragma once

#include "setup/InstallEngine.h"
#include "setup/SetupPage.h"

#include <memory>

namespace Ui {
class CopyPage;
}

// Page 307: the summary before the copy, then the copy run with the current file and the progress, then
// inst.ini and the post-install steps when every file arrived.
class CopyPage : public SetupPage, public setup::CopyView {
    Q_OBJECT
public:
    explicit CopyPage(QWidget* parent = nullptr);
    ~CopyPage() override;
    void initializePage() override;
    bool validatePage() override;

    void FillSummary();

    void showFile(const QString& name) override;
    ProgressField* progressField() override;
    QWidget* owner() override { return this; }

private:
    void reportArchive();

    std::unique_ptr<Ui::CopyPage> m_ui;
    bool m_copied = false;
};
