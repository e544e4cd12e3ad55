/*
 * Runs the search dialog for table Waffen. On its first show it fills the field lists and the
 * first text box's pick list. Changing a field combo refills the text box beside it. On OK,
 * OnSuchen checks the three pairs and the option boxes and copies them into the public members, or
 * names the problem and keeps the dialog open. Cancel and Escape both end in OnAbbrechen, which
 * clears the search texts before closing.
 */
#include "shell/CSuche.h"

#include "base/Settings.h"
#include "controls/ErrorReport.h"
#include "controls/HelpKey.h"
#include "controls/PickListCombo.h"
#include "platform/help/Help.h"
#include "platform/ui/Ui.h"

#include "ui_CSuche.h"

#include <QLineEdit>
#include <QShowEvent>

namespace {

// Field names of table Waffen in the order of field 1's list.
const QStringList kFields = {"Eingangsdatum",           "Waffenart",
                             "Waffenkaliber",           "Waffenhersteller",
                             "Modellbezeichnung",       "Waffennummer",
                             "Waffe Bemerkung",         "Waffe Bemerkung intern",
                             "Vorbesitzer Name",        "Vorbesitzer Vorname",
                             "Vorbesitzer Strasse",     "Vorbesitzer PLZ",
                             "Vorbesitzer ORT",         "Vorbesitzer WBK",
                             "Vorbesitzer Lfd Nummer",  "Vorbesitzer ausstellende Behörde",
                             "Vorbesitzer Bemerkung",   "Ausgangsdatum",
                             "Austragung Name",         "Austragung Vorname",
                             "Austragung Geburtsdatum", "Austragung Strasse",
                             "Austragung PLZ",          "Austragung Ort",
                             "Austragung WBK",          "Austragung Gültigkeit EWB",
                             "Austragung Lfd Nummer",   "Austragung ausstellende Behörde",
                             "Austragung Bemerkung"};

} // namespace

CSuche::CSuche(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CSuche>()) {
    m_ui->setupUi(this);
    // The widget ids follow the resource numbering: id1035, id1039 and id1043 are the field
    // combos, and id1071, id1072 and id1073 are the text combos of pairs 1 to 3.
    connect(m_ui->id1, &QPushButton::clicked, this, controls::Guarded(this, &CSuche::OnSuchen));
    connect(m_ui->id2, &QPushButton::clicked, this, controls::Guarded(this, &CSuche::OnAbbrechen));
    connect(m_ui->id3, &QPushButton::clicked, this, controls::Guarded(this, &CSuche::OnHilfe));
    connect(m_ui->id1028, &QCheckBox::clicked, this, controls::Guarded(this, &CSuche::OnGanzesFeld));
    connect(m_ui->id1029, &QCheckBox::clicked, this, controls::Guarded(this, &CSuche::OnVomAnfang));
    connect(m_ui->id1035, &QComboBox::activated, this, controls::Guarded(this, &CSuche::OnSelchangeFeld1));
    connect(m_ui->id1039, &QComboBox::activated, this, controls::Guarded(this, &CSuche::OnSelchangeFeld2));
    connect(m_ui->id1043, &QComboBox::activated, this, controls::Guarded(this, &CSuche::OnSelchangeFeld3));
    // F1 opens the help page, as in the dialogs with a toolbar.
    controls::HelpKeyClicks(m_ui->id3);
}

CSuche::~CSuche() = default;

// Any combo other than 1035 gets the reordered list. QList::move(21, 23) takes "Austragung
// Strasse" out from before PLZ and Ort and puts it after both. The prepended empty item then makes
// 30 entries, with "Strasse" at index 24.
QStringList CSuche::FieldList(int combo) {
    if (combo == 1035)
        return kFields;
    QStringList list = kFields;
    list.move(list.indexOf(QStringLiteral("Austragung Strasse")), list.indexOf(QStringLiteral("Austragung Ort")));
    list.prepend(QString());
    return list;
}

QString CSuche::PickListFile(const QString& field) {
    // QLatin1String compares case-sensitively, so "waffenart" gets no pick list.
    for (const char* pick : {"Waffenart", "Waffenkaliber", "Waffenhersteller"})
        if (field == QLatin1String(pick))
            return field + QStringLiteral(".ini");
    return {};
}

