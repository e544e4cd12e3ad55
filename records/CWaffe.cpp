/*
 * Shows and stores the weapon block of an entry. The constructor binds each field member to its
 * control. OnInitDialog fills the kind, calibre and maker combos from their pick-list files and
 * sets the length limits. LoadRecord and SaveRecord move the row at Position to and from the
 * members. Each of the three list buttons opens the pick-list editor on its file and puts the
 * chosen entry into its combo.
 */
#include "records/CWaffe.h"

#include "base/Globals.h"
#include "controls/ErrorReport.h"
#include "records/CTextEditList.h"
#include "resources/StringTable.h"
#include "ui_CWaffe.h"

namespace {
constexpr int kLimit = 254;
constexpr int kDateLimit = 20;
const QString kArten = QStringLiteral("Waffenart.ini");
const QString kKaliber = QStringLiteral("Waffenkaliber.ini");
const QString kHersteller = QStringLiteral("Waffenhersteller.ini");
} // namespace

CWaffe::CWaffe(QWidget* parent) : CRecordPage(parent), m_ui(std::make_unique<Ui::CWaffe>()) {
    m_ui->setupUi(this);
    using F = CWaffenDaten;
    auto& u = *m_ui;
    bind({{F::Eingangsdatum, &Eingangsdatum, u.id1003},
          {F::Waffenart, &Waffenart, u.id1050},
          {F::Waffenkaliber, &Waffenkaliber, u.id1052},
          {F::Waffenhersteller, &Waffenhersteller, u.id1051},
          {F::Modellbezeichnung, &Modellbezeichnung, u.id1039},
          {F::Waffennummer, &Waffennummer, u.id1000},
          {F::WaffeBemerkung, &Bemerkung, u.id1033},
          {F::WaffeBemerkungIntern, &BemerkungIntern, u.id1042}});
    connect(m_ui->id1031, &QPushButton::clicked, this, controls::Guarded(this, &CWaffe::OnEingangsdatum));
    connect(m_ui->id1038, &QPushButton::clicked, this, controls::Guarded(this, &CWaffe::OnWaffenartListe));
    connect(m_ui->id1040, &QPushButton::clicked, this, controls::Guarded(this, &CWaffe::OnWaffenkaliberListe));
    connect(m_ui->id1041, &QPushButton::clicked, this, controls::Guarded(this, &CWaffe::OnWaffenherstellerListe));
}

CWaffe::~CWaffe() = default;

void CWaffe::OnInitDialog() {
    records::LoadPickList(m_ui->id1050, kArten);
    records::LoadPickList(m_ui->id1052, kKaliber);
    records::LoadPickList(m_ui->id1051, kHersteller);
    // The date field takes at most 20 characters; the three combos, the model, the serial number
    // and both remarks take 254.
    m_ui->id1003->setMaxLength(kDateLimit);
    // Today is preset for a new entry only (the entry sheet); a stored entry shows its own date, even an
    // empty one.
    if (Mode == 0)
        m_ui->id1003->setText(records::TodayUtcText());
    for (QComboBox* combo : {m_ui->id1050, m_ui->id1051, m_ui->id1052})
        limitCombo(combo, kLimit);
    m_ui->id1039->setMaxLength(kLimit);
    limitPlainText(m_ui->id1033, kLimit);
    limitPlainText(m_ui->id1042, kLimit);
    m_ui->id1000->setMaxLength(kLimit);
    // With Mode above 0, the date, kind, maker, calibre, model and serial number are disabled and
    // all four buttons are hidden, so only the two remarks stay editable.
    if (Mode > 0) {
        for (QWidget* field : std::initializer_list<QWidget*>{m_ui->id1003, m_ui->id1050, m_ui->id1051, m_ui->id1052,
                                                              m_ui->id1039, m_ui->id1000})
            field->setEnabled(false);
        for (QWidget* button : {m_ui->id1031, m_ui->id1038, m_ui->id1040, m_ui->id1041})
            button->hide();
    }
}

void CWaffe::LoadRecord() {
    // A new entry, at Position -1, has no row to show.
    if (Position == -1)
        return;
    showRow(readRow());
}

void CWaffe::SaveRecord() {
    if (!hasWindow())
        return;
    takeControls();
    // Only an entry with a row is written; at Position -1 the values stay in the members.
    if (Position != -1)
        writeMembers(0);
}

void CWaffe::OnEingangsdatum() {
    pickDate(m_ui->id1003);
}

void CWaffe::OnWaffenartListe() {
    editList(m_ui->id1050, 1002, kArten);
}

void CWaffe::OnWaffenkaliberListe() {
    editList(m_ui->id1052, 1006, kKaliber);
}

void CWaffe::OnWaffenherstellerListe() {
    editList(m_ui->id1051, 1007, kHersteller);
}

void CWaffe::editList(QComboBox* combo, int titleId, const QString& fileName) {
    CTextEditList editor(this);
    editor.Title = resources::LoadString(titleId);
    editor.FileName = fileName;
    const QString before = combo->currentText();
    const int result = editor.exec();
    // The combo is refilled from the file before the search, because the editor may have changed
    // the file's entries.
    records::LoadPickList(combo, fileName);
    // Escape leaves the page's value as it was; a chosen entry replaces it.
    const QString wanted = result == QDialog::Accepted ? editor.ChosenText : before;
    // The match is by prefix: a wanted "Pistole" selects the first entry that starts with it, such
    // as "Pistole 9mm" if that one comes first.
    const int found = wanted.isEmpty() ? -1 : combo->findText(wanted, Qt::MatchStartsWith);
    // After OK with no match, the combo stays as refilled; after Escape the old text is put back
    // even when the list no longer holds it.
    if (found >= 0)
        combo->setCurrentIndex(found);
    else if (result != QDialog::Accepted)
        setControlText(combo, before);
}
