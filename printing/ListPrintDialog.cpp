/*
 * Base of the list print dialogs: sends toolbar commands to the virtual handlers, runs
 * OnInitDialog once on the first show, and passes sender-line drawing to its page.
 */
#include "printing/ListPrintDialog.h"

#include "controls/ErrorReport.h"
#include "controls/SheetToolbars.h"

namespace printing {

ListPrintDialog::ListPrintDialog(QWidget* parent) : QDialog(parent) {}

void ListPrintDialog::showEvent(QShowEvent* event) {
    if (m_initPending) {
        // The flag is cleared first, so showing the dialog again later does not initialize it a
        // second time.
        m_initPending = false;
        controls::RunCommand([this] { OnInitDialog(); });
    }
    QDialog::showEvent(event);
}

void ListPrintDialog::onCommand(int id) {
    using C = controls::ListPrintCommand;
    switch (id) {
    case C::Drucken:
        OnDrucken();
        break;
    case C::DruckVorschau:
        OnDruckVorschau();
        break;
    case C::Hilfe:
        OnHilfe();
        break;
    case C::Schliessen:
        // Closing rejects the dialog directly, with no virtual handler.
        reject();
        break;
    default:
        break;
    }
}

void ListPrintDialog::DrawSenderLine(gdi::CDC& dc, int left, int top, double scale, int width, int height,
                                     const QString& faceName, int fontSize, int weight) const {
    m_page.DrawSenderLine(dc, left, top, scale, width, height, faceName, fontSize, weight);
}

} // namespace printing
