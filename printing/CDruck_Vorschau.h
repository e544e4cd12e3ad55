#pragma once

#include "platform/gdi/CDC.h"
#include "printing/PageRenderer.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class CDruck_Vorschau;
}

class QScrollBar;

// The print preview: one printed page at a time as a white A4 sheet on grey, drawn for every paint by the
// renderer of the chosen form (registered per kind, printing/PageRendererRegistry.h), at 50 %, 100 %, 200 %
// (scrollable) or page size. Lists are paged. "Drucken" ends the dialog with IDOK and the caller prints;
// "Schließen" ends it with IDCANCEL.
class CDruck_Vorschau : public QDialog {
    Q_OBJECT
public:
    // Control and command ids.
    enum : int {
        IDC_DRUCKEN = 1081,
        IDC_SCHLIESSEN = 2,
        IDC_ZOOM = 1071,
        IDC_HILFE = 138,
        IDC_NAECHSTE = 333,
        IDC_VORHERIGE = 444,
        IDC_SEITE = 1084,
        IDC_HSCROLL = 1000,
        IDC_VSCROLL = 1001,
        IDC_SEITENBEREICH = 1005,
    };
    // Zoom indices, as the zoom box lists them.
    enum Zoom : int { Zoom50 = 0, Zoom100 = 1, Zoom200 = 2, ZoomPageSize = 3 };
    static constexpr int HorizontalScrollMax = 240;
    static constexpr int VerticalScrollMax = 587;
    static constexpr int ScrollPage = 50;

    // Where the sheet stands in a page area of w x h device units.
    struct PageGeometry {
        double scale = 1.0; // device units per millimetre
        int x0 = 0;         // the sheet's corner in whole millimetres
        int y0 = 0;
        int originX = 0; // the sheet's corner in device units, as the renderer gets it
        int originY = 0;
        gdi::RECT sheet; // the white sheet in device units
    };
    static PageGeometry pageGeometry(int width, int height, int zoomIndex, int horizontalPosition,
                                     int verticalPosition);

    explicit CDruck_Vorschau(QWidget* parent = nullptr);
    ~CDruck_Vorschau() override;

    // Inputs, set before the dialog runs.
    int PreviewKind = 0; // the form; a value outside 0 to 6 shows the removal receipt
    int Position = 0;    // receipts and letters: the entry's row; lists: the 0-based page shown
    int PageCount = 0;   // lists: the number of pages
    QString PeriodFrom;  // period list
    QString PeriodTo;
    int PeriodMode = 0;

    // The inputs as a renderer gets them (with the page now shown).
    printing::PageInputs inputs() const;

    // Draws the page area of width x height device units on dc at the zoom: grey background, white sheet, the
    // form's page. Nothing before the dialog is initialised.
    void DrawPreviewPage(gdi::CDC& dc, int width, int height, int zoomIndex);

    // The sheet of the page shown (a page of long values goes on on further sheets, which "&Nächste" shows
    // before a list's next page; a receipt or letter of more than one sheet shows the page controls for its
    // sheets), whether the page drawn last has a sheet after it, and how many sheets it has.
    int sheet() const { return m_sheet; }
    bool moreSheets() const { return m_moreSheets; }
    int sheetCount() const { return m_sheetCount; }

    int zoomIndex() const { return m_zoom; }
    int horizontalPosition() const { return m_hPos; }
    int verticalPosition() const { return m_vPos; }

    // Initialises the controls from the inputs; runs once, when the dialog is first shown.
    void OnInitDialog();
    void OnSelchangeZoom();
    void OnNaechste();
    void OnVorherige();
    void OnHilfe();
    // Scroll actions of the bars (QAbstractSlider::SliderAction).
    void OnVScroll(int action);
    void OnHScroll(int action);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int scrolled(int position, int action, const QScrollBar* bar, int maximum) const;
    void updatePageLabel();
    void updateSheetControls();
    void redrawPage();

    // The page label's width in the template, which a longer text widens.
    static constexpr int LabelMinimumWidth = 105;

    std::unique_ptr<Ui::CDruck_Vorschau> m_ui;
    bool m_initPending = true; // set until OnInitDialog; painting does nothing meanwhile
    int m_zoom = Zoom100;
    int m_hPos = 0;
    int m_vPos = 0;
    int m_sheet = 0;
    bool m_moreSheets = false;
    int m_sheetCount = 1;
};
