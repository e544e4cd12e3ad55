#pragma once

#include "setup/SetupPage.h"

#include <memory>

namespace Ui {
class TargetPage;
}

// Page 304: the target folder, proposed by the medium, changed through dialog 317.
class TargetPage : public SetupPage {
    Q_OBJECT
public:
    explicit TargetPage(QWidget* parent = nullptr);
    ~TargetPage() override;
    void initializePage() override;
    bool validatePage() override;

    // The proposed target folder: SETUP.INI Version/Path, else "$HOME/QVT/" plus the product id.
    static QString ProposedFolder();

private:
    std::unique_ptr<Ui::TargetPage> m_ui;
};
