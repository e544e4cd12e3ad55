#include "printing/PrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <utility>

namespace printing {
namespace {

PrintDialogHandler& installedHandler() {
    static PrintDialogHandler handler;
    return handler;
}

QString& answeredQueue() {
    static QString queue;
    return queue;
}

} // namespace

void setAnsweredQueue(const QString& queue) {
    answeredQueue() = queue;
}

PrintDialogHandler setPrintDialogHandler(PrintDialogHandler handler) {
    return std::exchange(installedHandler(), std::move(handler));
}

std::unique_ptr<PrintTarget> ShowPrintDialog(const PrintRequest& request) {
    std::unique_ptr<QPrinter> printer = PrintTarget::makePrinter();
    printer->setCopyCount(std::max(1, request.copies));
    printer->setPrintRange(QPrinter::AllPages);
    printer->setDocName(request.jobName);
    const int minPage = std::max(1, request.minPage);
    const int maxPage = std::max(minPage, request.maxPage);
    if (request.pageRange)
        printer->setFromTo(std::clamp(request.fromPage, minPage, maxPage),
                           std::clamp(request.toPage, minPage, maxPage));

    bool confirmed = false;
    QString queue;
    if (const PrintDialogHandler& handler = installedHandler()) {
        confirmed = handler(request, *printer);
        queue = answeredQueue();
    } else {
        // The dialog proposes the job's name as the name of a PDF file, but takes everything after its last
        // "." for an extension to replace: a name ending in a date ("... bis 16.12.2026") would lose its year.
        // Given with ".pdf", the whole name stays; the job keeps its own name.
        if (!request.jobName.isEmpty())
            printer->setDocName(request.jobName + QStringLiteral(".pdf"));
        QPrintDialog dialog(printer.get(), request.owner);
        printer->setDocName(request.jobName);
        dialog.setMinMax(minPage, maxPage);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, request.pageRange);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        confirmed = dialog.exec() == QDialog::Accepted;
    }
    if (!confirmed)
        return nullptr;
    return std::make_unique<PrintTarget>(std::move(printer), request.owner, queue);
}

} // namespace printing
