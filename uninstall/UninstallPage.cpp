/*
 * A wizard page that draws the shared header band on top of the normal page painting. It fills its
 * named labels with the side picture and the style's standard icons.
 */
#include "uninstall/UninstallPage.h"

#include "setup/common/PageHeader.h"

#include <QLabel>
#include <QPainter>
#include <QStyle>

UninstallPage::UninstallPage(QWidget* parent) : QWizardPage(parent) {}

void UninstallPage::setHeaderText(const QString& text) {
    m_header = text;
    // repaint draws at once instead of scheduling an update, so the new text shows even during
    // long work.
    repaint();
}

void UninstallPage::decorate() {
    if (auto* picture = findChild<QLabel*>(QStringLiteral("id999")))
        picture->setPixmap(setup_common::SidePicture(picture->minimumWidth(), picture->minimumHeight()));
    // The style's pictures, the first one it has of each list.
    const struct {
        const char* name;
        QList<QStyle::StandardPixmap> icons;
    } icons[] = {{"id110", {QStyle::SP_ComputerIcon, QStyle::SP_DesktopIcon}},
                 {"id142", {QStyle::SP_TrashIcon, QStyle::SP_DialogDiscardButton, QStyle::SP_MessageBoxWarning}}};
    for (const auto& icon : icons) {
        auto* label = findChild<QLabel*>(QString::fromLatin1(icon.name));
        // Candidates are tried in order and the first non-null pixmap wins; a label that is not
        // found gets nothing.
        for (QStyle::StandardPixmap candidate : icon.icons) {
            const QPixmap pixmap = style()->standardIcon(candidate).pixmap(32, 32);
            if (label && !pixmap.isNull()) {
                label->setPixmap(pixmap);
                break;
            }
        }
    }
}

void UninstallPage::paintEvent(QPaintEvent* event) {
    // The base painting comes first, so the header band is drawn over it.
    QWizardPage::paintEvent(event);
    QPainter painter(this);
    setup_common::PaintPageHeader(this, painter, m_header);
}
