/*
 * Shows the licence text on a wizard page and allows Next only while the agree box is ticked. The
 * two boxes act as a pair: clicking either one unticks the other and tells the wizard to ask
 * isComplete again. The text is reloaded each time the page is entered.
 */
#include "setup/AgreementPage.h"

#include "setup/MediumPaths.h"
#include "setup/SetupState.h"
#include "setup/SetupWizard.h"

#include "ui_AgreementPage.h"

#include <QFile>
#include <QTimer>
#include <QVBoxLayout>

AgreementPage::AgreementPage(QWidget* parent)
    : SetupPage(pages::Agreement, 167, false, parent), m_ui(std::make_unique<Ui::AgreementPage>()) {
    setNextPage(pages::User);
    auto* content = new QWidget;
    m_ui->setupUi(content);
    body()->addWidget(content);
    connect(m_ui->id500, &QCheckBox::clicked, this, [this] {
        // setChecked does not emit clicked, so unticking the partner box does not start the other
        // handler.
        m_ui->id501->setChecked(false);
        emit completeChanged();
    });
    connect(m_ui->id501, &QCheckBox::clicked, this, [this] {
        m_ui->id500->setChecked(false);
        emit completeChanged();
    });
}

AgreementPage::~AgreementPage() = default;

QString AgreementPage::LicenceText() {
    const QString medium = setup::FindNoCase(setup::MediumFolder, QStringLiteral("LIZENZTEXT.txt"));
    // The bundled resource copy is used when no file is found on the medium, which comes back as
    // an empty path.
    QFile file(medium.isEmpty() ? QStringLiteral(":/setup/LIZENZTEXT.txt") : medium);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void AgreementPage::initializePage() {
    m_ui->id100->setPlainText(LicenceText());
    // After the wizard has placed its own focus on the new page.
    QTimer::singleShot(0, m_ui->id500, [this] { m_ui->id500->setFocus(); });
}

bool AgreementPage::isComplete() const {
    // Only the agree box counts; the second box plays no part in the result.
    return m_ui->id500->isChecked();
}
