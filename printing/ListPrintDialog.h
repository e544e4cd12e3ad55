#pragma once

#include "controls/CommandTarget.h"
#include "printing/ListPage.h"

#include <QDialog>

namespace printing {

// What the three list print dialogs share: the toolbar's commands ("Drucken", "Druck Vorschau", "Hilfe",
// "Schließen"), their start when first shown, and the page they draw with its working strings.
class ListPrintDialog : public QDialog, public controls::CommandTarget {
    Q_OBJECT
public:
    void onCommand(int id) override;

    virtual void OnInitDialog() = 0;
    virtual void OnDruckVorschau() = 0;
    virtual void OnDrucken() = 0;
    virtual void OnHilfe() = 0;

    // The sender line from the dealer's data of the page drawn last.
    void DrawSenderLine(gdi::CDC& dc, int left, int top, double scale, int width, int height, const QString& faceName,
                        int fontSize, int weight) const;

protected:
    explicit ListPrintDialog(QWidget* parent);
    void showEvent(QShowEvent* event) override;

    ListPage m_page; // the working strings of the page drawn last

private:
    bool m_initPending = true;
};

} // namespace printing
