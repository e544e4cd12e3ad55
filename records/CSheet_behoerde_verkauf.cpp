/*
 * Builds the sale-letter sheet from four pages: removal, weapon, previous owner and authority. The
 * tab list puts the removal page first, while a second list hands the base sheet the weapon,
 * previous-owner, removal and authority pages in that order. OnInitDialog loads every page from
 * its row before a tab is shown.
 */
#include "records/CSheet_behoerde_verkauf.h"

#include "controls/SheetToolbars.h"
#include "printing/PreviewKind.h"
#include "ui_CSheet_behoerde_verkauf.h"

CSheet_behoerde_verkauf::CSheet_behoerde_verkauf(QWidget* parent)
    : CRecordSheet(2, 142, parent), m_ui(std::make_unique<Ui::CSheet_behoerde_verkauf>()), m_austragung(this),
      m_waffe(this), m_vorbesitzer(this), m_behoerde(this) {
    m_ui->setupUi(this);
    setUp(m_ui->id1064, m_ui->sheetIcon, controls::toolbars::Sheet_behoerde_verkauf,
          {{1009, 2, &m_austragung, QStringLiteral("Behörde_Austragung.htm")},
           {1001, 0, &m_waffe, QStringLiteral("Behörde_Waffe.htm")},
           {1008, 5, &m_vorbesitzer, QStringLiteral("Behörde_Vorbesitzer.htm")},
           {1012, 6, &m_behoerde, QStringLiteral("Behörde_Adresse.htm")}},
          {&m_waffe, &m_vorbesitzer, &m_austragung, &m_behoerde}, QStringLiteral("Behörde.htm"));
}

CSheet_behoerde_verkauf::~CSheet_behoerde_verkauf() {
    releasePages();
}

void CSheet_behoerde_verkauf::OnInitDialog() {
    CRecordSheet::OnInitDialog();
    m_waffe.LoadRecord();
    m_vorbesitzer.LoadRecord();
    m_austragung.LoadRecord();
    m_behoerde.LoadRecord();
    // Index 1 is the weapon page, the second entry of the tab list in the constructor.
    selectTab(1);
    ShowPage(true);
}

const records::LetterForm& CSheet_behoerde_verkauf::printForm() const {
    return records::FormOf(printing::SaleLetter);
}
