#pragma once

#include "printing/ListPrintDialog.h"

#include <memory>

namespace Ui {
class CZeitraumWaffenlDrucken;
}
class CDateEdit;

// "Zeitraum Waffen drucken": previews and prints the weapons of the current year book that came in, went out,
// or both, within a period, one weapon per page. The three check boxes act as one choice (PeriodMode). The
// book it prints is PeriodBookPath / PeriodBookName (ListBooks.h).
class CZeitraumWaffenlDrucken : public printing::ListPrintDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_VON = 1104,
        IDC_VON_KALENDER = 1103,
        IDC_BIS = 1004,
        IDC_BIS_KALENDER = 1032,
        IDC_EINGAENGE = 1106,
        IDC_AUSGAENGE = 1107,
        IDC_EIN_UND_AUSGAENGE = 1108,
        IDC_FORTSCHRITT = 1088,
    };

    explicit CZeitraumWaffenlDrucken(QWidget* parent = nullptr);
    ~CZeitraumWaffenlDrucken() override;

    // 1 entries of the period, 2 removals, 3 both.
    int PeriodMode = 1;
    // The weapons of the last count, the pages of the list.
    int EntryCount = 0;

    // What a period page differs in: the period book, the entry at `row` (-1 none), the title of the mode.
    static printing::ListPageForm PageForm(int row, int page, int entryCount, const QString& from, const QString& to,
                                           int periodMode);

    // Draws sheet `sheet` of the page; returns whether the page has a further sheet.
    bool DrawPrintPage(gdi::CDC& dc, int originX, int originY, double scale, int textFlags, int row, int page,
                       const QString& from, const QString& to, int periodMode, int sheet = 0);

    void OnInitDialog() override;
    void OnAlleEingaenge();
    void OnAlleAusgaenge();
    void OnAlleEinUndAusgaenge();
    void OnVonKalender();
    void OnBisKalender();
    void OnDruckVorschau() override;
    // Counts again with the dates and the mode shown now and prints the pages, the progress in bar 1088.
    void OnDrucken() override;
    void OnHilfe() override;

private:
    void choose(int mode);
    void pickDate(CDateEdit* edit);
    // Whether "Von" holds a date; an empty one is refused with message 1020 and gets the focus.
    bool checkVon();

    std::unique_ptr<Ui::CZeitraumWaffenlDrucken> m_ui;
};
