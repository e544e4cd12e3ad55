#pragma once

#include "setup/SetupPage.h"

class QLabel;

// Page 305: the name of the menu group, changed through dialog 156.
class GroupPage : public SetupPage {
    Q_OBJECT
public:
    explicit GroupPage(QWidget* parent = nullptr);
    void initializePage() override;

private:
    QLabel* m_name;
};
