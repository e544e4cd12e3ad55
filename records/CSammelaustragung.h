#pragma once

#include "controls/CommandTarget.h"
#include "records/WaffenEintrag.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

namespace Ui {
class CSammelaustragung;
}
class CDaoRecordset;
class QTableView;
class SortArrowHeader;
class WaffenListModel;

// The bulk removal: gives out several weapons of the current year book to one buyer. The candidate list
// 1099 holds every weapon in stock, sorted as [Sort] Col/UP say (the keys the main list writes too);
// "Hinzufügen" and "Herausnehmen" move entries between it and the chosen list 1100; "Austragen" asks for
// the buyer (CSammelaustragung_Eingabe) and writes the removal block of every chosen entry, one entry
// per transaction. Enter ends nothing; "Schließen", Escape and the close box cancel.
class CSammelaustragung : public QDialog, public controls::CommandTarget {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 9;

    explicit CSammelaustragung(QWidget* parent = nullptr);
    ~CSammelaustragung() override;

    // The book whose weapons in stock are listed and given out: the current book unless the caller names
    // another before the dialog opens.
    QString BookPath;

    // How many entries "Austragen" has given out (also when it stopped on a database error).
    int Written = 0;

    void onCommand(int id) override;

    void OnInitDialog();
    void OnHilfe();
    void OnColumnClick(int column);
    void OnHinzufuegen();
    void OnHerausnehmen();
    void OnAustragen();

    void LoadListAndSort();
    // Lists the weapons in stock of the book at `path`; returns how many.
    int FillListFromBook(const QString& path);
    // Adds the current row of `recordset` as candidate `k` when it is in stock: 1 added, 0 skipped.
    int AddRowToList(CDaoRecordset& recordset, int k, std::vector<WaffenEintrag>& rows);
    // Shows the sort picture of `column` (1 when its direction is 1, else 2) and none elsewhere.
    void SetSortArrows(int column);

    QTableView* candidateList() const;
    QTableView* chosenList() const;
    SortArrowHeader* candidateHeader() const { return m_header; }
    // The entries of the two lists, top to bottom.
    const std::vector<WaffenEintrag>& candidates() const;
    const std::vector<WaffenEintrag>& chosen() const;

    // Which way each column of the candidate list sorts next; kept from one opening of the bulk removal to
    // the next.
    static SortState& SortDirections();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void sortCandidates(int column);

    std::unique_ptr<Ui::CSammelaustragung> m_ui;
    SortArrowHeader* m_header = nullptr;
    WaffenListModel* m_candidates = nullptr;
    WaffenListModel* m_chosen = nullptr;
    bool m_initialising = true;
};
