/*
 * The print preview dialog. Its first show runs OnInitDialog once: it fills the zoom box, hides
 * the scroll bars and sets up the paging controls. Every paint of the page area is caught in
 * eventFilter and handed to DrawPreviewPage. That function places the sheet with pageGeometry,
 * draws it, and lets the form's renderer draw the page of inputs(). The renderer reports whether
 * the page goes on to another sheet. Navigation moves through the sheets and pages, zoom and the
 * scroll bars move the sheet, and each of these only updates the state and asks for a repaint.
 */
#include "printing/CDruck_Vorschau.h"

#include "controls/ErrorReport.h"
#include "controls/HelpKey.h"
#include "ui_CDruck_Vorschau.h"

#include "platform/gdi/CPainterDC.h"
#include "platform/help/Help.h"
#include "printing/FormatText.h"
#include "printing/PageNumberFormat.h"
#include "printing/PageRendererRegistry.h"
#include "printing/PreviewKind.h"
#include "printing/SheetLabel.h"
#include "resources/StringTable.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>

using namespace printing;

namespace {

// A4 in millimetres; the zoom turns these into device units per millimetre.
constexpr int PageWidthMm = 210;
constexpr int PageHeightMm = 297;
constexpr int ScrollBarThickness = 18;

// The help page of each form's preview.
QString helpPage(int previewKind) {
    switch (previewKind) {
    case EntryReceipt:
        return QStringLiteral("Eingabe_Druck_Vorschau.htm");
    case PurchaseLetter:
        return QStringLiteral("Behörde_Druck_Vorschau_verkauf.htm");
    case SaleLetter:
        return QStringLiteral("Behörde_Duck_Vorschau_Kauf.htm");
    case JournalPage:
        return QStringLiteral("Journal_Druck_Vorschau.htm");
    default:
        return QStringLiteral("Austragung_Druck_Vorschau.htm");
    }
}

} // namespace

// The sheet's corner is worked out in whole millimetres, so the device origin is always a whole
// number of millimetres times the scale.
CDruck_Vorschau::PageGeometry CDruck_Vorschau::pageGeometry(int width, int height, int zoomIndex,
                                                            int horizontalPosition, int verticalPosition) {
    PageGeometry g;
    switch (zoomIndex) {
    case Zoom50:
        g.scale = 1.0;
        break;
    case Zoom100:
        g.scale = 2.0;
        break;
    case Zoom200:
        g.scale = 4.0;
        break;
    default: {
        // Page size fits the sheet into the area with 20 units spare across and 30 down; for an
        // area of 440 x 624, both ratios are 2, so the scale is 2.
        const double s = std::min(double(width - 20) / PageWidthMm, double(height - 30) / PageHeightMm);
        // An area 20 units wide or less gives a scale of 0 or below, and 1.0 is used instead.
        g.scale = s > 0 ? s : 1.0;
    }
    }
    const double s = g.scale;
    if (zoomIndex == Zoom200) {
        // At 200 % the scroll positions move the sheet a quarter millimetre per unit; for example,
        // a horizontal position of 240 gives x0 = 10 - 60 = -50, so the sheet starts 200 units
        // left of the area.
        g.x0 = int(10 - horizontalPosition * 0.25);
        g.y0 = int(10 - verticalPosition * 0.25);
    } else {
        // Other zooms centre the sheet across and truncate to whole millimetres: width 600 at
        // scale 2 gives (600 - 420) / 2 / 2 = 45, so the sheet spans 90 to 510. An area narrower
        // than the sheet gives a negative x0.
        g.x0 = int((width - PageWidthMm * s) / 2 / s);
        g.y0 = 5;
    }
    // Because x0 and y0 are whole millimetres, the sheet's top left corner and the renderer's
    // origin are the same point.
    g.sheet = {int(s * g.x0), int(s * g.y0), int(s * (g.x0 + PageWidthMm)), int(s * (g.y0 + PageHeightMm))};
    g.originX = int(g.x0 * s);
    g.originY = int(g.y0 * s);
    return g;
}

