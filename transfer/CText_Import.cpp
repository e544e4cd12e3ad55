/*
 * Lets the user set how a text file is split before import. It previews the file's head in a
 * fixed-width font, guesses the column separator, presets row separator 0 and turns the header
 * line on. It keeps ColumnSeparator, RowSeparator, Header and Quotes in step with the controls.
 * The two separator lists may never hold the same entry: a clash is refused with a message, and
 * the list goes back to its last accepted value. OK turns the length text into MaxFieldLength, and
 * options() packs the members for the reader.
 */
#include "transfer/CText_Import.h"

#include "controls/ErrorReport.h"
#include "controls/HelpKey.h"
#include "platform/help/Help.h"
#include "platform/ui/Ui.h"
#include "transfer/SeparatorList.h"

#include "ui_CText_Import.h"

#include <QSignalBlocker>

CText_Import::CText_Import(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CText_Import>()) {
    m_ui->setupUi(this);
    // The typewriter hint lets Qt fall back to any fixed-width font, so the preview's columns line
    // up.
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    m_ui->id1024->setFont(fixed);
    connect(m_ui->id1182, &QComboBox::currentIndexChanged, this,
            controls::Guarded(this, &CText_Import::OnColumnSeparatorChanged));
    connect(m_ui->id1183, &QComboBox::currentIndexChanged, this,
            controls::Guarded(this, &CText_Import::OnRowSeparatorChanged));
    connect(m_ui->id1192, &QCheckBox::clicked, this, controls::Guarded(this, &CText_Import::OnHeaderClicked));
    connect(m_ui->id1026, &QCheckBox::clicked, this, controls::Guarded(this, &CText_Import::OnQuotesClicked));
    connect(m_ui->id1, &QPushButton::clicked, this, controls::Guarded(this, &CText_Import::OnOK));
    connect(m_ui->id2, &QPushButton::clicked, this, &CText_Import::reject);
    connect(m_ui->id1038, &QPushButton::clicked, this, controls::Guarded(this, &CText_Import::OnHilfe));
    // F1 does what the help button does.
    controls::HelpKeyClicks(m_ui->id1038);
}

CText_Import::~CText_Import() = default;

void CText_Import::showEvent(QShowEvent* event) {
    if (!m_initialised) {
        m_initialised = true;
        // Runs once, on the first show, because the caller sets Path, Quotes and LengthText after
        // construction.
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

transfer::TextImportOptions CText_Import::options() const {
    transfer::TextImportOptions options;
    options.columnSeparator = ColumnSeparator;
    options.rowSeparator = RowSeparator;
    options.header = Header != 0;
    options.quotes = Quotes != 0;
    options.maxFieldLength = MaxFieldLength;
    return options;
}

void CText_Import::OnInitDialog() {
    // These presets stay in the members when the file cannot be read: column separator 1, row
    // separator 0.
    ColumnSeparator = 1;
    RowSeparator = 0;
    {
        // Signals are blocked so that filling and clearing the lists does not run the clash check.
        const QSignalBlocker blockColumn(m_ui->id1182);
        const QSignalBlocker blockRow(m_ui->id1183);
        for (int i = 0; i < transfer::SeparatorCount; ++i) {
            m_ui->id1182->addItem(transfer::SeparatorText(i));
            m_ui->id1183->addItem(transfer::SeparatorText(i));
        }
        // Nothing is selected until the file has been looked at.
        m_ui->id1182->setCurrentIndex(-1);
        m_ui->id1183->setCurrentIndex(-1);
    }
    m_ui->id1178->setText(LengthText);
    // Quotes keeps the caller's value, while Header starts off.
    m_ui->id1026->setChecked(Quotes != 0);
    Header = 0;
    m_ui->id1192->setChecked(false);

    const QByteArray head = transfer::ReadFileHead(Path);
    // An empty head leaves both lists blank and Header off, with 1 and 0 still in the members.
    if (head.isEmpty())
        return;
    m_ui->id1024->setPlainText(transfer::PreviewText(head));
    RowSeparator = 0;
    ColumnSeparator = transfer::GuessColumnSeparator(head, RowSeparator);
    {
        const QSignalBlocker blockColumn(m_ui->id1182);
        const QSignalBlocker blockRow(m_ui->id1183);
        m_ui->id1182->setCurrentIndex(ColumnSeparator);
        m_ui->id1183->setCurrentIndex(RowSeparator);
    }
    // A readable file is taken to start with a header line.
    m_ui->id1192->setChecked(true);
    Header = 1;
}

bool CText_Import::separatorsDiffer(int column, int row) {
    // Equal indexes show message 1131 and return false.
    if (column != row)
        return true;
    ui::MessageBoxId(this, 1131, ui::MB_OK | ui::MB_ICONWARNING);
    return false;
}

void CText_Import::OnColumnSeparatorChanged(int index) {
    // Index -1 comes from clearing the selection and is ignored.
    if (index < 0)
        return;
    // A list that shows nothing (a file without bytes) still stands for its preset.
    const int row = m_ui->id1183->currentIndex() >= 0 ? m_ui->id1183->currentIndex() : RowSeparator;
    if (!separatorsDiffer(index, row)) {
        const QSignalBlocker block(m_ui->id1182);
        // The list goes back to the last accepted value. Signals are blocked so that setting it
        // does not call this handler again.
        m_ui->id1182->setCurrentIndex(ColumnSeparator);
        return;
    }
    ColumnSeparator = index;
}

void CText_Import::OnRowSeparatorChanged(int index) {
    if (index < 0)
        return;
    // The same rule as for the column list, seen from the row side.
    const int column = m_ui->id1182->currentIndex() >= 0 ? m_ui->id1182->currentIndex() : ColumnSeparator;
    if (!separatorsDiffer(column, index)) {
        const QSignalBlocker block(m_ui->id1183);
        // The row list goes back to its last accepted value, again without calling the handler.
        m_ui->id1183->setCurrentIndex(RowSeparator);
        return;
    }
    RowSeparator = index;
}

void CText_Import::OnHeaderClicked() {
    Header = m_ui->id1192->isChecked() ? 1 : 0;
}

void CText_Import::OnQuotesClicked() {
    Quotes = m_ui->id1026->isChecked() ? 1 : 0;
}

void CText_Import::OnOK() {
    LengthText = m_ui->id1178->text();
    // LengthText keeps the text as typed, and MaxFieldLength holds its parsed value for options().
    MaxFieldLength = transfer::ParseMaxFieldLength(LengthText);
    accept();
}

void CText_Import::OnHilfe() {
    help::ShowChmHelp(QStringLiteral("Text_Import.htm"));
}
