/*
 * When first shown, fills a list with the table names of the caller's database and selects the
 * first one. Choosing, by the button or a double click, stores the selected name in TableName and
 * accepts. Cancel rejects and leaves TableName as OnInitDialog cleared it.
 */
#include "transfer/CTabelleSelect.h"

#include "controls/ErrorReport.h"
#include "controls/HelpKey.h"
#include "platform/help/Help.h"
#include "transfer/DatabaseSourceReader.h"

#include "ui_CTabelleSelect.h"

CTabelleSelect::CTabelleSelect(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CTabelleSelect>()) {
    m_ui->setupUi(this);
    connect(m_ui->id100, &QPushButton::clicked, this, controls::Guarded(this, &CTabelleSelect::OnAuswaehlen));
    connect(m_ui->id1084, &QListWidget::itemDoubleClicked, this,
            controls::Guarded(this, &CTabelleSelect::OnAuswaehlen));
    connect(m_ui->id1038, &QPushButton::clicked, this, controls::Guarded(this, &CTabelleSelect::OnHilfe));
    // F1 does what the help button does.
    controls::HelpKeyClicks(m_ui->id1038);
    connect(m_ui->id2, &QPushButton::clicked, this, &CTabelleSelect::reject);
}

CTabelleSelect::~CTabelleSelect() = default;

void CTabelleSelect::showEvent(QShowEvent* event) {
    // Initialisation waits for the first show because the caller sets Database after construction;
    // later shows do not refill the list.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CTabelleSelect::OnInitDialog() {
    TableName.clear();
    // Without a database the list stays empty, and choosing gives an empty TableName.
    if (Database)
        m_ui->id1084->addItems(transfer::ChooserTableNames(*Database));
    if (m_ui->id1084->count() > 0)
        m_ui->id1084->setCurrentRow(0);
    m_ui->id1084->setFocus();
}

void CTabelleSelect::OnAuswaehlen() {
    const QList<QListWidgetItem*> selected = m_ui->id1084->selectedItems();
    // Only the first selected item counts.
    TableName = selected.isEmpty() ? QString() : selected.first()->text();
    accept();
}

void CTabelleSelect::OnHilfe() {
    help::ShowChmHelp(QStringLiteral("Tabelle_auswahl.htm"));
}
