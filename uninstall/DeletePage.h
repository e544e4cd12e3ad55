#pragma once

#include "setup/common/UninstallLog.h"
#include "uninstall/RemovalProgress.h"
#include "uninstall/RemovalResult.h"
#include "uninstall/UninstallPage.h"

#include <memory>
#include <optional>

namespace Ui {
class DeletePage;
}

// The removal page: shows the installation folder of the log and, after the confirmation, removes what the
// setup installed while the progress bar fills.
class DeletePage : public UninstallPage, public RemovalProgress {
    Q_OBJECT
public:
    // The removal's outcome goes into `result`, which the page `nextPage` reports.
    DeletePage(RemovalResult& result, int nextPage, QWidget* parent = nullptr);
    ~DeletePage() override;

    void initializePage() override;
    // Next: asks for the confirmation and removes on Yes; stays on the page on No.
    bool validatePage() override;
    int nextId() const override { return m_nextPage; }

    // RemovalProgress
    void redrawBackground() override;
    void showFileName(const QString& name) override;
    int progressFieldWidth() const override;
    void paintProgressBar(int width) override;

private:
    std::unique_ptr<Ui::DeletePage> m_ui;
    RemovalResult& m_result;
    int m_nextPage;
    std::optional<UninstallLog> m_log;
    bool m_removed = false;
};
