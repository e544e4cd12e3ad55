#pragma once

#include "setup/SetupPage.h"

// Page 300: the greeting, the advice to close other programs and the copyright warning.
class WelcomePage : public SetupPage {
    Q_OBJECT
public:
    explicit WelcomePage(QWidget* parent = nullptr);
    void initializePage() override;
};
