#pragma once

#include "setup/SetupPage.h"

class QCheckBox;

// Page 301: the licence agreement; Next only while "agree" is ticked.
class AgreementPage : public SetupPage {
    Q_OBJECT
public:
    explicit AgreementPage(QWidget* parent = nullptr);
    void initializePage() override;
    bool isComplete() const override;

    // The licence text: the medium's "LIZENZTEXT.txt" when there is one, else the setup's own.
    static QString LicenceText();

private:
    QCheckBox* m_agree;
    QCheckBox* m_refuse;
};
