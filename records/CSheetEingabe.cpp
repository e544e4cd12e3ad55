/*
 * The entry sheet for a new weapon, with a weapon page and a previous-owner page stored in that
 * order. Until its first "Speichern" the entry has Position -1: tab changes store nothing, and
 * "Speichern" adds a new row with AppendEntry and gives its position to the sheet and both pages.
 * After that, saves go through saveAllPages. Closing an unsaved entry asks question 532; a saved
 * entry must have its starred fields filled. A receipt can be previewed or printed only after the
 * first save.
 */
#include "records/CSheetEingabe.h"

#include "base/Globals.h"
#include "controls/SheetToolbars.h"
#include "platform/ui/Ui.h"
#include "printing/PreviewKind.h"
#include "ui_CSheetEingabe.h"

CSheetEingabe::CSheetEingabe(QWidget* parent)
    : CRecordSheet(0, 141, parent), m_ui(std::make_unique<Ui::CSheetEingabe>()), m_waffe(this), m_vorbesitzer(this) {
    m_ui->setupUi(this);
    setUp(m_ui->id1064, m_ui->sheetIcon, controls::toolbars::SheetEingabe,
          {{1001, 0, &m_waffe, QStringLiteral("Eingabe_Waffe.htm")},
           {1008, 5, &m_vorbesitzer, QStringLiteral("Eingabe_Vorbesitzer.htm")}},
          {&m_waffe, &m_vorbesitzer}, QStringLiteral("Eintragung.htm"));
}

// Must run before the page members are destroyed, as the base requires.
CSheetEingabe::~CSheetEingabe() {
    releasePages();
}

// The base creates the pages first. Then all three positions are set to -1 and the first tab is
// shown and loaded without storing.
void CSheetEingabe::OnInitDialog() {
    CRecordSheet::OnInitDialog();
    // Always a new entry.
    Position = -1;
    m_waffe.Position = -1;
    m_vorbesitzer.Position = -1;
    selectTab(0);
    ShowPage(true);
}

bool CSheetEingabe::storeBeforeTabChange() {
    // A new entry keeps what was typed in the pages until its first Speichern.
    return Position == -1 || saveAllPages();
}

// Checks ten starred fields across both pages; any empty one gives false.
bool CSheetEingabe::starredFilled() const {
    const CWaffe& w = m_waffe;
    const Vorbesitzer& v = m_vorbesitzer.Werte;
    for (const QString* value : {&w.Eingangsdatum, &w.Waffennummer, &w.Waffenart, &w.Waffenkaliber, &w.Waffenhersteller,
                                 &v.Name, &v.Vorname, &v.Strasse, &v.PLZ, &v.Ort}) {
        if (value->isEmpty())
            return false;
    }
    return true;
}

void CSheetEingabe::OnSpeichern() {
    // For an entry already saved, saveAllPages shows its own messages, so its result needs no
    // further handling here.
    if (Position != -1) {
        saveAllPages();
        return;
    }
    if (!saveAllPages()) // at -1 this only takes the controls into the members
        return;
    // Missing starred fields ask question 531, with No as the default button; No keeps the entry
    // unsaved.
    if (!starredFilled() &&
        ui::MessageBoxId(this, 531, ui::MB_YESNO | ui::MB_ICONINFORMATION | ui::MB_DEFBUTTON2) == ui::IDNO)
        return;
    // Row and values in one step: a value the book refuses leaves no blank row behind.
    CWaffenDaten row;
    m_waffe.putMembers(row);
    m_vorbesitzer.putMembers(row);
    // The new position is given to the sheet and both pages before they are marked stored and
    // shown.
    const int position = row.AppendEntry(BookPath);
    Position = position;
    m_waffe.Position = position;
    m_vorbesitzer.Position = position;
    m_waffe.markStored();
    m_vorbesitzer.markStored();
    m_waffe.markShown();
    m_vorbesitzer.markShown();
}

// An unsaved entry may close on any answer but No, which drops what was typed. A saved entry with
// an empty starred field shows message 2005 and stays open.
bool CSheetEingabe::canClose() {
    if (Position == -1)
        return ui::MessageBoxId(this, 532, ui::MB_YESNO | ui::MB_ICONINFORMATION) != ui::IDNO;
    if (!starredFilled()) {
        ui::MessageBoxId(this, 2005);
        return false;
    }
    return confirmDiscard();
}

const records::LetterForm& CSheetEingabe::printForm() const {
    return records::FormOf(printing::EntryReceipt);
}

bool CSheetEingabe::prepareForPrint() {
    // An entry prints only once it is saved.
    if (Position != -1)
        return true;
    ui::MessageBoxId(this, 2007);
    return false;
}
