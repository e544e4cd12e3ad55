#pragma once

#include "controls/CommandTarget.h"
#include "controls/SheetToolbar.h"
#include "records/LetterPage.h"

#include <QDialog>
#include <QString>
#include <vector>

class CRecordPage;
class QLabel;
class QTabWidget;
class QToolBar;

// What the four record sheets share: a tab control whose tabs show record pages, the toolbar
// (Speichern, Drucken, Druck Vorschau, Hilfe, Schließen), a help page per tab and SheetMode, set by the
// constructor and reset by the destructor. The sheet opens (OnInitDialog) when it is first shown; a sheet
// object that is never shown creates no page windows. Every way of ending the sheet but its own checked
// close paths — Escape and the window's close box — runs the sheet's close check first; Enter does
// nothing.
//
// Each sheet prints one page for its entry, a receipt or a letter to the authority; the page is drawn from the
// form table beside LetterPage, so the preview and the printing need no sheet.
class CRecordSheet : public QDialog, public controls::CommandTarget {
    Q_OBJECT
public:
    ~CRecordSheet() override;

    // Row position of the entry in BookPath; -1: not yet saved (entry sheet only).
    int Position = -1;
    // The book the sheet works on: the current book unless the caller names another before the sheet opens.
    QString BookPath;

    void onCommand(int id) override;

    // Stores the pages before a tab change (unless at start-up), then shows the selected tab's page and
    // loads it.
    void ShowPage(bool atStartUp);
    // Command 1111 "Speichern".
    virtual void OnSpeichern();
    // Command 3333 "Schließen": the close check, then the dialog ends with IDCANCEL.
    void OnSchliessen();
    // Command 3: the help page of the selected tab.
    void OnHilfe();
    // Escape and the close box: the same close check.
    void reject() override;

    // Command 4 "Drucken": the print dialog, then the sheet's page on the chosen printer.
    void OnDrucken();
    // Command 2222 "Druck Vorschau": the preview of the sheet's page; its "Drucken" prints.
    void OnDruckVorschau();

    // What the sheet's printed form is (its entry of the form table).
    virtual const records::LetterForm& printForm() const = 0;

    QTabWidget* tabControl() const { return m_tabs; }
    QToolBar* toolbar() const { return m_toolbar; }

protected:
    struct Tab {
        int textId;
        int image;
        CRecordPage* page;
        QString help;
    };
    // `mode` becomes SheetMode.
    CRecordSheet(int mode, int iconId, QWidget* parent);

    // Called by the subclass's constructor once its template is set up. `tabs` in tab order, `saveOrder`
    // the pages in the order the sheet stores them, `helpNone` the page when no tab is selected.
    void setUp(QTabWidget* tabControl, QLabel* iconLabel, const controls::SheetToolbarTable& toolbarTable,
               std::vector<Tab> tabs, std::vector<CRecordPage*> saveOrder, QString helpNone);

    // Creates the page windows and the tabs; the subclasses load their pages after it.
    virtual void OnInitDialog();
    // Whether the sheet may end now; shows the sheet's message when not. The letter sheets do not check.
    virtual bool canClose() { return true; }
    // Whether what the dealer typed and did not store may go: true when no page holds such input, else
    // the question 532 (every answer but No lets it go).
    bool confirmDiscard();
    // Asked by every store of the pages once their dates are complete, before anything is written: false
    // (after the sheet's question) stores nothing and keeps what was typed.
    virtual bool confirmStore() { return true; }
    // Brings the tab of `page` to the front without storing or loading.
    void showPageOf(const CRecordPage* page);
    // SaveRecord of every page in the sheet's store order. A date the dealer left incomplete stores nothing:
    // its page is shown with the focus in the field after a message, and the result is false.
    bool saveAllPages();
    // Stores before a tab change; the entry sheet stores only a saved entry. False: the tab change is
    // taken back (the page with the incomplete date stays in front).
    virtual bool storeBeforeTabChange() { return saveAllPages(); }
    // Before a preview or a print: whether the sheet's page can be printed now (showing why not). A letter sheet
    // first stores every page, so that the letter shows what the pages hold.
    virtual bool prepareForPrint();
    // Selects tab `index` without storing or loading.
    void selectTab(int index);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    const std::vector<CRecordPage*>& pages() const { return m_saveOrder; }
    // Called first by the subclass's destructor: its page members go before this base, and their leaving
    // the tab control must not look like a tab change.
    void releasePages();

private:
    void OnSelchangeTab();
    // Marks a store of the sheet's pages under way; when an engine error ends it, the sheet knows that
    // the book does not hold what the pages show.
    class StoreGuard;

    int m_mode;
    int m_iconId;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_iconLabel = nullptr;
    QToolBar* m_toolbar = nullptr;
    const controls::SheetToolbarTable* m_toolbarTable = nullptr;
    std::vector<Tab> m_tabList;
    std::vector<CRecordPage*> m_saveOrder;
    QString m_helpNone;
    bool m_initialised = false;
    bool m_building = false;
    int m_storeDepth = 0;
    bool m_storeFailed = false;
};
