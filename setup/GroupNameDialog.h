#pragma once

#include <QDialog>

class QLineEdit;

// Dialog 156: the name of the menu group, at least 3 characters.
class GroupNameDialog : public QDialog {
    Q_OBJECT
public:
    explicit GroupNameDialog(QWidget* parent = nullptr);
    void accept() override;

private:
    QLineEdit* m_edit;
};
