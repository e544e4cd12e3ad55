#include "setup/GroupNameDialog.h"

#include "setup/SetupPage.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

GroupNameDialog::GroupNameDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dialog156"));
    setWindowTitle(setup::LoadSetupString(216));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(setup::LoadSetupString(214));
    label->setObjectName(QStringLiteral("id100"));
    layout->addWidget(label);
    m_edit = new QLineEdit(setup::GroupName);
    m_edit->setObjectName(QStringLiteral("id200"));
    m_edit->setMaxLength(50);
    m_edit->setMinimumWidth(300);
    label->setBuddy(m_edit);
    layout->addWidget(m_edit);
    AddOkCancel(this, layout);
}

void GroupNameDialog::accept() {
    if (m_edit->text().size() < 3) {
        QApplication::beep();
        m_edit->setFocus();
        return;
    }
    setup::GroupName = m_edit->text();
    QDialog::accept();
}
