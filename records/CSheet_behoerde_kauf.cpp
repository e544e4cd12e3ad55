/*
 * Builds the purchase-letter sheet from the weapon, previous-owner and authority pages. The
 * constructor hands the pages, their help topics and the list of pages to the base sheet.
 * OnInitDialog then loads each page's row and shows the first tab.
 */
#include "records/CSheet_behoerde_kauf.h"

#include "controls/SheetToolbars.h"
#include "printing/PreviewKind.h"
#include "ui_CSheet_behoerde_kauf.h"

CSheet_behoerde_kauf::CSheet_behoerde_kauf(QWidget* parent)
    : CRecordSheet(2, 141, parent), m_ui(std::make_unique<Ui::CSheet_behoerde_kauf>()), m_waffe(this),
      m_vorbesitzer(this), m_behoerde(this) {
    m_ui->setupUi(this);
    setUp(m_ui->id1064, m_ui->sheetIcon, controls::toolbars::Sheet_behoerde_kauf,
          {{1001, 0, &m_waffe, QStringLiteral("Behörde_Waffe.htm")},
           {1008, 5, &m_vorbesitzer, QStringLiteral("Behörde_Vorbesitzer.htm")},
           {1012, 4, &m_behoerde, QStringLiteral("Behörde_Adresse.htm")}},
          {&m_waffe, &m_vorbesitzer, &m_behoerde}, QStringLiteral("Behörde.htm"));
}

CSheet_behoerde_kauf::~CSheet_behoerde_kauf() {
    releasePages();
}

void CSheet_behoerde_kauf::OnInitDialog() {
    CRecordSheet::OnInitDialog();
    m_waffe.LoadRecord();
    m_vorbesitzer.LoadRecord();
    m_behoerde.LoadRecord();
    // All three pages have read their rows before this point, so the store below starts from the
    // values of the stored row.
    selectTab(0);
    // Stores all pages at once: the entry gets the default authority address when it had none.
    ShowPage(false);
}

const records::LetterForm& CSheet_behoerde_kauf::printForm() const {
    return records::FormOf(printing::PurchaseLetter);
}
