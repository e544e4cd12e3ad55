#pragma once

#include "setup/SetupPage.h"

// Page 310: where the program is, the video and engine hints, the help; Finish ends the setup.
class FinishPage : public SetupPage {
    Q_OBJECT
public:
    explicit FinishPage(QWidget* parent = nullptr);
    void initializePage() override;
};
