#pragma once

#include "printing/PrintTarget.h"

#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

// The platform's print dialog: the user chooses a printer (or a PDF file) and gets a target to print on.
// A test installs a handler that answers it instead of the user, so no test ever blocks on the dialog.
namespace printing {

// What the print dialog is asked with. Pages are numbered from 1 as the user sees them.
struct PrintRequest {
    QWidget* owner = nullptr;
    bool pageRange = false; // whether the user may choose a range of pages
    int minPage = 1;        // the pages there are to choose from
    int maxPage = 1;
    int fromPage = 1; // the range offered first (with pageRange)
    int toPage = 1;
    int copies = 1;
    QString jobName; // what the queue calls the job (the form and its entry, or the book)
};

// Answers the dialog instead of the user: it may set up the printer (output file, range, copies) and returns
// whether the user confirmed.
using PrintDialogHandler = std::function<bool(const PrintRequest& request, QPrinter& printer)>;

// Installs the handler; an empty handler shows the real dialog again. Returns the one it replaces.
PrintDialogHandler setPrintDialogHandler(PrintDialogHandler handler);
// The print queue a handler's answer chooses (the print service's queues are not there to pick in a test);
// empty: the output the handler set up on the printer.
void setAnsweredQueue(const QString& queue);

// Shows the print dialog for an A4 page print; returns the target the user chose, or nullptr when cancelled.
// Copies and collation are left to the printer.
std::unique_ptr<PrintTarget> ShowPrintDialog(const PrintRequest& request);

} // namespace printing
