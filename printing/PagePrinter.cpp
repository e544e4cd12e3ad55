/*
 * Drives the printer for every form. ChosenPages narrows the pages to the dialog's range.
 * PrintPages loops over copies, pages and sheets through a sheet drawer and then ends the
 * document. The form functions build the job name and print through the registered renderers via
 * DrawFormPage. PrintForm and PrintEntryForm ask for a printer first, and PreviewEntryForm prints
 * only when its preview was accepted.
 */
#include "printing/PagePrinter.h"

#include "platform/ui/Ui.h"
#include "printing/CAktulleWaffenlDrucken.h"
#include "printing/CDruck_Vorschau.h"
#include "printing/CZeitraumWaffenlDrucken.h"
#include "printing/ListBooks.h"
#include "printing/PageRendererRegistry.h"
#include "printing/PreviewKind.h"
#include "printing/PrintDialog.h"
#include "printing/TextOutput.h"
#include "resources/StringTable.h"

#include <QPrinter>

#include <algorithm>
#include <memory>

namespace printing {

std::pair<int, int> ChosenPages(const PrintTarget& target, int pageCount) {
    const QPrinter& printer = target.printer();
    int first = 0;
    int last = pageCount - 1;
    // The range counts only when the user chose a page range with a positive fromPage. A toPage of
    // 0 keeps the last page. Example: from 3 to 20 of 10 pages gives first=2, last=9.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage() - 1);
        if (printer.toPage() > 0)
            last = std::min(last, printer.toPage() - 1);
    }
    return {first, last};
}

bool PrintPages(PrintTarget& target, int pageCount, const PageDrawer& drawPage) {
    return PrintPages(target, pageCount, [&](gdi::CDC& dc, int originX, int originY, double scale, int page, int) {
        drawPage(dc, originX, originY, scale, page);
        return false;
    });
}

bool PrintPages(PrintTarget& target, int pageCount, const SheetDrawer& drawSheet) {
    const auto [first, last] = ChosenPages(target, pageCount);
    QPrinter& printer = target.printer();
    // A printer that makes its copies itself gets the document once; otherwise it goes out copy by copy
    // (or page by page, each page as often as asked, when the copies are not collated).
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    // Collated, two copies of pages 1 to 3 go out as 1,2,3,1,2,3; uncollated as 1,1,2,2,3,3.
    const bool collate = printer.collateCopies();
    const double scale = target.scale();
    bool ok = true;
    // Starts a new printer page before each sheet and keeps asking for sheets until the drawer
    // returns false. It returns false only when a page could not be started.
    auto printOne = [&](int page) {
        for (int sheet = 0;; ++sheet) {
            if (!target.startPage())
                return false;
            if (!drawSheet(target.dc(), 0, 0, scale, page, sheet))
                return true;
        }
    };
    if (collate) {
        for (int copy = 0; copy < copies && ok; ++copy)
            for (int page = first; page <= last && ok; ++page)
                ok = printOne(page);
    } else {
        for (int page = first; page <= last && ok; ++page)
            for (int copy = 0; copy < copies && ok; ++copy)
                ok = printOne(page);
    }
    // finish is evaluated first, so the document is ended even after a failed page.
    ok = target.finish() && ok;
    if (!ok)
        ui::MessageBoxId(target.owner(), 4400, ui::MB_OK | ui::MB_ICONWARNING);
    return ok;
}

QString JobName(int previewKind, const PageInputs& inputs) {
    switch (EffectivePreviewKind(previewKind)) {
    case EntryReceipt:
        // Position is 0-based, so the name shows it plus one.
        return resources::LoadString(1011) + u' ' + QString::number(inputs.Position + 1);
    case PurchaseLetter:
        return resources::LoadString(1014) + u' ' + QString::number(inputs.Position + 1);
    case SaleLetter:
        return resources::LoadString(1015) + u' ' + QString::number(inputs.Position + 1);
    case JournalPage:
        return JournalBookName;
    case StockPage:
        // Only the title of a form built for no entry (row -1) is used.
        return CAktulleWaffenlDrucken::PageForm(-1, 0, 0).title;
    case PeriodPage:
        return CZeitraumWaffenlDrucken::PageForm(-1, 0, 0, inputs.PeriodFrom, inputs.PeriodTo, inputs.PeriodMode).title;
    default:
        return resources::LoadString(1009) + u' ' + QString::number(inputs.Position + 1);
    }
}

bool PrintFormPages(PrintTarget& target, int previewKind, const PageInputs& inputs, int textFlags) {
    const int kind = EffectivePreviewKind(previewKind);
    const bool entryForm = IsEntryForm(kind);
    // An entry form is always one page. A list uses PageCount, with a negative count treated as
    // none.
    return PrintPages(target, entryForm ? 1 : std::max(0, inputs.PageCount),
                      [&](gdi::CDC& dc, int originX, int originY, double scale, int page, int sheet) {
                          // Each sheet works on a copy, so the caller's inputs keep their Position
                          // and Sheet.
                          PageInputs pageInputs = inputs;
                          if (!entryForm)
                              pageInputs.Position = page;
                          pageInputs.Sheet = sheet;
                          bool more = false;
                          // With no renderer registered, more stays false and the page gets one
                          // blank sheet.
                          DrawFormPage(dc, kind, pageInputs, originX, originY, scale, textFlags, &more);
                          return more;
                      });
}

bool PrintForm(QWidget* owner, int previewKind, const PageInputs& inputs, int textFlags) {
    const bool entryForm = IsEntryForm(EffectivePreviewKind(previewKind));
    PrintRequest request;
    request.owner = owner;
    request.jobName = JobName(previewKind, inputs);
    // Receipts and letters get no page range in the dialog.
    if (!entryForm) {
        if (inputs.PageCount <= 0)
            return true;
        request.pageRange = true;
        request.maxPage = inputs.PageCount;
        request.toPage = inputs.PageCount;
    }
    std::unique_ptr<PrintTarget> target = ShowPrintDialog(request);
    // A cancelled dialog gives no target and returns false without printing.
    return target && PrintFormPages(*target, previewKind, inputs, textFlags);
}

bool PrintEntryForm(QWidget* owner, int previewKind, int position) {
    PageInputs inputs;
    inputs.Position = position;
    // TextFlagsOf gives entry forms word break, so printing wraps text as the preview does.
    return PrintForm(owner, previewKind, inputs, TextFlagsOf(previewKind));
}

void PreviewEntryForm(QWidget* owner, int previewKind, int position) {
    bool print = false;
    {
        // The preview lives in its own block, so it is destroyed before the print dialog opens.
        CDruck_Vorschau preview(owner);
        preview.PreviewKind = previewKind;
        preview.Position = position;
        print = preview.exec() == QDialog::Accepted;
    }
    if (print)
        PrintEntryForm(owner, previewKind, position);
}

} // namespace printing