CDruck_Vorschau::CDruck_Vorschau(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CDruck_Vorschau>()) {
    m_ui->setupUi(this);
    // The page area paints every pixel itself (grey background, white sheet), so Qt does not need
    // to clear it first.
    m_ui->id1005->setAttribute(Qt::WA_OpaquePaintEvent);
    m_ui->id1005->installEventFilter(this);
    m_ui->id1001->setFixedWidth(ScrollBarThickness);
    m_ui->id1000->setFixedHeight(ScrollBarThickness);
    // The page area keeps its size whether the bars show or not.
    for (QScrollBar* bar : {m_ui->id1000, m_ui->id1001}) {
        QSizePolicy policy = bar->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        bar->setSizePolicy(policy);
    }

    connect(m_ui->id1081, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->id138, &QPushButton::clicked, this, controls::Guarded(this, &CDruck_Vorschau::OnHilfe));
    controls::HelpKeyClicks(m_ui->id138);
    connect(m_ui->id333, &QPushButton::clicked, this, controls::Guarded(this, &CDruck_Vorschau::OnNaechste));
    connect(m_ui->id444, &QPushButton::clicked, this, controls::Guarded(this, &CDruck_Vorschau::OnVorherige));
    connect(m_ui->id1071, &QComboBox::currentIndexChanged, this,
            controls::Guarded(this, &CDruck_Vorschau::OnSelchangeZoom));
    connect(m_ui->id1001, &QScrollBar::actionTriggered, this, controls::Guarded(this, &CDruck_Vorschau::OnVScroll));
    connect(m_ui->id1000, &QScrollBar::actionTriggered, this, controls::Guarded(this, &CDruck_Vorschau::OnHScroll));
}

CDruck_Vorschau::~CDruck_Vorschau() = default;

PageInputs CDruck_Vorschau::inputs() const {
    // The sheet shown goes with the inputs, so the renderer draws that sheet of the page.
    return PageInputs{Position, PageCount, PeriodFrom, PeriodTo, PeriodMode, m_sheet};
}

