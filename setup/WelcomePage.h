#pragma once

#include "setup/SetupPage.h"

#include <memory>

namespace Ui {
class WelcomePage;
}

// Page 300: the greeting, the advice to close other programs and the copyright warning.
class WelcomePage : public SetupPage {
    Q_OBJECT
public:
    explicit WelcomePage(QWidget* parent = nullptr);
    ~WelcomePage() override;
    void initializePage() override;

private:
    std::unique_ptr<Ui::WelcomePage> m_ui;
};
