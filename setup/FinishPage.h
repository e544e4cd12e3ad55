#pragma once

#include "setup/SetupPage.h"

#include <memory>

namespace Ui {
class FinishPage;
}

// Page 310: where the program is, the video and engine hints, the help; Finish ends the setup.
class FinishPage : public SetupPage {
    Q_OBJECT
public:
    explicit FinishPage(QWidget* parent = nullptr);
    ~FinishPage() override;
    void initializePage() override;

private:
    std::unique_ptr<Ui::FinishPage> m_ui;
};
