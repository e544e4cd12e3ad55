/*
 * Asks for the menu group name. The field is prefilled from setup::GroupName, and the name is
 * written back only when OK is pressed with an acceptable entry.
 */
#include "setup/GroupNameDialog.h"

#include "setup/SetupState.h"
#include "setup/SetupStrings.h"

#include "ui_GroupNameDialog.h"

#include <QApplication>

GroupNameDialog::GroupNameDialog(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::GroupNameDialog>()) {
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("dialog156"));
    setWindowTitle(setup::LoadSetupString(216));
    m_ui->id100->setText(setup::LoadSetupString(214));
    m_ui->id2->setText(setup::LoadSetupString(215));
    m_ui->id200->setText(setup::GroupName);
    connect(m_ui->id1, &QPushButton::clicked, this, &GroupNameDialog::accept);
    connect(m_ui->id2, &QPushButton::clicked, this, &GroupNameDialog::reject);
}

GroupNameDialog::~GroupNameDialog() = default;

void GroupNameDialog::accept() {
    // A name of 0 to 2 characters beeps and keeps the dialog open with focus on the field: "ab" is
    // refused, while "abc" is stored and closes it.
    if (m_ui->id200->text().size() < 3) {
        QApplication::beep();
        m_ui->id200->setFocus();
        return;
    }
    setup::GroupName = m_ui->id200->text();
    QDialog::accept();
}
