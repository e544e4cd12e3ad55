#pragma once

#include "printing/PageRenderer.h"
#include "printing/PrintTarget.h"

#include <functional>

class QWidget;

// Sends pages to a print target: one sheet per page, the page's corner at the sheet's corner, at the
// printer's resolution, through the same renderers as the preview.
namespace printing {

// Draws page `page` (0-based) with its corner at originX, originY and `scale` device units per millimetre.
using PageDrawer = std::function<void(gdi::CDC& dc, int originX, int originY, double scale, int page)>;
// Draws sheet `sheet` (0-based) of page `page` likewise; returns whether the page goes on on a further sheet
// (a list page whose long values do not fit one sheet).
using SheetDrawer = std::function<bool(gdi::CDC& dc, int originX, int originY, double scale, int page, int sheet)>;

// The 0-based pages first..last of `pageCount` that the target's printer was asked for (all of them, or
// the range the user chose in the print dialog); first > last when none is left.
std::pair<int, int> ChosenPages(const PrintTarget& target, int pageCount);

// Prints the chosen pages of `pageCount` on the target, each copy of the document in turn when the printer
// does not make the copies itself, and ends the document. A failure is reported to the user (message 4400)
// and returns false; no pages print nothing and return true.
bool PrintPages(PrintTarget& target, int pageCount, const PageDrawer& drawPage);
// The same for pages of one or more sheets each: every sheet of a page goes out after the one before.
bool PrintPages(PrintTarget& target, int pageCount, const SheetDrawer& drawSheet);

// The name of the print job of a form: the form and the entry's running number for a receipt or letter
// ("Austragung 12"), the book's name for the journal ("Korvalisto 2026"), the list's title for the stock and
// period lists.
QString JobName(int previewKind, const PageInputs& inputs);

// Prints what the preview of these inputs shows: a list (kinds 4 to 6) all its pages with Position as the
// page, a receipt or letter the one page of its entry. `textFlags` go to the renderer as in the preview.
bool PrintFormPages(PrintTarget& target, int previewKind, const PageInputs& inputs, int textFlags = 0);

// "Drucken" of a form: asks for a printer with the print dialog owned by `owner` (a receipt or letter without
// a page range, page 1 of 1, one copy; a list with its pages to choose from) and prints as PrintFormPages.
// A list without pages asks for nothing. Returns whether pages were printed (or there were none); false when
// the user cancelled or printing failed.
bool PrintForm(QWidget* owner, int previewKind, const PageInputs& inputs, int textFlags = 0);

// A receipt's or letter's page for the entry at `position`: PrintEntryForm asks for a printer and prints it with
// word break, so its long fixed texts wrap on paper; PreviewEntryForm shows its preview (owned by `owner`), whose
// "Drucken" then prints it the same way.
bool PrintEntryForm(QWidget* owner, int previewKind, int position);
void PreviewEntryForm(QWidget* owner, int previewKind, int position);

} // namespace printing
