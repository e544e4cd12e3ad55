/*
 * Runs the entry form of one authority address. The first show copies Werte into the edits through
 * kFields. Speichern saves the edits back through the same table and ends with OK only when
 * SaveFields returns true. The table's order decides which empty required field is reported first.
 */
#include "records/CAdr_Behoerde_neu.h"

#include "controls/ErrorReport.h"
#include "controls/HelpKey.h"
#include "platform/help/Help.h"
#include "records/EntryForm.h"
#include "store/CBehoerdeDaten.h"

#include "ui_CAdr_Behoerde_neu.h"

#include <span>
#include <vector>

namespace {

using Field = records::FormField<CAdr_Behoerde_neu, Ui::CAdr_Behoerde_neu, CBehoerdeDaten>;
using F = CAdr_Behoerde_neu;
using U = Ui::CAdr_Behoerde_neu;
using R = CBehoerdeDaten;
// The edits in the order "Speichern" reads them; Abteilung may stay empty.
const Field kFields[] = {
    {&U::id1002, &R::m_name, 254, true},    {&U::id1003, &R::m_abteilung, 254, false},
    {&U::id1004, &R::m_strasse, 254, true}, {&U::id1005, &R::m_plz, 254, true},
    {&U::id1006, &R::m_ort, 254, true},
};

} // namespace

CAdr_Behoerde_neu::CAdr_Behoerde_neu(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CAdr_Behoerde_neu>()) {
    m_ui->setupUi(this);
    connect(m_ui->id1, &QPushButton::clicked, this, controls::Guarded(this, &CAdr_Behoerde_neu::OnSpeichern));
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->id1038, &QPushButton::clicked, this, controls::Guarded(this, &CAdr_Behoerde_neu::OnHilfe));
    // F1 does what the help button does.
    controls::HelpKeyClicks(m_ui->id1038);
}

CAdr_Behoerde_neu::~CAdr_Behoerde_neu() = default;

void CAdr_Behoerde_neu::showEvent(QShowEvent* event) {
    // Only the first show fills the edits, so a dialog hidden and shown again keeps what was
    // typed. Werte and Position must be set before exec().
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CAdr_Behoerde_neu::OnInitDialog() {
    records::ShowFields<F, U, R>(*this, *m_ui, kFields);
    // The Name edit gets the focus because it is the first field of kFields.
    m_ui->id1002->setFocus();
}

void CAdr_Behoerde_neu::OnSpeichern() {
    if (records::SaveFields<F, U, R>(*this, *m_ui, kFields))
        accept();
}

void CAdr_Behoerde_neu::OnHilfe() {
    help::ShowChmHelp(QStringLiteral("DB_Behörde_neu.htm"));
}
