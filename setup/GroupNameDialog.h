#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class GroupNameDialog;
}

// Dialog 156: the name of the menu group, at least 3 characters.
class GroupNameDialog : public QDialog {
    Q_OBJECT
public:
    explicit GroupNameDialog(QWidget* parent = nullptr);
    ~GroupNameDialog() override;
    void accept() override;

private:
    std::unique_ptr<Ui::GroupNameDialog> m_ui;
};
