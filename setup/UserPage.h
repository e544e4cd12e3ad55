#pragma once

#include "setup/SetupPage.h"

#include <memory>

namespace Ui {
class UserPage;
}

// Page 302: the user's name and company, remembered in m_s.ini of the Windows folder.
class UserPage : public SetupPage {
    Q_OBJECT
public:
    explicit UserPage(QWidget* parent = nullptr);
    ~UserPage() override;
    void initializePage() override;
    bool validatePage() override;

    // The name of the logged-on user (the passwd entry).
    static QString LoginName();

private:
    std::unique_ptr<Ui::UserPage> m_ui;
};
