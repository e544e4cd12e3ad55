/*
 * Connects the three list prints to the shared preview and printing path. For each list kind, a
 * renderer builds that kind's page form from the inputs set on it, draws the form on a new
 * ListPage, and reports back whether more sheets follow. PrintListPages asks for a printer and
 * hands pages or sheets to PrintPages, moving an optional progress bar. PreviewList runs the
 * preview dialog from the first page. Until RegisterListRenderers has run, createPageRenderer
 * gives no renderer for these kinds.
 */
#include "printing/ListPrint.h"

#include "base/Globals.h"
#include "printing/CAktulleWaffenlDrucken.h"
#include "printing/CDruck_Vorschau.h"
#include "printing/CJournalDruck.h"
#include "printing/CZeitraumWaffenlDrucken.h"
#include "printing/ListBooks.h"
#include "printing/ListPage.h"
#include "printing/PageRendererRegistry.h"
#include "printing/PreviewKind.h"
#include "printing/PrintDialog.h"
#include "store/CWaffenDaten.h"

#include <QProgressBar>

#include <algorithm>
#include <memory>

namespace printing {
namespace {

// One list page for the preview and the printing: drawn from the print's differences on the common page,
// without building the print's dialog.
class ListPageRenderer : public PageRenderer {
public:
    explicit ListPageRenderer(int kind) : m_kind(kind) {}
    void DrawPrintPage(gdi::CDC& dc, int originX, int originY, double scale, int textFlags) override {
        ListPageForm form;
        switch (m_kind) {
        // The journal form takes the page and the page count as they are. The other two lists
        // first map the page to a row of the current book.
        case JournalPage:
            form = CJournalDruck::PageForm(Position, EntryCount);
            break;
        case StockPage:
            // The stock and period pages read the current book, found afresh for every page.
            StockBookPath = CurrentBookPath;
            form = CAktulleWaffenlDrucken::PageForm(CWaffenDaten::IndexOfCurrent(CurrentBookPath, Position), Position,
                                                    EntryCount);
            break;
        // Covers PeriodPage and any other kind this renderer was made for.
        default:
            PeriodBookPath = CurrentBookPath;
            form = CZeitraumWaffenlDrucken::PageForm(
                CWaffenDaten::IndexInPeriod(CurrentBookPath, Position, PeriodFrom, PeriodTo, PeriodMode), Position,
                EntryCount, PeriodFrom, PeriodTo, PeriodMode);
            break;
        }
        // A new ListPage for every page, so no dealer or entry data carries over from the page
        // before.
        ListPage page;
        // DrawFormPage reads MoreSheets and SheetCount back after this call returns.
        MoreSheets = page.DrawPrintPage(dc, form, originX, originY, scale, textFlags, Sheet, &SheetCount);
    }

private:
    int m_kind;
};

} // namespace

// Adapts a one-sheet drawer: each page reports no further sheet, so it prints exactly one sheet.
bool PrintListPages(QWidget* owner, int pageCount, const PageDrawer& drawPage, QProgressBar* progress) {
    return PrintListPages(
        owner, pageCount,
        [&](gdi::CDC& dc, int originX, int originY, double scale, int page, int) {
            drawPage(dc, originX, originY, scale, page);
            return false;
        },
        progress);
}

bool PrintListPages(QWidget* owner, int pageCount, const SheetDrawer& drawSheet, QProgressBar* progress,
                    const QString& jobName) {
    // No pages means no dialog, and that counts as success.
    if (pageCount <= 0)
        return true;
    PrintRequest request;
    request.owner = owner;
    // The dialog offers pages 1 to pageCount, with all of them preselected.
    request.pageRange = true;
    request.maxPage = pageCount;
    request.toPage = pageCount;
    request.jobName = jobName;
    std::unique_ptr<PrintTarget> target = ShowPrintDialog(request);
    if (!target)
        return false;
    if (progress) {
        // The bar's range is the number of chosen pages. For pages 3 to 5 of 10, first=2 and
        // last=4, giving 0..3. When first > last, the maximum is 0.
        const auto [first, last] = ChosenPages(*target, pageCount);
        progress->setRange(0, std::max(0, last - first + 1));
        progress->setValue(0);
    }
    // When the printer needs the copies sent one by one, each page goes out more than once. The
    // clamped step then stops the bar at its maximum.
    return PrintPages(*target, pageCount,
                      [&](gdi::CDC& dc, int originX, int originY, double scale, int page, int sheet) {
                          const bool more = drawSheet(dc, originX, originY, scale, page, sheet);
                          // The bar steps once per page, at its last sheet.
                          if (progress && !more)
                              progress->setValue(std::min(progress->maximum(), progress->value() + 1));
                          // Returning true makes PrintPages start another sheet for the same page.
                          return more;
                      });
}

bool PreviewList(QWidget* owner, int previewKind, const PageInputs& inputs) {
    CDruck_Vorschau preview(owner);
    preview.PreviewKind = previewKind;
    // The preview always opens at page 0. Only the page count and the period fields are taken from
    // inputs.
    preview.Position = 0;
    preview.PageCount = inputs.PageCount;
    preview.PeriodFrom = inputs.PeriodFrom;
    preview.PeriodTo = inputs.PeriodTo;
    preview.PeriodMode = inputs.PeriodMode;
    return preview.exec() == QDialog::Accepted;
}

void RegisterListRenderers() {
    // Each factory captures its own kind by value. Registering a kind again replaces the earlier
    // factory.
    for (int kind : {JournalPage, StockPage, PeriodPage})
        registerPageRenderer(kind, [kind] { return std::make_unique<ListPageRenderer>(kind); });
}

} // namespace printing
