#pragma once

#include <QString>

#include <functional>

// Hands a printed document to a print queue of the system's print service (CUPS) and tells whether the queue
// took it: a queue that refuses jobs, or one that is gone, is a failure the user must hear of.
namespace gdi {

// One job: the PDF file that holds its pages, the queue, the name the queue shows for it (and a PDF queue
// names its files after), and the paper its pages are made for.
struct PrintJob {
    QString queue;
    QString file;
    QString title;
    QString media = QStringLiteral("A4");
};

// What became of the job: whether the queue accepted it, its number there, the print service's reason when not.
struct PrintJobOutcome {
    bool accepted = false;
    int jobId = 0;
    QString reason;
};

// Sends the job to its queue. Goes to the installed handler when there is one.
PrintJobOutcome SubmitPrintJob(const PrintJob& job);

// A test installs a handler that takes the job instead of the print service (so that no test needs a running
// one); an empty handler restores the print service. Returns the handler it replaces.
using PrintJobHandler = std::function<PrintJobOutcome(const PrintJob& job)>;
PrintJobHandler setPrintJobHandler(PrintJobHandler handler);

} // namespace gdi
