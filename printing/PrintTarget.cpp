#include "printing/PrintTarget.h"

#include "platform/system/OwnerOnly.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace printing {

std::unique_ptr<QPrinter> PrintTarget::makePrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer->setFullPage(true);
    return printer;
}

std::unique_ptr<PrintTarget> PrintTarget::pdfFile(const QString& path, int dotsPerInch, QWidget* owner) {
    std::unique_ptr<QPrinter> printer = makePrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(dotsPerInch);
    printer->setOutputFileName(path);
    return std::make_unique<PrintTarget>(std::move(printer), owner);
}

PrintTarget::PrintTarget(std::unique_ptr<QPrinter> printer, QWidget* owner)
    : m_printer(std::move(printer)), m_owner(owner) {
    // Device unit 0, 0 is the paper's corner, whatever output the dialog chose.
    m_printer->setFullPage(true);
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
    return !m_failed && m_printer->printerState() != QPrinter::Error;
}

} // namespace printing
