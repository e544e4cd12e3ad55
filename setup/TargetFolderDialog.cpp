#include "setup/TargetFolderDialog.h"

#include "platform/system/System.h"
#include "platform/ui/Ui.h"
#include "setup/SetupPage.h"
#include "setup/SetupState.h"
#include "setup/SetupStrings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FolderCheck CheckTargetFolder(const QString& typed, QString& result) {
    if (typed.size() < 3 || typed.size() > 99 || !typed.startsWith(u'/'))
        return FolderCheck::Refused;
    result = QString(typed).replace(u' ', u'_');
    QString windows = sys::WindowsFolder();
    while (windows.size() > 1 && windows.endsWith(u'/'))
        windows.chop(1);
    if (result.startsWith(windows, Qt::CaseInsensitive))
        return FolderCheck::WindowsFolder;
    if (result.contains(u'*'))
        return FolderCheck::Wildcard;
    if (result.contains(u'?') || result.contains(u'.'))
        return FolderCheck::BadCharacter;
    return FolderCheck::Ok;
}

TargetFolderDialog::TargetFolderDialog(QWidget* parent) : QDialog(parent), m_saved(setup::TargetFolder) {
    setObjectName(QStringLiteral("dialog317"));
    setWindowTitle(setup::LoadSetupString(216));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(setup::LoadSetupString(217));
    label->setObjectName(QStringLiteral("id100"));
    layout->addWidget(label);
    auto* line = new QHBoxLayout;
    m_edit = new QLineEdit(setup::TargetFolder);
    m_edit->setObjectName(QStringLiteral("id200"));
    m_edit->setMaxLength(99);
    m_edit->selectAll();
    m_edit->setMinimumWidth(360);
    line->addWidget(m_edit);
    auto* browseButton = new QPushButton(setup::LoadSetupString(194));
    browseButton->setObjectName(QStringLiteral("id999"));
    line->addWidget(browseButton);
    layout->addLayout(line);
    AddOkCancel(this, layout);
    connect(browseButton, &QPushButton::clicked, this, &TargetFolderDialog::browse);
}

void TargetFolderDialog::accept() {
    QString folder;
    switch (CheckTargetFolder(m_edit->text(), folder)) {
    case FolderCheck::Refused:
        QApplication::beep();
        m_edit->setFocus();
        return;
    case FolderCheck::WindowsFolder:
        setup::TargetFolder = folder;
        ui::MessageBox(setup::MainWindow ? setup::MainWindow : this, setup::LoadSetupString(226),
                       setup::LoadSetupString(216), ui::MB_OK);
        return;
    case FolderCheck::Wildcard:
    case FolderCheck::BadCharacter:
        setup::TargetFolder = folder;
        ui::MessageBox(this, setup::LoadSetupString(226), setup::LoadSetupString(160), ui::MB_OK | ui::MB_ICONERROR);
        return;
    case FolderCheck::Ok:
        setup::TargetFolder = folder;
        QDialog::accept();
        return;
    }
}

void TargetFolderDialog::reject() {
    setup::TargetFolder = m_saved;
    QDialog::reject();
}

void TargetFolderDialog::browse() {
    const QString chosen = ui::BrowseForFolder(this, setup::LoadSetupString(194));
    if (chosen.isEmpty())
        return;
    if (sys::IsCdRomFolder(chosen)) {
        ui::MessageBox(this, setup::LoadSetupString(221), setup::LoadSetupString(216), ui::MB_YESNO);
        return;
    }
    m_edit->setText(chosen);
}
