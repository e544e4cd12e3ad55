/*
 * Sends a print job to the handler installed by setPrintJobHandler, or to the default CUPS server
 * when none is installed, and turns the returned job id into an outcome.
 */
#include "platform/gdi/PrintJob.h"

#include <QFile>

#include <cups/cups.h>

#include <utility>

namespace gdi {
namespace {

// A function-local static, so the handler exists before the first call and both functions share
// it.
PrintJobHandler& installedHandler() {
    static PrintJobHandler handler;
    return handler;
}

} // namespace

PrintJobHandler setPrintJobHandler(PrintJobHandler handler) {
    return std::exchange(installedHandler(), std::move(handler));
}

PrintJobOutcome SubmitPrintJob(const PrintJob& job) {
    if (const PrintJobHandler& handler = installedHandler())
        return handler(job);
    const QByteArray queue = job.queue.toUtf8();
    const QByteArray file = QFile::encodeName(job.file);
    const QByteArray title = job.title.toUtf8();
    const QByteArray media = job.media.toUtf8();
    cups_option_t* options = nullptr;
    int count = 0;
    // The media option goes out only when it is set; an empty one leaves the queue's own paper.
    if (!media.isEmpty())
        count = cupsAddOption("media", media.constData(), count, &options);
    const int id =
        cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), file.constData(), title.constData(), count, options);
    cupsFreeOptions(count, options);
    PrintJobOutcome outcome;
    // cupsPrintFile2 gives 0 on failure, so only a positive id counts as accepted. The error
    // string is read right after, before another CUPS call can replace it.
    outcome.accepted = id > 0;
    outcome.jobId = id;
    if (!outcome.accepted)
        outcome.reason = QString::fromUtf8(cupsLastErrorString());
    return outcome;
}

} // namespace gdi
