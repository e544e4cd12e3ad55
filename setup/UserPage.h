#pragma once

#include "setup/SetupPage.h"

class QLineEdit;

// Page 302: the user's name and company, remembered in m_s.ini of the Windows folder.
class UserPage : public SetupPage {
    Q_OBJECT
public:
    explicit UserPage(QWidget* parent = nullptr);
    void initializePage() override;
    bool validatePage() override;

    // The name of the logged-on user (the passwd entry).
    static QString LoginName();

private:
    QLineEdit* m_name;
    QLineEdit* m_company;
};
