#include "printing/PrintTarget.h"

#include "platform/gdi/PrintJob.h"
#include "platform/system/OwnerOnly.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryFile>

namespace printing {

namespace {

void setUpA4(QPrinter& printer) {
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setFullPage(true);
}

} // namespace

std::unique_ptr<QPrinter> PrintTarget::makePrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    setUpA4(*printer);
    return printer;
}

std::unique_ptr<PrintTarget> PrintTarget::pdfFile(const QString& path, int dotsPerInch, QWidget* owner) {
    std::unique_ptr<QPrinter> printer = makePrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(dotsPerInch);
    printer->setOutputFileName(path);
    return std::make_unique<PrintTarget>(std::move(printer), owner);
}

PrintTarget::PrintTarget(std::unique_ptr<QPrinter> printer, QWidget* owner, const QString& queue)
    : m_printer(std::move(printer)), m_owner(owner) {
    if (!queue.isEmpty())
        m_queue = queue;
    else if (m_printer->outputFormat() == QPrinter::NativeFormat && m_printer->outputFileName().isEmpty())
        m_queue = m_printer->printerName();
    if (!m_queue.isEmpty()) {
        // A queue: the pages are made into a PDF file of our own, handed over as one job at the end, so that
        // its outcome is known (the printer's own hand-over does not tell whether the queue took the job).
        m_spool = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/Korvalisto-XXXXXX.pdf"));
        if (m_spool->open()) {
            m_spool->close();
            const int dotsPerInch = m_printer->resolution();
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            m_printer->setOutputFileName(m_spool->fileName());
            m_printer->setResolution(dotsPerInch);
        } else {
            m_failed = true;
        }
    }
    // A4 portrait, device unit 0, 0 the paper's corner, whatever the dialog or the queue's default paper set.
    setUpA4(*m_printer);
}

PrintTarget::~PrintTarget() {
    finish();
}

double PrintTarget::scale() const {
    return m_printer->resolution() / 25.4;
}

bool PrintTarget::startPage() {
    if (m_failed)
        return false;
    if (!m_dc) {
        m_dc = std::make_unique<gdi::CPainterDC>(m_printer.get());
        if (!m_dc->isActive()) {
            m_dc.reset();
            m_failed = true;
            return false;
        }
        // A printout into a file (the print dialog's "print to file") holds the dealer's data: his alone,
        // from the moment the file is made.
        if (!m_printer->outputFileName().isEmpty())
            sys::MakeOwnerOnly(m_printer->outputFileName());
    } else if (!m_printer->newPage()) {
        m_failed = true;
        return false;
    }
    ++m_pages;
    return true;
}

gdi::CDC& PrintTarget::dc() {
    return *m_dc;
}

bool PrintTarget::finish() {
    if (m_dc) {
        const bool ended = m_dc->painter().end();
        m_dc.reset();
        if (!ended)
            m_failed = true;
    }
    if (m_printer->printerState() == QPrinter::Error)
        m_failed = true;
    if (!m_finished && !m_queue.isEmpty() && m_pages > 0 && !m_failed) {
        const gdi::PrintJobOutcome outcome =
            gdi::SubmitPrintJob({m_queue, m_spool->fileName(), m_printer->docName(), QStringLiteral("A4")});
        if (!outcome.accepted)
            m_failed = true;
    }
    m_finished = true;
    return !m_failed;
}

} // namespace printing
