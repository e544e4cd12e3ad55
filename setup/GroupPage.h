#pragma once

#include "setup/SetupPage.h"

#include <memory>

namespace Ui {
class GroupPage;
}

// Page 305: the name of the menu group, changed through dialog 156.
class GroupPage : public SetupPage {
    Q_OBJECT
public:
    explicit GroupPage(QWidget* parent = nullptr);
    ~GroupPage() override;
    void initializePage() override;

private:
    std::unique_ptr<Ui::GroupPage> m_ui;
};
