#pragma once

#include "printing/PrintDialog.h"

#include <QList>
#include <QPrinter>
#include <QString>

#include <functional>
#include <utility>

// Answers the print dialog with a PDF file (and whatever else `setUp` sets) while it lives, confirming it
// unless told otherwise; keeps the requests.
class PdfAnswer {
public:
    explicit PdfAnswer(QString path, std::function<void(QPrinter&)> setUp = {}, bool confirm = true)
        : m_previous(printing::setPrintDialogHandler(
              [this, path, setUp, confirm](const printing::PrintRequest& r, QPrinter& printer) {
                  requests << r;
                  printer.setOutputFormat(QPrinter::PdfFormat);
                  printer.setOutputFileName(path);
                  if (setUp)
                      setUp(printer);
                  return confirm;
              })) {}
    ~PdfAnswer() { printing::setPrintDialogHandler(std::move(m_previous)); }
    PdfAnswer(const PdfAnswer&) = delete;
    PdfAnswer& operator=(const PdfAnswer&) = delete;

    QList<printing::PrintRequest> requests;

private:
    printing::PrintDialogHandler m_previous;
};
