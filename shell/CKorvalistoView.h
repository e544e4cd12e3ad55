#pragma once

#include "records/WaffenEintrag.h"
#include "shell/SuchFilter.h"

#include <QWidget>

#include <optional>
#include <vector>

class CDaoRecordset;
class CMainFrame;
class QTableView;
class SortArrowHeader;
class WaffenListModel;

// The main view: list 111 of the current year book's entries, all of them or those matching the stored
// search, sorted by the column and direction stored as [Sort] "Col"/"UP"; and the commands of the main
// window that work on the list. The list starts hidden.
class CKorvalistoView : public QWidget {
    Q_OBJECT
public:
    explicit CKorvalistoView(CMainFrame* frame);
    ~CKorvalistoView() override;

    // Builds the list, loads the current book and hides the list (run once at start-up).
    void OnUpdate();
    // Installs the view's command handlers on the frame.
    void connectCommands();

    // Reloads the current book with the stored filter and the stored sort. Database errors are not caught:
    // they end the reload (the list keeps the rows read so far) and reach the program's error report.
    void RefreshList();
    // Fills the list from the book at `bookPath` in one walk of its record set; returns the rows listed.
    int LoadRows(const QString& bookPath);
    // Adds the current row of `recordset` as list row rows.size(); 0 when the case-sensitive test drops it.
    int AddRow(CDaoRecordset& recordset, std::vector<WaffenEintrag>& rows);
    // A header click: sorts on `column`, stores it and turns that column's direction round.
    void OnColumnClick(int column);
    // Shows the arrow of `column` (up after an ascending sort) and no arrow elsewhere; -1: none anywhere.
    void SetSortArrows(int column);

    // Commands.
    void OnTabelleAnzeigen();   // 32781
    void OnTabelleAusblenden(); // 32782
    void OnAlleAnzeigen();      // 32786
    void OnDatenVerzeichnis();  // 670
    void OnWaffeEintragen();    // 32771: the entry sheet, then the list reloaded at its scroll position
    // 1032 and a double click in the list: the removal sheet on the selected entry, then the list reloaded;
    // sorted by a column below 7 it keeps its scroll position and the same row selected.
    void OnWaffeAustragen();
    void OnMitteilungKauf();    // 32797: the purchase-letter sheet on the selected entry
    void OnMitteilungVerkauf(); // 32798: the sale-letter sheet on a selected entry given out, else message 545
    // 32800: the preview of the seller's receipt (entry receipt) of the selected entry; its "Drucken" prints.
    void OnAusdruckVerkaeufer();
    // 32802: the same with the buyer's receipt (removal receipt) of an entry given out, else message 545.
    void OnAusdruckKaeufer();
    // 32772: runs the search dialog; on "Suchen" its pairs and flags become the filter and the list is
    // reloaded and shown; otherwise the filter's fields and texts are emptied and the rows stay until the
    // next reload.
    void OnSuchen();
    // 669: runs the bulk removal; reloads the list when it ends with OK or has written any entry.
    void OnSammelaustragung();
    // 32794: the journal and year-end dialog; after a carry-over the list is reloaded at its scroll position.
    void OnJahresabschluss();
    // 32775: runs the settings sheet; nothing follows in the view.
    void OnEinstellungEigentuemer();
    void OnDatensicherung(); // 666: backup and restore of the data folder, then the list reloaded
    void OnDatenexport();    // 667: export of the current book as delimited text

    // The selected-row rule of every command that works on one entry: the Position (row in table Waffen)
    // of the selected row, read from its column 0. Without a selection: message 2000, the list is shown, and
    // nullopt; the command then does nothing more.
    std::optional<int> SelectedPosition();
    // The same for the commands that need a weapon given out: a selected row without removal date (column 8)
    // shows message 545 and gives nullopt.
    std::optional<int> SelectedRemovedPosition();
    // The list index of the selected row, -1 when none.
    int SelectedItem() const;
    // The text of `column` (0 to 9) of list row `item`.
    QString ItemText(int item, int column) const;
    // Selects and focuses list row `item` and scrolls it into view.
    void SelectItem(int item);
    // The list's scroll position, to bring it back after a reload.
    struct ScrollPosition {
        int horizontal = 0;
        int vertical = 0; // in rows
    };
    ScrollPosition scrollPosition() const;
    void restoreScroll(const ScrollPosition& position);

    QTableView* list() const { return m_list; }
    const WaffenListModel* model() const { return m_model; }
    SortArrowHeader* header() const { return m_header; }
    SuchFilter& filter() { return m_filter; }
    // The column the list was last sorted by.
    int sortColumn() const { return m_sortColumn; }
    // Which way each column sorts next.
    SortState& sortState() { return m_sortState; }

private:
    void sortOn(int column);

    CMainFrame* m_frame;
    QTableView* m_list = nullptr;
    WaffenListModel* m_model = nullptr;
    SortArrowHeader* m_header = nullptr;
    SuchFilter m_filter;
    int m_sortColumn = 1;
    SortState m_sortState;
    bool m_notCreated = true;
};
