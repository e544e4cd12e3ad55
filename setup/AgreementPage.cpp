#include "setup/AgreementPage.h"

#include "setup/MediumPaths.h"
#include "setup/SetupState.h"
#include "setup/SetupWizard.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

AgreementPage::AgreementPage(QWidget* parent) : SetupPage(pages::Agreement, 167, false, parent) {
    setNextPage(pages::User);
    auto* text = new QPlainTextEdit;
    text->setObjectName(QStringLiteral("id100"));
    text->setReadOnly(true);
    body()->addWidget(text);
    m_agree = new QCheckBox(QStringLiteral("Ich stimme dem Lizenzvertrag in vollem Umfange zu !"));
    m_agree->setObjectName(QStringLiteral("id500"));
    m_refuse = new QCheckBox(QStringLiteral("Ich lehne den Lizenzvertrag ab !"));
    m_refuse->setObjectName(QStringLiteral("id501"));
    body()->addWidget(m_agree);
    body()->addWidget(m_refuse);
    connect(m_agree, &QCheckBox::clicked, this, [this] {
        m_refuse->setChecked(false);
        emit completeChanged();
    });
    connect(m_refuse, &QCheckBox::clicked, this, [this] {
        m_agree->setChecked(false);
        emit completeChanged();
    });
}

QString AgreementPage::LicenceText() {
    const QString medium = setup::FindNoCase(setup::MediumFolder, QStringLiteral("LIZENZTEXT.txt"));
    QFile file(medium.isEmpty() ? QStringLiteral(":/setup/LIZENZTEXT.txt") : medium);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void AgreementPage::initializePage() {
    findChild<QPlainTextEdit*>(QStringLiteral("id100"))->setPlainText(LicenceText());
    // After the wizard has placed its own focus on the new page.
    QTimer::singleShot(0, m_agree, [this] { m_agree->setFocus(); });
}

bool AgreementPage::isComplete() const {
    return m_agree->isChecked();
}