void CSuche::showEvent(QShowEvent* event) {
    // Filling once, on the first show, keeps a dialog that is hidden and shown again from getting
    // every field name a second time.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CSuche::OnInitDialog() {
    const QString stored = ReadSetting(keys::SucheFeldstr1);
    // NoInsert stops Enter from adding the typed text to the pick list.
    for (QComboBox* text : {m_ui->id1071, m_ui->id1072, m_ui->id1073}) {
        text->lineEdit()->setMaxLength(TextLimit);
        text->setInsertPolicy(QComboBox::NoInsert);
    }
    m_ui->id1035->addItems(FieldList(1035));
    // With no stored name, or a name that is not in the list, the index stays -1 and pair 1 starts
    // with no field.
    int preset = -1;
    for (int i = 0; i < m_ui->id1035->count(); ++i) {
        if (m_ui->id1035->itemText(i).compare(stored, Qt::CaseInsensitive) == 0) {
            preset = i;
            break;
        }
    }
    m_ui->id1035->setCurrentIndex(preset);
    fillTextCombo(m_ui->id1035, m_ui->id1071);
    m_ui->id1039->addItems(FieldList(1039));
    m_ui->id1043->addItems(FieldList(1043));
    m_ui->id1039->setCurrentIndex(-1);
    m_ui->id1043->setCurrentIndex(-1);
    m_ui->id1071->setFocus();
}

void CSuche::fillTextCombo(QComboBox* field, QComboBox* text) {
    text->clear();
    // A combo with no selection passes an empty name, which has no pick-list file, so the text box
    // is just cleared.
    const QString file = PickListFile(field->currentIndex() < 0 ? QString() : field->currentText());
    if (file.isEmpty())
        return;
    LoadListIntoCombo(text, file);
    // The text boxes list their entries sorted.
    text->model()->sort(0);
    // With no selection and no edit text, the box starts blank instead of showing the first sorted
    // entry.
    text->setCurrentIndex(-1);
    text->clearEditText();
}

void CSuche::OnSelchangeFeld1() {
    fillTextCombo(m_ui->id1035, m_ui->id1071);
}

void CSuche::OnSelchangeFeld2() {
    fillTextCombo(m_ui->id1039, m_ui->id1072);
}

void CSuche::OnSelchangeFeld3() {
    fillTextCombo(m_ui->id1043, m_ui->id1073);
}

void CSuche::OnGanzesFeld() {
    // Whole field and from the start exclude each other. setChecked emits no clicked signal, so
    // unchecking the other box does not re-enter its handler.
    GanzesFeld = m_ui->id1028->isChecked() ? 1 : 0;
    if (GanzesFeld)
        m_ui->id1029->setChecked(false);
}

void CSuche::OnVomAnfang() {
    VomAnfang = m_ui->id1029->isChecked() ? 1 : 0;
    if (VomAnfang)
        m_ui->id1028->setChecked(false);
}

void CSuche::refuse(int message, QWidget* focus) {
    // The dialog stays open and focus moves to the control to correct.
    ui::MessageBoxId(this, message);
    focus->setFocus();
}

void CSuche::OnSuchen() {
    // The empty first item of combos 1039 and 1043 also yields an empty name, so choosing it
    // counts as no field.
    const auto fieldText = [](QComboBox* combo) {
        return combo->currentIndex() < 0 ? QString() : combo->currentText();
    };
    feldstr1 = fieldText(m_ui->id1035);
    suchstr1.clear();
    suchstr2.clear();
    suchstr3.clear();
    // Only pair 1 must have a text; its field may be empty.
    if (m_ui->id1071->currentText().isEmpty())
        return refuse(2001, m_ui->id1071);
    suchstr1 = m_ui->id1071->currentText();
    suchstr2 = m_ui->id1072->currentText();
    if (!suchstr2.isEmpty()) {
        feldstr2 = fieldText(m_ui->id1039);
        if (feldstr2.isEmpty())
            return refuse(2000, m_ui->id1039);
    }
    suchstr3 = m_ui->id1073->currentText();
    if (!suchstr3.isEmpty()) {
        feldstr3 = fieldText(m_ui->id1043);
        if (feldstr3.isEmpty())
            return refuse(2000, m_ui->id1043);
    }
    GrossKlein = m_ui->id1030->isChecked() ? 1 : 0;
    GanzesFeld = m_ui->id1028->isChecked() ? 1 : 0;
    VomAnfang = m_ui->id1029->isChecked() ? 1 : 0;
    Oder = m_ui->id1031->isChecked() ? 1 : 0;
    // OR needs a second text to join with; pair 3 alone does not satisfy it.
    if (Oder && suchstr2.isEmpty())
        return refuse(2001, m_ui->id1072);
    // The settings are written only after every check has passed.
    WriteSetting(keys::SucheSuchstr1, suchstr1);
    WriteSetting(keys::SucheFeldstr1, feldstr1);
    accept();
}

void CSuche::OnAbbrechen() {
    suchstr1.clear();
    suchstr2.clear();
    suchstr3.clear();
    // This calls QDialog::reject directly, because the reject override calls back into this
    // method.
    QDialog::reject();
}

void CSuche::reject() {
    OnAbbrechen();
}

void CSuche::OnHilfe() {
    help::ShowChmHelp(QStringLiteral("Suche.htm"));
}
