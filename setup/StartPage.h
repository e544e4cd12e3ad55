#pragma once

#include "setup/SetupPage.h"

// Page 316, shown first when the medium asks for it: the help video, the installation or leaving.
class StartPage : public SetupPage {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent = nullptr);
    void initializePage() override;
};
