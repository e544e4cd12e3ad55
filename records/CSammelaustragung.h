#pragma once

#include "controls/CommandTarget.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace Ui {
class CSammelaustragung;
}
class CDaoRecordset;
class QTableWidget;
class SortArrowHeader;

// The sort data of one candidate of the bulk removal: its row in table Waffen, its running number and
// the texts its list row shows.
struct SammelEintrag {
    int Position = 0;
    int Nummer = 0;
    QString Waffenart, Waffenkaliber, Waffenhersteller, Modellbezeichnung, Waffennummer, Ausgangsdatum, WaffeBemerkung;
    // The text of list column `column` (0 to 8).
    QString Text(int column) const;
};

// Per column of the candidate list: 0 when the next sort of that column is ascending, otherwise
// descending. Kept from one opening of the bulk removal to the next.
extern std::array<short, 9> SammelSortDirection;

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
    int AddRowToList(CDaoRecordset& recordset, int k);
    static QString ReadFieldText(CDaoRecordset& recordset, const QString& column);
    // Order of two entries on `column` with that column's SammelSortDirection; outside 0 to 8 by Nummer,
    // ascending.
    static int CompareSortEntries(const SammelEintrag& a, const SammelEintrag& b, int column);
    // Shows the sort picture of `column` (1 when its direction is 1, else 2) and none elsewhere.
    void SetSortArrows(int column);

    QTableWidget* candidateList() const;
    QTableWidget* chosenList() const;
    SortArrowHeader* candidateHeader() const { return m_header; }
    // The entries of the two lists, top to bottom.
    std::vector<SammelEintrag> candidates() const;
    std::vector<SammelEintrag> chosen() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void sortCandidates(int column);
    void showRows(QTableWidget* list, const std::vector<int>& entries);
    std::vector<SammelEintrag> entriesOf(const std::vector<int>& indexes) const;

    std::unique_ptr<Ui::CSammelaustragung> m_ui;
    SortArrowHeader* m_header = nullptr;
    // Every candidate, in load order; the lists hold indexes into it.
    std::vector<SammelEintrag> m_cache;
    std::vector<int> m_candidates;
    std::vector<int> m_chosen;
    bool m_initialising = true;
};
