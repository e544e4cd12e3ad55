#pragma once

#include "platform/gdi/CPainterDC.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QPrinter;
class QTemporaryFile;

namespace printing {

// Where printed pages go: a print queue the user chose in the print dialog, or a PDF file. It is set up for A4
// portrait on the full sheet, whatever paper the queue takes by default, so device unit 0, 0 is the paper's
// corner, and its device context draws in the printer's dots. The document starts with the first page and
// ends with finish() or the target. The pages for a queue are made into a PDF file first, which finish()
// hands to the queue under the printer's document name (the job's name), asking for A4 paper; a job the
// queue does not accept is a failure.
class PrintTarget {
public:
    // A printer set up for printed pages: A4 portrait, full page, the printer's own resolution.
    static std::unique_ptr<QPrinter> makePrinter();
    // Pages into a PDF file at `dotsPerInch`.
    static std::unique_ptr<PrintTarget> pdfFile(const QString& path, int dotsPerInch = 600, QWidget* owner = nullptr);

    // Pages go to `printer`: to `queue` when one is named, else to the printer's output file when it has one,
    // else to the queue the printer names; `owner` owns the messages about it.
    explicit PrintTarget(std::unique_ptr<QPrinter> printer, QWidget* owner = nullptr, const QString& queue = {});
    ~PrintTarget();
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    QPrinter& printer() { return *m_printer; }
    const QPrinter& printer() const { return *m_printer; }
    QWidget* owner() const { return m_owner; }

    // Device units per millimetre: the printer's resolution.
    double scale() const;

    // Starts the next sheet: the first one opens the document. Returns false when the printer or file
    // cannot be opened or takes no further page; nothing more is printed then.
    bool startPage();
    // The device context of the current sheet; valid after startPage() returned true.
    gdi::CDC& dc();
    // How many sheets were started.
    int pagesStarted() const { return m_pages; }

    // Ends the document (a queue's document goes to the queue now); returns whether it went out without an
    // error, for a queue whether the queue accepted the job.
    bool finish();

    // The queue the pages go to; empty for a file.
    QString queue() const { return m_queue; }

private:
    std::unique_ptr<QPrinter> m_printer;
    QPointer<QWidget> m_owner;
    std::unique_ptr<gdi::CPainterDC> m_dc;
    int m_pages = 0;
    bool m_failed = false;
    bool m_finished = false;
    QString m_queue;
    std::unique_ptr<QTemporaryFile> m_spool; // the queue's document until it is handed over
};

} // namespace printing
