/*
 * Asks for one line of text for a pick-list entry. Title and Text reach the window only on the
 * first show, so the caller must set them before exec. accept copies the edit back into Text and
 * keeps the dialog open while that text is empty.
 */
#include "records/CTextEingabe.h"

#include "controls/ErrorReport.h"
#include "controls/HelpKey.h"
#include "platform/help/Help.h"
#include "platform/ui/Ui.h"
#include "ui_CTextEingabe.h"

CTextEingabe::CTextEingabe(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CTextEingabe>()) {
    m_ui->setupUi(this);
    connect(m_ui->id1, &QPushButton::clicked, this, &CTextEingabe::accept);
    connect(m_ui->id1038, &QPushButton::clicked, this, controls::Guarded(this, &CTextEingabe::OnHilfe));
    // F1 does what the help button does.
    controls::HelpKeyClicks(m_ui->id1038);
    connect(m_ui->id2, &QPushButton::clicked, this, &CTextEingabe::reject);
}

CTextEingabe::~CTextEingabe() = default;

void CTextEingabe::showEvent(QShowEvent* event) {
    if (!m_initialised) {
        m_initialised = true;
        setWindowTitle(Title);
        // Longer input cannot be typed, and a preset Text longer than 55 characters is cut when it
        // is put into the edit.
        m_ui->id1087->setMaxLength(55);
        m_ui->id1087->setText(Text);
        m_ui->id1087->setFocus();
    }
    QDialog::showEvent(event);
}

void CTextEingabe::accept() {
    Text = m_ui->id1087->text();
    // The dialog stays open, with the focus back in the edit; Text is left empty.
    if (Text.isEmpty()) {
        ui::MessageBoxId(this, 2001);
        m_ui->id1087->setFocus();
        return;
    }
    QDialog::accept();
}

void CTextEingabe::OnHilfe() {
    help::ShowChmHelp(QStringLiteral("Text_eingabe.htm"));
}
