/*
 * Builds the sale-letter address page for field Temp1 and letter settings row 3, attaching the
 * form's edit and button once setupUi has created them.
 */
#include "records/CEingabe_behoerde_verkauf.h"

#include "ui_CEingabe_behoerde_verkauf.h"

CEingabe_behoerde_verkauf::CEingabe_behoerde_verkauf(QWidget* parent)
    : CEingabe_behoerde(CWaffenDaten::Temp1, 3, parent), m_ui(std::make_unique<Ui::CEingabe_behoerde_verkauf>()) {
    m_ui->setupUi(this);
    attach(m_ui->id1022, m_ui->id1095);
}

CEingabe_behoerde_verkauf::~CEingabe_behoerde_verkauf() = default;
