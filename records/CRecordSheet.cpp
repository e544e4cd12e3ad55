/*
 * A tabbed dialog that holds the record pages of one entry. setUp gives it the tab control, the
 * pages and their save order. The first showEvent then runs OnInitDialog: it builds the toolbar,
 * hands each page Position, BookPath and the mode, creates the pages and adds them in scroll
 * areas. A tab change stores through storeBeforeTabChange and then loads the newly current page.
 * Storing checks every page for an incomplete date, asks confirmStore, and calls SaveRecord in
 * save order under a StoreGuard. That guard's m_storeFailed flag makes closing ask first after a
 * store that threw.
 */
#include "records/CRecordSheet.h"

#include "base/Globals.h"
#include "base/SheetMode.h"
#include "controls/AddressFields.h"
#include "controls/CDateEdit.h"
#include "controls/ErrorReport.h"
#include "controls/SheetToolbars.h"
#include "controls/TabPictures.h"
#include "platform/help/Help.h"
#include "platform/ui/PageScrollArea.h"
#include "platform/ui/Ui.h"
#include "printing/PagePrinter.h"
#include "records/CRecordPage.h"
#include "records/EntryForm.h"
#include "resources/StringTable.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <algorithm>
#include <exception>

// The outermost guard sets m_storeFailed on entry. Its exit clears the flag only when no new
// exception is unwinding. The depth count lets guards nest, as Speichern's guard around
// saveAllPages's does.
class CRecordSheet::StoreGuard {
public:
    explicit StoreGuard(CRecordSheet* sheet) : m_sheet(sheet), m_exceptions(std::uncaught_exceptions()) {
        if (m_sheet->m_storeDepth++ == 0)
            m_sheet->m_storeFailed = true;
    }
    ~StoreGuard() {
        // Example: a page's SaveRecord throws inside both guards. The inner exit drops the depth
        // to 1, and the outer exit reaches 0 but finds one more uncaught exception than at its
        // start, so the flag stays set.
        if (--m_sheet->m_storeDepth == 0 && std::uncaught_exceptions() == m_exceptions)
            m_sheet->m_storeFailed = false;
    }
    StoreGuard(const StoreGuard&) = delete;
    StoreGuard& operator=(const StoreGuard&) = delete;

private:
    CRecordSheet* m_sheet;
    int m_exceptions;
};

CRecordSheet::CRecordSheet(int mode, int iconId, QWidget* parent)
    : QDialog(parent), BookPath(CurrentBookPath), m_mode(mode), m_iconId(iconId) {
    // The global keeps this mode for the sheet's lifetime. The destructor resets it to 0.
    SheetMode = mode;
}

CRecordSheet::~CRecordSheet() {
    SheetMode = 0;
}

void CRecordSheet::setUp(QTabWidget* tabControl, QLabel* iconLabel, const controls::SheetToolbarTable& toolbarTable,
                         std::vector<Tab> tabs, std::vector<CRecordPage*> saveOrder, QString helpNone) {
    // setUp must run before the sheet is shown, because OnInitDialog uses the tab control and the
    // toolbar table.
    m_tabs = tabControl;
    m_iconLabel = iconLabel;
    m_toolbarTable = &toolbarTable;
    m_tabList = std::move(tabs);
    m_saveOrder = std::move(saveOrder);
    m_helpNone = std::move(helpNone);
    // The pages are children of the sheet, hidden until the sheet opens.
    for (const Tab& tab : m_tabList)
        tab.page->hide();
    connect(m_tabs, &QTabWidget::currentChanged, this, controls::Guarded(this, &CRecordSheet::OnSelchangeTab));
}

void CRecordSheet::releasePages() {
    // Removes every connection from the tab control to this sheet, so tab changes no longer reach
    // OnSelchangeTab.
    if (m_tabs)
        disconnect(m_tabs, nullptr, this, nullptr);
    m_tabList.clear();
    m_saveOrder.clear();
}

void CRecordSheet::showEvent(QShowEvent* event) {
    if (!m_initialised) {
        m_initialised = true;
        // Pages are created and added before the base showEvent. The focus is set afterwards, on
        // the current page's first open field.
        OnInitDialog();
        QDialog::showEvent(event);
        const int index = m_tabs->currentIndex();
        if (index >= 0 && index < static_cast<int>(m_tabList.size())) {
            if (QWidget* focus = m_tabList[index].page->initialFocus())
                focus->setFocus();
        }
        return;
    }
    QDialog::showEvent(event);
}

