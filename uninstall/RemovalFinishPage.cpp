#include "uninstall/RemovalFinishPage.h"

#include "platform/ui/Ui.h"
#include "uninstall/UninstallStrings.h"

#include "ui_RemovalFinishPage.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextOption>

#include <algorithm>

using uninstall::UninstallString;

RemovalFinishPage::RemovalFinishPage(const RemovalResult& result, QWidget* parent)
    : UninstallPage(parent), m_ui(std::make_unique<Ui::RemovalFinishPage>()), m_result(result) {
    m_ui->setupUi(this);
    decorate();
    // A path longer than the page is wide wraps, after a "/" where it can, so that every path is read whole
    // without scrolling sideways; a continued line never begins with "/" as a path does.
    m_ui->listStayed->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_ui->listStayed->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_ui->listStayed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

RemovalFinishPage::~RemovalFinishPage() = default;

void RemovalFinishPage::initializePage() {
    setHeaderText(UninstallString(4));
    // What stayed, by name: the count alone does not tell the dealer where his books and his data are.
    const qsizetype folders = std::count_if(m_result.stayed.cbegin(), m_result.stayed.cend(),
                                            [](const QString& path) { return path.endsWith(u'/'); });
    const qsizetype files = m_result.stayed.size() - folders;
    m_ui->textLeft->setVisible(!m_result.stayed.isEmpty());
    m_ui->textLeft->setText(UninstallString(154).arg(files).arg(folders));
    m_ui->listStayed->setVisible(!m_result.stayed.isEmpty());
    m_ui->listStayed->setPlainText(m_result.stayed.join(u'\n'));
    QStringList keyTexts;
    for (const QString& keyFile : m_result.keptKeyFiles)
        keyTexts << UninstallString(155).arg(keyFile);
    m_ui->textKeyFile->setVisible(!keyTexts.isEmpty());
    m_ui->textKeyFile->setText(keyTexts.join(QStringLiteral("\n\n")));
}

bool RemovalFinishPage::validatePage() {
    // The closing note says that the program left the menu: not after a setup that stopped before it made
    // the menu group, nor when the group could not be removed (that was reported already).
    QWidget* owner = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (m_result.menuGroupRemoved)
        ui::MessageBox(owner, UninstallString(153), UninstallString(103), ui::MB_OK);
    return true;
}
