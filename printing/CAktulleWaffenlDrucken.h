#pragma once

#include "printing/ListPrintDialog.h"

#include <memory>

namespace Ui {
class CAktulleWaffenlDrucken;
}

// "Aktuelle Waffen drucken": tells how many weapons of the current year book are in stock and previews and
// prints them, one weapon per page. The book it prints is StockBookPath / StockBookName (ListBooks.h).
class CAktulleWaffenlDrucken : public printing::ListPrintDialog {
    Q_OBJECT
public:
    enum : int { IDC_ANZAHL = 1083, IDC_FORTSCHRITT = 1088 };

    explicit CAktulleWaffenlDrucken(QWidget* parent = nullptr);
    ~CAktulleWaffenlDrucken() override;

    // The number of weapons in stock, the pages of the list.
    int EntryCount = 0;

    // What a stock page differs in: the stock book, the entry at `row` (-1 none), its title.
    static printing::ListPageForm PageForm(int row, int page, int entryCount);

    // Draws sheet `sheet` of the page; returns whether the page has a further sheet.
    bool DrawPrintPage(gdi::CDC& dc, int originX, int originY, double scale, int textFlags, int row, int page,
                       int sheet = 0);

    void OnInitDialog() override;
    void OnDruckVorschau() override;
    // Counts the stock again and prints its pages, the progress in bar 1088.
    void OnDrucken() override;
    void OnHilfe() override;

private:
    std::unique_ptr<Ui::CAktulleWaffenlDrucken> m_ui;
};
