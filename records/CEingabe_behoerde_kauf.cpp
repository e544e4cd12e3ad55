/*
 * Builds the purchase-letter address page for field Temp2 and letter settings row 2, attaching the
 * form's edit and button once setupUi has created them.
 */
#include "records/CEingabe_behoerde_kauf.h"

#include "ui_CEingabe_behoerde_kauf.h"

CEingabe_behoerde_kauf::CEingabe_behoerde_kauf(QWidget* parent)
    : CEingabe_behoerde(CWaffenDaten::Temp2, 2, parent), m_ui(std::make_unique<Ui::CEingabe_behoerde_kauf>()) {
    m_ui->setupUi(this);
    attach(m_ui->id1022, m_ui->id1095);
}

CEingabe_behoerde_kauf::~CEingabe_behoerde_kauf() = default;
