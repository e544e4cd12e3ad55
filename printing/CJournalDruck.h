#pragma once

#include "printing/ListPrintDialog.h"

#include <memory>

namespace Ui {
class CJournalDruck;
}

// "Übertrag/Ausdruck Jahresende": tells how many entries a year book holds, previews and prints it one entry
// per page, and carries the weapons still in stock from the book chosen under "von" into the one chosen under
// "nach" (the year-end carry-over). The book it prints is JournalBookPath / JournalBookName (ListBooks.h).
class CJournalDruck : public printing::ListPrintDialog {
    Q_OBJECT
public:
    enum : int { IDC_ANZAHL = 1083, IDC_VON = 1071, IDC_NACH = 1086, IDC_UEBERNEHMEN = 1087, IDC_FORTSCHRITT = 1088 };

    explicit CJournalDruck(QWidget* parent = nullptr);
    ~CJournalDruck() override;

    // The number of entries of the journal book, the pages of the journal.
    int EntryCount = 0;
    // Whether a carry-over went through while the dialog ran: books were changed, so lists of them must be
    // read again.
    bool CarriedOver = false;

    // What a journal page differs in: the journal book, the entry at the page's own position, its title.
    static printing::ListPageForm PageForm(int page, int entryCount);

    // Draws sheet `sheet` of journal page `page` (0-based) of the journal book; returns whether the page has a
    // further sheet.
    bool DrawPrintPage(gdi::CDC& dc, int originX, int originY, double scale, int textFlags, int page, int sheet = 0);

    void OnInitDialog() override;
    void OnSelchangeVon();
    void OnUebernehmen();
    void OnDruckVorschau() override;
    // Prints every page of the journal (the pages the user chooses in the print dialog).
    void OnDrucken() override;
    void OnHilfe() override;

private:
    void showCount();

    std::unique_ptr<Ui::CJournalDruck> m_ui;
};