void CRecordSheet::OnInitDialog() {
    m_toolbar = controls::CreateSheetToolbar(this, *m_toolbarTable);
    setWindowIcon(controls::SheetIcon(m_iconId));
    if (m_iconLabel)
        m_iconLabel->setPixmap(controls::SheetIconPixmap(m_iconId, 32));
    for (const Tab& tab : m_tabList) {
        // These values must be set before create, because the pages' OnInitDialog reads them.
        tab.page->Position = Position;
        tab.page->BookPath = BookPath;
        tab.page->Mode = m_mode;
        tab.page->create();
    }
    // m_building keeps the currentChanged that addTab emits for the first tab from triggering a
    // store and load.
    m_building = true;
    m_tabs->setIconSize(QSize(16, 16));
    // Each page stands in a scroll area that is as large as the page; on a screen too small for the sheet the
    // dialog fit lets it be smaller, and the page scrolls.
    for (const Tab& tab : m_tabList)
        m_tabs->addTab(new ui::PageScrollArea(tab.page, this), controls::TabPicture(tab.image),
                       resources::LoadString(tab.textId));
    m_building = false;
    // The pages' captions exist only now: the toolbar takes letters that none of them uses.
    controls::RenewToolbarMnemonics(m_toolbar);
}

void CRecordSheet::selectTab(int index) {
    m_building = true;
    // A tab chosen by the program switches without storing or loading.
    m_tabs->setCurrentIndex(index);
    m_building = false;
}

void CRecordSheet::OnSelchangeTab() {
    if (!m_building)
        ShowPage(false);
}

bool CRecordSheet::saveAllPages() {
    for (CRecordPage* page : m_saveOrder) {
        // One incomplete typed date on any page stops the store before anything is written, and
        // its page is shown.
        CDateEdit* incomplete = controls::IncompleteTypedDate(page);
        if (!incomplete)
            continue;
        showPageOf(page);
        controls::ReportIncompleteDate(incomplete);
        return false;
    }
    if (!confirmStore())
        return false;
    // The guard is in place only while the pages write.
    const StoreGuard guard(this);
    for (CRecordPage* page : m_saveOrder)
        page->SaveRecord();
    return true;
}

void CRecordSheet::showPageOf(const CRecordPage* page) {
    for (size_t i = 0; i < m_tabList.size(); ++i) {
        if (m_tabList[i].page == page)
            selectTab(int(i));
    }
}

bool CRecordSheet::confirmDiscard() {
    const bool typed = std::any_of(m_saveOrder.begin(), m_saveOrder.end(),
                                   [](const CRecordPage* page) { return page->hasUnsavedInput(); });
    // The dealer is asked only when a page holds unsaved typing. Any answer but No allows the
    // discard.
    return !typed || ui::MessageBoxId(this, 532, ui::MB_YESNO | ui::MB_ICONINFORMATION) != ui::IDNO;
}

void CRecordSheet::ShowPage(bool atStartUp) {
    // At start-up no store runs. Otherwise a store that does not go through leaves the newly
    // chosen page unloaded.
    if (!atStartUp && !storeBeforeTabChange())
        return;
    const int index = m_tabs->currentIndex();
    if (index >= 0 && index < static_cast<int>(m_tabList.size()))
        m_tabList[index].page->LoadRecord();
}

void CRecordSheet::OnSpeichern() {
    saveAllPages();
}

void CRecordSheet::OnSchliessen() {
    // After a failed store the pages show what the book does not hold: closing would lose it unasked.
    if (m_storeFailed) {
        // Only Yes closes. Any other answer keeps the sheet and its unstored texts.
        if (ui::MessageBoxId(this, 532, ui::MB_YESNO | ui::MB_ICONINFORMATION) == ui::IDYES)
            done(ui::IDCANCEL);
        return;
    }
    if (canClose())
        done(ui::IDCANCEL);
}

void CRecordSheet::reject() {
    // Escape and the window's close button reach reject, so they pass through the same checks as
    // the close command.
    OnSchliessen();
}

void CRecordSheet::OnHilfe() {
    const int index = m_tabs->currentIndex();
    // Without a current tab, the sheet's own help topic is shown.
    help::ShowChmHelp(index >= 0 && index < static_cast<int>(m_tabList.size()) ? m_tabList[index].help : m_helpNone);
}

void CRecordSheet::onCommand(int id) {
    using C = controls::SheetCommand;
    switch (id) {
    case C::Speichern: {
        // This guard is the outermost one, so saveAllPages's inner guard cannot clear the flag
        // before OnSpeichern ends.
        const StoreGuard guard(this);
        OnSpeichern();
        break;
    }
    case C::Hilfe:
        OnHilfe();
        break;
    case C::Drucken:
        OnDrucken();
        break;
    case C::DruckVorschau:
        OnDruckVorschau();
        break;
    case C::Schliessen:
        OnSchliessen();
        break;
    default:
        break;
    }
}

bool CRecordSheet::prepareForPrint() {
    // Letter forms are stored first, and a refused or stopped store prints nothing. Other forms
    // print without storing.
    return !printForm().letter || saveAllPages();
}

void CRecordSheet::OnDrucken() {
    if (prepareForPrint())
        printing::PrintEntryForm(this, printForm().previewKind, Position);
}

void CRecordSheet::OnDruckVorschau() {
    if (prepareForPrint())
        printing::PreviewEntryForm(this, printForm().previewKind, Position);
}

void CRecordSheet::keyPressEvent(QKeyEvent* event) {
    if (controls::SwallowEnter(event))
        return;
    // Other keys take the dialog's default path, where Escape calls reject and so OnSchliessen.
    QDialog::keyPressEvent(event);
}
