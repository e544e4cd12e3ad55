#pragma once

#include "setup/SetupPage.h"

#include <memory>

namespace Ui {
class StartPage;
}

// Page 316, shown first when the medium asks for it: the help video, the installation or leaving.
class StartPage : public SetupPage {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent = nullptr);
    ~StartPage() override;
    void initializePage() override;

private:
    std::unique_ptr<Ui::StartPage> m_ui;
};
