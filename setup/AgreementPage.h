#pragma once

#include "setup/SetupPage.h"

#include <memory>

namespace Ui {
class AgreementPage;
}

// Page 301: the licence agreement; Next only while "agree" is ticked.
class AgreementPage : public SetupPage {
    Q_OBJECT
public:
    explicit AgreementPage(QWidget* parent = nullptr);
    ~AgreementPage() override;
    void initializePage() override;
    bool isComplete() const override;

    // The licence text: the medium's "LIZENZTEXT.txt" when there is one, else the setup's own.
    static QString LicenceText();

private:
    std::unique_ptr<Ui::AgreementPage> m_ui;
};
