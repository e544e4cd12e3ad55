/*
 * Asks for the agreement before the main window opens. exec runs OnInitDialog first, which ends
 * the dialog with Accepted before showing it when the setting records a lasting acceptance.
 * m_ended tells exec that it already ended.
 */
#include "shell/CAnmeldung.h"

#include "base/Settings.h"
#include "controls/ErrorReport.h"
#include "controls/HelpKey.h"
#include "platform/help/Help.h"
#include "shell/HelpOpener.h"
#include "shell/ProgramIcon.h"

#include "ui_CAnmeldung.h"

CAnmeldung::CAnmeldung(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CAnmeldung>()) {
    m_ui->setupUi(this);
    connect(m_ui->id1, &QPushButton::clicked, this, controls::Guarded(this, &CAnmeldung::OnJa));
    connect(m_ui->id2, &QPushButton::clicked, this, controls::Guarded(this, &CAnmeldung::OnNein));
    connect(m_ui->id1038, &QPushButton::clicked, this, controls::Guarded(this, &CAnmeldung::OnHilfe));
    connect(m_ui->id28808, &QPushButton::clicked, this, controls::Guarded(this, &CAnmeldung::OnBenutzervertrag));
    // F1 presses the help button.
    controls::HelpKeyClicks(m_ui->id1038);
}

CAnmeldung::~CAnmeldung() = default;

int CAnmeldung::exec() {
    // Reset so that a second exec does not see the end of an earlier one.
    m_ended = false;
    OnInitDialog();
    // QDialog::exec would still show a dialog that done already ended, so its result is returned
    // instead.
    if (m_ended)
        return result();
    return QDialog::exec();
}

void CAnmeldung::OnInitDialog() {
    setWindowIcon(ProgramIcon());
    m_ui->idMainIcon->setPixmap(ProgramPicture(32));
    m_ui->id159->setPixmap(ProgramPicture(64));
    if (NumberValue(ReadSetting(keys::AnfangShow)) > 0)
        OnJa();
}

void CAnmeldung::OnJa() {
    // Stores the lasting acceptance that OnInitDialog reads as a number above zero.
    if (m_ui->id555->isChecked())
        WriteSetting(keys::AnfangShow, QStringLiteral("1"));
    m_ended = true;
    done(Accepted);
}

void CAnmeldung::OnNein() {
    m_ended = true;
    done(Rejected);
    OpenAgreementHelp();
}

// Escape and closing the window also count as refusal and open the agreement help.
void CAnmeldung::reject() {
    OnNein();
}

void CAnmeldung::OnHilfe() {
    help::ShowChmHelp(QStringLiteral("Anmeldung.htm"));
}

void CAnmeldung::OnBenutzervertrag() {
    help::ShowChmHelp(QStringLiteral("Lizenzvertrag.htm"));
}
