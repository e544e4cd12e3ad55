/*
 * Builds the removal sheet from three pages and decides when it may store and close. The
 * constructor hands the pages, their help topics and a second page order to the base sheet;
 * OnInitDialog fills every page from its row and opens the first tab. canClose and confirmStore
 * override the base sheet's checks before closing and before storing. The buyer data checked on
 * closing is read from the removal page's Werte, not from its controls.
 */
#include "records/CSheet_austrag.h"

#include "controls/SheetToolbars.h"
#include "platform/ui/Ui.h"
#include "printing/PreviewKind.h"
#include "records/RemovalDate.h"
#include "ui_CSheet_austrag.h"

CSheet_austrag::CSheet_austrag(QWidget* parent)
    : CRecordSheet(1, 142, parent), m_ui(std::make_unique<Ui::CSheet_austrag>()), m_austragung(this), m_waffe(this),
      m_vorbesitzer(this) {
    m_ui->setupUi(this);
    setUp(m_ui->id1064, m_ui->sheetIcon, controls::toolbars::Sheet_austrag,
          {{1009, 2, &m_austragung, QStringLiteral("Austragung_Austragung.htm")},
           {1001, 0, &m_waffe, QStringLiteral("Austragung_Waffe.htm")},
           {1008, 5, &m_vorbesitzer, QStringLiteral("Austragung_Vorbesitzer.htm")}},
          {&m_waffe, &m_vorbesitzer, &m_austragung}, QStringLiteral("Austragung.htm"));
}

CSheet_austrag::~CSheet_austrag() {
    releasePages();
}

void CSheet_austrag::OnInitDialog() {
    CRecordSheet::OnInitDialog();
    m_waffe.LoadRecord();
    m_vorbesitzer.LoadRecord();
    m_austragung.LoadRecord();
    // All three pages have read their rows before the first tab is selected and shown.
    selectTab(0);
    ShowPage(true);
}

bool CSheet_austrag::canClose() {
    const Kaeufer& a = m_austragung.Werte;
    const bool wohnort = !a.Ort.isEmpty();
    // The buyer block is consistent when each of Name, Vorname, Strasse and PLZ is empty exactly
    // when Ort is empty: Ort "Bonn" with an empty PLZ fails, and so does an empty Ort with a Name
    // given.
    bool consistent = true;
    for (const QString* value : {&a.Name, &a.Vorname, &a.Strasse, &a.PLZ})
        consistent = consistent && value->isEmpty() != wohnort;
    if (!consistent) {
        ui::MessageBoxId(this, 2005);
        return false;
    }
    // Only a consistent block reaches the question about typed but unstored input.
    return confirmDiscard();
}

bool CSheet_austrag::confirmStore() {
    const QString ausgang = m_austragung.newAusgangsdatum();
    // With no new removal date there is nothing to compare, and storing goes ahead without a
    // question; otherwise the date is checked against the weapon's intake date.
    if (ausgang.isEmpty() || records::ConfirmRemovalDate(this, ausgang, {m_waffe.Eingangsdatum}))
        return true;
    // Nein: nothing is stored, the date stands in front to be corrected.
    showPageOf(&m_austragung);
    m_austragung.ausgangsdatumField()->setFocus();
    return false;
}

const records::LetterForm& CSheet_austrag::printForm() const {
    return records::FormOf(printing::RemovalReceipt);
}
