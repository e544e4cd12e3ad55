/*
 * Edits one pick-list file and returns the entry the user picked. OnInitDialog reads the file
 * once, on the first show. From then on the list widget is the working copy: every add, change or
 * delete is followed by Save, which writes the count and the keys 1 to N from the widget's rows.
 * resort puts the rows back into pick-list order after an add or a change, so the keys are written
 * in that order.
 */
#include "records/CTextEditList.h"

#include "base/Globals.h"
#include "base/Settings.h"
#include "controls/ErrorReport.h"
#include "controls/HelpKey.h"
#include "controls/PickListCombo.h"
#include "platform/help/Help.h"
#include "platform/profile/Profile.h"
#include "platform/ui/Ui.h"
#include "records/CTextEingabe.h"
#include "resources/StringTable.h"
#include "ui_CTextEditList.h"

namespace {
const QString kSection = QStringLiteral("Eintrag");
const QString kAnzahl = QStringLiteral("Anzahl");
} // namespace

CTextEditList::CTextEditList(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CTextEditList>()) {
    m_ui->setupUi(this);
    // Every action runs through controls::Guarded. A double-click on an entry does the same as the
    // OK button.
    connect(m_ui->id1085, &QPushButton::clicked, this, controls::Guarded(this, &CTextEditList::OnNeu));
    connect(m_ui->id1086, &QPushButton::clicked, this, controls::Guarded(this, &CTextEditList::OnAendern));
    connect(m_ui->id1121, &QPushButton::clicked, this, controls::Guarded(this, &CTextEditList::OnLoeschen));
    connect(m_ui->id1, &QPushButton::clicked, this, controls::Guarded(this, &CTextEditList::OnOK));
    connect(m_ui->id1084, &QListWidget::itemDoubleClicked, this, controls::Guarded(this, &CTextEditList::OnOK));
    connect(m_ui->id1038, &QPushButton::clicked, this, controls::Guarded(this, &CTextEditList::OnHilfe));
    // F1 does what the help button does.
    controls::HelpKeyClicks(m_ui->id1038);
    connect(m_ui->id2, &QPushButton::clicked, this, &CTextEditList::reject);
}

CTextEditList::~CTextEditList() = default;

QString CTextEditList::path() const {
    return DataFolder + FileName;
}

void CTextEditList::showEvent(QShowEvent* event) {
    // The file is read on the first show only, by which time the caller has set Title and
    // FileName; a later show keeps the list as edited.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CTextEditList::OnInitDialog() {
    setWindowTitle(Title);
    // Without an Anzahl key the count comes from the default text "0".
    const int count = NumberValue(ReadSettingString(kSection, kAnzahl, QStringLiteral("0"), path()));
    // The entries that are there, from one reading of the file: the count is only a bound.
    QStringList items;
    for (const QString& item : profile::GetPrivateProfileList(kSection, count, path()))
        items << item.left(511);
    // The widget's own sorting stays off; the order is the one SortPickList gives, here and in
    // resort.
    m_ui->id1084->setSortingEnabled(false);
    SortPickList(items);
    m_ui->id1084->addItems(items);
}

void CTextEditList::resort(const QString& current) {
    QListWidget* list = m_ui->id1084;
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    SortPickList(items);
    list->clear();
    list->addItems(items);
    list->setFocus();
    const int row = int(items.indexOf(current));
    // When `current` is not among the rows, no row is made current here.
    if (row >= 0)
        list->setCurrentRow(row);
}

void CTextEditList::Save() {
    QListWidget* list = m_ui->id1084;
    const int count = list->count();
    // After the last entry is deleted the widget is empty but the file still holds that entry, so
    // it shows again the next time the editor opens.
    if (count < 1) {
        ui::MessageBoxId(this, 1005);
        return;
    }
    WriteSettingString(kSection, kAnzahl, QString::number(count), path());
    // Keys above the new count stay in the file: shrinking from 5 rows to 4 writes Anzahl 4 and
    // keys 1 to 4, and key 5 is left as it was.
    for (int i = 0; i < count; ++i)
        WriteSettingString(kSection, QString::number(i + 1), list->item(i)->text(), path());
}

int CTextEditList::selectedIndex() {
    QListWidget* list = m_ui->id1084;
    // A current row counts only while it is also selected; without one, ChosenText is cleared as
    // well.
    if (list->currentItem() && list->currentItem()->isSelected())
        return list->currentRow();
    ChosenText.clear();
    ui::MessageBoxId(this, 2002);
    return -1;
}

void CTextEditList::OnNeu() {
    CTextEingabe input(this);
    input.Title = resources::LoadString(1003);
    if (input.exec() != QDialog::Accepted)
        return;
    // The new text is appended at the end; resort then moves it to its place and selects it before
    // the file is written.
    m_ui->id1084->addItem(input.Text);
    resort(input.Text);
    Save();
}

void CTextEditList::OnAendern() {
    QListWidget* list = m_ui->id1084;
    const int index = selectedIndex();
    if (index < 0)
        return;
    CTextEingabe input(this);
    input.Title = resources::LoadString(1004);
    input.Text = list->item(index)->text();
    if (input.exec() != QDialog::Accepted)
        return;
    // The changed entry moves to its place in the order.
    list->item(index)->setText(input.Text);
    resort(input.Text);
    Save();
}

void CTextEditList::OnLoeschen() {
    QListWidget* list = m_ui->id1084;
    const int index = selectedIndex();
    if (index < 0)
        return;
    // takeItem gives up the row it removes, so the row is deleted here.
    delete list->takeItem(index);
    list->setFocus();
    Save();
}

void CTextEditList::OnOK() {
    Save();
    QListWidget* list = m_ui->id1084;
    // Without a selected row, OK still saves and closes, and ChosenText stays empty.
    ChosenText = list->currentItem() && list->currentItem()->isSelected() ? list->currentItem()->text() : QString();
    QDialog::accept();
}

void CTextEditList::OnHilfe() {
    help::ShowChmHelp(QStringLiteral("Liste_bearbeiten.htm"));
}
