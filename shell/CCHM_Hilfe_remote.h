#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class CCHM_Hilfe_remote;
}

// Copies the two help files from the program folder on a network share into a local folder and records
// that folder for this computer, so that help pages open from the local copy.
class CCHM_Hilfe_remote : public QDialog {
    Q_OBJECT
public:
    explicit CCHM_Hilfe_remote(QWidget* parent = nullptr);
    ~CCHM_Hilfe_remote() override;

    void OnInitDialog();
    void OnDurchsuchen();
    void OnUebernehmen();

private:
    std::unique_ptr<Ui::CCHM_Hilfe_remote> m_ui;
};
