/*
 * Base page of the setup wizard. The constructor places a side picture at the top left, the
 * maker's label and an optional drawn icon beside it, and a vertical body layout whose margins
 * keep the page's own controls below and to the right of the picture. paintEvent paints the header
 * text over the page, and setHeaderText replaces that text and repaints at once.
 */
#include "setup/SetupPage.h"

#include "setup/SetupStrings.h"
#include "setup/SetupWizard.h"
#include "setup/common/PageHeader.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int PictureWidth = 120;
constexpr int PictureHeight = 72;

QPixmap pageIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 60, 150));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(3, 3, 26, 26), 4, 4);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(18);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("K"));
    return pixmap;
}

} // namespace

SetupPage::SetupPage(int dialogId, int headerId, bool icon, QWidget* parent)
    : QWizardPage(parent), m_dialogId(dialogId), m_header(headerId ? setup::LoadSetupString(headerId) : QString()) {
    setObjectName(QStringLiteral("page%1").arg(dialogId));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("id999"));
    picture->setPixmap(setup_common::SidePicture(PictureWidth, PictureHeight));
    picture->setGeometry(0, 0, PictureWidth, PictureHeight);
    auto* maker = new QLabel(QStringLiteral("OSTREVAN ®"), this);
    maker->setGeometry(PictureWidth + 10, 4, 200, 20);
    if (icon) {
        auto* iconLabel = new QLabel(this);
        iconLabel->setObjectName(QStringLiteral("icon100"));
        iconLabel->setPixmap(pageIcon());
        iconLabel->setGeometry(PictureWidth + 220, 2, 32, 32);
    }
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(PictureWidth + 10, PictureHeight + 12, 10, 4);
    setMinimumSize(620, 380);
}

CSetupWizard* SetupPage::sheet() const {
    // Null when the page is not in a CSetupWizard.
    return qobject_cast<CSetupWizard*>(wizard());
}

void SetupPage::setHeaderText(const QString& text) {
    m_header = text;
    repaint();
}

void SetupPage::paintEvent(QPaintEvent* event) {
    // The header is painted after the base class, so it lies on top of the page.
    QWizardPage::paintEvent(event);
    QPainter painter(this);
    setup_common::PaintPageHeader(this, painter, m_header);
}
