#include "uninstall/UninstallPage.h"

#include "uninstall/PageHeader.h"
#include "uninstall/UninstallStrings.h"

#include <QLabel>
#include <QPainter>
#include <QStyle>

UninstallPage::UninstallPage(QWidget* parent) : QWizardPage(parent) {}

void UninstallPage::setHeaderText(const QString& text) {
    m_header = text;
    repaint();
}

void UninstallPage::decorate() {
    if (auto* picture = findChild<QLabel*>(QStringLiteral("id999")))
        picture->setPixmap(SidePicture(picture->minimumSize(), uninstall::UninstallString(116)));
    const struct {
        const char* name;
        QStyle::StandardPixmap icon;
    } icons[] = {{"id110", QStyle::SP_ComputerIcon}, {"id142", QStyle::SP_TrashIcon}};
    for (const auto& icon : icons) {
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(icon.name)))
            label->setPixmap(style()->standardIcon(icon.icon).pixmap(32, 32));
    }
}

void UninstallPage::paintEvent(QPaintEvent* event) {
    QWizardPage::paintEvent(event);
    QPainter painter(this);
    PaintPageHeader(this, painter, m_header);
}
