#pragma once

#include "platform/gdi/CDC.h"

#include <QString>

namespace printing {

// What the preview and the printing hand to a form's renderer before it draws a page.
struct PageInputs {
    int Position = 0;   // receipts and letters: the entry's row in the current book; lists: the 0-based page
    int PageCount = 0;  // lists: the number of pages
    QString PeriodFrom; // period list: first and last day of the period (DD.MM.YYYY)
    QString PeriodTo;
    int PeriodMode = 0; // period list: which dates the period selects
    int Sheet = 0;      // lists: the 0-based sheet of the page (a page of long values takes more than one)
};

// The page renderer of one printed form: the class that owns a form's renderer (a record sheet, a list print
// dialog) plugs in through an implementation of this, made afresh for every page and destroyed after it.
// It draws one A4 page (210 x 297 mm) on any device context and keeps nothing between pages.
class PageRenderer {
public:
    virtual ~PageRenderer();

    // Draws the page with its top-left corner at originX, originY (device units), `scale` device units per
    // millimetre; `textFlags` are the DrawTextRect flags of the form's fixed texts.
    virtual void DrawPrintPage(gdi::CDC& dc, int originX, int originY, double scale, int textFlags) = 0;

    // Inputs, set before DrawPrintPage.
    int Position = 0;   // receipts and letters: the entry's row; lists: the 0-based page
    int EntryCount = 0; // lists: the number of pages (for the footer)
    QString PeriodFrom; // period list
    QString PeriodTo;
    int PeriodMode = 0;
    int Sheet = 0; // lists: the sheet of the page
    // Output of DrawPrintPage: whether the page goes on on a further sheet, and how many sheets it takes.
    bool MoreSheets = false;
    int SheetCount = 1;
};

} // namespace printing