void CDruck_Vorschau::showEvent(QShowEvent* event) {
    // Only the first show initialises; later shows find the flag cleared.
    if (m_initPending)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CDruck_Vorschau::OnInitDialog() {
    if (!m_initPending)
        return;
    m_hPos = 0;
    m_vPos = 0;
    {
        // Blocked so that refilling the box and choosing 100 % does not reach OnSelchangeZoom;
        // m_zoom is set directly below instead.
        const QSignalBlocker block(m_ui->id1071);
        m_ui->id1071->clear();
        m_ui->id1071->addItems(
            {QStringLiteral("50%"), QStringLiteral("100%"), QStringLiteral("200%"), resources::LoadString(521)});
        m_ui->id1071->setCurrentIndex(Zoom100);
    }
    m_zoom = Zoom100;
    m_initPending = false;

    // Receipts and letters start without paging controls; updateSheetControls shows them once a
    // drawing reports more than one sheet.
    if (IsEntryForm(PreviewKind)) {
        m_ui->id1084->hide();
        m_ui->id333->hide();
        m_ui->id444->hide();
    } else {
        // "Vorherige" is enabled only past the first page, and "Nächste" only when the list has at
        // least two pages.
        m_ui->id444->setEnabled(Position != 0);
        m_ui->id333->setEnabled(PageCount >= 2);
        updatePageLabel();
    }

    // The bars get their ranges here but stay hidden until 200 % is chosen.
    m_ui->id1000->setRange(0, HorizontalScrollMax);
    m_ui->id1001->setRange(0, VerticalScrollMax);
    for (QScrollBar* bar : {m_ui->id1000, m_ui->id1001}) {
        bar->setSingleStep(1);
        bar->setPageStep(ScrollPage);
        bar->setValue(0);
        bar->hide();
    }
}

void CDruck_Vorschau::DrawPreviewPage(gdi::CDC& dc, int width, int height, int zoomIndex) {
    if (m_initPending)
        return;
    // Drawing is clipped to the page area, so a sheet moved by scrolling cannot paint outside it.
    gdi::CRgn area;
    area.CreateRectRgn(0, 0, width, height);
    dc.SelectClipRgn(&area);

    const PageGeometry g = pageGeometry(width, height, zoomIndex, m_hPos, m_vPos);

    gdi::CPen noPen(gdi::PS_NULL, 0, 0);
    gdi::CBrush grey(gdi::RGB(192, 192, 192));
    gdi::CPen* oldPen = dc.SelectObject(&noPen);
    gdi::CBrush* oldBrush = dc.SelectObject(&grey);
    // With the null pen the grey background has no outline.
    dc.Rectangle(0, 0, width, height);
    dc.SelectObject(oldPen); // the sheet is outlined by the context's own pen

    gdi::CBrush white(gdi::RGB(255, 255, 255));
    dc.SelectObject(&white);
    dc.Rectangle(g.sheet.left, g.sheet.top, g.sheet.right, g.sheet.bottom);
    dc.SelectObject(oldBrush);

    // The same flags as on paper, so that the preview shows the lines the printer makes.
    bool more = false;
    // The renderer may raise count; it is then kept at least one past the sheet shown, or two past
    // it when more follow, e.g. sheet 1 with more gives at least 3.
    int count = 1;
    DrawFormPage(dc, PreviewKind, inputs(), g.originX, g.originY, g.scale, TextFlagsOf(PreviewKind), &more, &count);
    count = std::max(count, m_sheet + (more ? 2 : 1));
    // Controls change only when the report differs, so a plain repaint does not reset the buttons
    // or the label.
    if (more != m_moreSheets || count != m_sheetCount) {
        // The page goes on on a further sheet: "&Nächste" shows it.
        m_moreSheets = more;
        m_sheetCount = count;
        updateSheetControls();
    }

    dc.SelectClipRgn(nullptr);
}

bool CDruck_Vorschau::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->id1005 && event->type() == QEvent::Paint) {
        QPainter painter(m_ui->id1005);
        gdi::CPainterDC dc(painter);
        DrawPreviewPage(dc, m_ui->id1005->width(), m_ui->id1005->height(), m_zoom);
        return true;
    }
    // The wheel over the sheet scrolls it as the vertical bar does, when there is one.
    if (watched == m_ui->id1005 && event->type() == QEvent::Wheel && m_ui->id1001->isVisible()) {
        // The wheel event is sent on to the vertical bar, so it scrolls the same way the bar does.
        QCoreApplication::sendEvent(m_ui->id1001, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CDruck_Vorschau::redrawPage() {
    m_ui->id1005->update();
}

void CDruck_Vorschau::OnSelchangeZoom() {
    if (m_initPending)
        return;
    m_zoom = m_ui->id1071->currentIndex();
    // Switching to 200 % starts at the top left. Other zooms keep the old positions, which
    // pageGeometry ignores outside 200 %.
    const bool scrollable = m_zoom == Zoom200;
    if (scrollable) {
        m_hPos = 0;
        m_vPos = 0;
        m_ui->id1000->setValue(0);
        m_ui->id1001->setValue(0);
    }
    m_ui->id1000->setVisible(scrollable);
    m_ui->id1001->setVisible(scrollable);
    redrawPage();
}

// The new position for a bar action: 1 per single step, ScrollPage (50) per page step, the thumb's
// position when dragged, and 0 or `maximum` at the ends. For example, 580 plus a page step gives
// 630, past VerticalScrollMax of 587.
int CDruck_Vorschau::scrolled(int position, int action, const QScrollBar* bar, int maximum) const {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return position - 1;
    case QAbstractSlider::SliderSingleStepAdd:
        return position + 1;
    case QAbstractSlider::SliderPageStepSub:
        return position - ScrollPage;
    case QAbstractSlider::SliderPageStepAdd:
        return position + ScrollPage;
    case QAbstractSlider::SliderMove:
        return bar->sliderPosition();
    case QAbstractSlider::SliderToMinimum:
        return 0;
    case QAbstractSlider::SliderToMaximum:
        return maximum;
    default:
        return position;
    }
}

// The position follows the actions without a limit, so the sheet can move past the range; the thumb shows
// the position within it.
void CDruck_Vorschau::OnVScroll(int action) {
    m_vPos = scrolled(m_vPos, action, m_ui->id1001, VerticalScrollMax);
    // actionTriggered arrives before the bar applies its action, so setting the slider position
    // here makes the bar follow m_vPos instead of its own step.
    m_ui->id1001->setSliderPosition(m_vPos);
    redrawPage();
}

void CDruck_Vorschau::OnHScroll(int action) {
    m_hPos = scrolled(m_hPos, action, m_ui->id1000, HorizontalScrollMax);
    // Horizontal counterpart of OnVScroll, limited by HorizontalScrollMax instead.
    m_ui->id1000->setSliderPosition(m_hPos);
    redrawPage();
}

void CDruck_Vorschau::updatePageLabel() {
    QString label;
    if (IsEntryForm(PreviewKind)) {
        // Receipts and letters have no page number, only their sheet.
        label = SheetOfText(m_sheet, m_sheetCount);
    } else {
        // Lists count pages from 1: Position 0 of 3 pages shows page 1 of 3.
        label = FormatPageOf(resources::LoadString(528), Position + 1, PageCount);
        // A page of more than one sheet names the sheet shown.
        if (m_sheetCount > 1)
            label += QStringLiteral(", ") + SheetOfText(m_sheet, m_sheetCount);
    }
    m_ui->id1084->setText(label);
    // The label is as wide as its text, whatever it is set to after the dialog was laid out.
    m_ui->id1084->setMinimumWidth(std::max(LabelMinimumWidth, m_ui->id1084->sizeHint().width()));
}

// For lists this only ever enables "Nächste". The navigation handlers do the disabling, because
// the list's own next page also keeps that button enabled.
void CDruck_Vorschau::updateSheetControls() {
    if (IsEntryForm(PreviewKind)) {
        // A receipt or letter of one sheet has no paging; one of more sheets pages through them.
        const bool paged = m_sheetCount > 1;
        m_ui->id1084->setVisible(paged);
        m_ui->id333->setVisible(paged);
        m_ui->id444->setVisible(paged);
        m_ui->id333->setEnabled(m_moreSheets);
        m_ui->id444->setEnabled(m_sheet > 0);
    } else if (m_moreSheets) {
        m_ui->id333->setEnabled(true);
    }
    updatePageLabel();
}

void CDruck_Vorschau::OnNaechste() {
    if (m_moreSheets) {
        // The next sheet of the same page first; whether it has one after it shows when it is drawn.
        ++m_sheet;
        // Cleared until the next drawing reports whether this sheet has another after it.
        // Meanwhile "Nächste" stays enabled only when the list has a further page.
        m_moreSheets = false;
        m_ui->id444->setEnabled(true);
        m_ui->id333->setEnabled(!IsEntryForm(PreviewKind) && Position < PageCount - 1);
    } else if (!IsEntryForm(PreviewKind) && Position < PageCount - 1) {
        // A new page starts at its first sheet, assumed to be its only one until it is drawn; with
        // PageCount 3, going from Position 1 to 2 disables "Nächste".
        ++Position;
        m_sheet = 0;
        m_sheetCount = 1;
        if (Position != 0)
            m_ui->id444->setEnabled(true);
        if (Position >= PageCount - 1)
            m_ui->id333->setEnabled(false);
    } else {
        m_ui->id333->setEnabled(false);
    }
    updatePageLabel();
    redrawPage();
}

void CDruck_Vorschau::OnVorherige() {
    if (m_sheet > 0) {
        --m_sheet;
        // The sheet just left lies after this one, so there are more sheets without drawing again.
        m_moreSheets = true;
        m_ui->id333->setEnabled(true);
        m_ui->id444->setEnabled((!IsEntryForm(PreviewKind) && Position != 0) || m_sheet > 0);
    } else if (!IsEntryForm(PreviewKind) && Position > 0) {
        --Position;
        // Going back a page lands on that page's first sheet (m_sheet is already 0); whether it
        // has more sheets shows when it is drawn.
        m_moreSheets = false;
        m_sheetCount = 1;
        if (Position < PageCount - 1)
            m_ui->id333->setEnabled(true);
        if (Position == 0)
            m_ui->id444->setEnabled(false);
    } else {
        m_ui->id444->setEnabled(false);
    }
    updatePageLabel();
    redrawPage();
}

void CDruck_Vorschau::OnHilfe() {
    help::ShowChmHelp(helpPage(PreviewKind));
}
