#pragma once

#include "uninstall/RemovalResult.h"
#include "uninstall/UninstallPage.h"

#include <memory>

namespace Ui {
class RemovalFinishPage;
}

// The completion page: says that the removal is done and how much of the installation it left in place.
class RemovalFinishPage : public UninstallPage {
    Q_OBJECT
public:
    explicit RemovalFinishPage(const RemovalResult& result, QWidget* parent = nullptr);
    ~RemovalFinishPage() override;

    void initializePage() override;
    // Finish: the closing note, then the wizard ends.
    bool validatePage() override;
    int nextId() const override { return -1; }

private:
    std::unique_ptr<Ui::RemovalFinishPage> m_ui;
    const RemovalResult& m_result;
};
