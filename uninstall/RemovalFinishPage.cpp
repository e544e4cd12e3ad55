#include "uninstall/RemovalFinishPage.h"

#include "platform/ui/Ui.h"
#include "uninstall/UninstallStrings.h"

#include "ui_RemovalFinishPage.h"

#include <QApplication>

using uninstall::UninstallString;

RemovalFinishPage::RemovalFinishPage(const RemovalResult& result, QWidget* parent)
    : UninstallPage(parent), m_ui(std::make_unique<Ui::RemovalFinishPage>()), m_result(result) {
    m_ui->setupUi(this);
    decorate();
}

RemovalFinishPage::~RemovalFinishPage() = default;

void RemovalFinishPage::initializePage() {
    setHeaderText(UninstallString(4));
    const bool anyLeft = m_result.filesLeft > 0 || m_result.foldersLeft > 0;
    QStringList texts;
    if (anyLeft)
        texts << UninstallString(154).arg(m_result.filesLeft).arg(m_result.foldersLeft);
    for (const QString& keyFile : m_result.keptKeyFiles)
        texts << UninstallString(155).arg(keyFile);
    m_ui->textLeft->setVisible(!texts.isEmpty());
    m_ui->textLeft->setText(texts.join(QStringLiteral("\n\n")));
}

bool RemovalFinishPage::validatePage() {
    QWidget* owner = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    ui::MessageBox(owner, UninstallString(153), UninstallString(103), ui::MB_OK);
    return true;
}
