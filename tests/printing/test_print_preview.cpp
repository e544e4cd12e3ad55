// The print preview: where the sheet and the page stand at each zoom, what the form's renderer is handed,
// paging, zoom and scrolling on the real dialog, help pages, and how the dialog ends.
#include "platform/gdi/CRecordingDC.h"
#include "platform/help/Help.h"
#include "printing/CDruck_Vorschau.h"
#include "printing/PreviewKind.h"
#include "tests/printing/TestPageRenderer.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Waits.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace printing;
using gdi::RECT;

namespace {

// Controls are found by their object name "id" followed by the number; a missing one stops the run
// at once instead of crashing later on a null pointer.
template <class T> T* control(QWidget* dialog, int id) {
    T* w = dialog->findChild<T*>(QStringLiteral("id%1").arg(id));
    if (!w)
        qFatal("control id%d missing", id);
    return w;
}

// A preview shown (initialised) with the given inputs.
struct ShownPreview {
    CDruck_Vorschau dialog;
    // The dialog is shown and exposed before any check, so its initialisation has run and its
    // controls have their geometry.
    ShownPreview(int kind, int position, int pageCount) {
        dialog.PreviewKind = kind;
        dialog.Position = position;
        dialog.PageCount = pageCount;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, testwait::kHangGuardMs));
    }
    QWidget* area() { return control<QWidget>(&dialog, 1005); }
    QPushButton* next() { return control<QPushButton>(&dialog, 333); }
    QPushButton* previous() { return control<QPushButton>(&dialog, 444); }
    QLabel* label() { return control<QLabel>(&dialog, 1084); }
    QComboBox* zoom() { return control<QComboBox>(&dialog, 1071); }
    QScrollBar* hbar() { return control<QScrollBar>(&dialog, 1000); }
    QScrollBar* vbar() { return control<QScrollBar>(&dialog, 1001); }
    // The last call the page area's paint made to the renderer.
    RendererCall repaint() {
        rendererCalls().clear();
        area()->repaint();
        if (rendererCalls().isEmpty())
            qFatal("the page area did not draw the page");
        return rendererCalls().last();
    }
};

} // namespace

class TestPrintPreview : public QObject {
    Q_OBJECT
private slots:
    void geometryByZoom_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("hpos");
        QTest::addColumn<int>("vpos");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("x0");
        QTest::addColumn<int>("y0");
        QTest::addColumn<int>("originX");
        QTest::addColumn<int>("originY");
        // 100 %: 420 x 594 units, centred in whole millimetres, 5 mm below the top.
        QTest::newRow("100% in 600") << 600 << 700 << 1 << 0 << 0 << 2.0 << 45 << 5 << 90 << 10;
        QTest::newRow("100% in 601") << 601 << 700 << 1 << 0 << 0 << 2.0 << 45 << 5 << 90 << 10;
        // At 50 % the scale is 1: (600 - 210) / 2 = 195 mm from the left, origin 195.
        QTest::newRow("50% in 600") << 600 << 700 << 0 << 0 << 0 << 1.0 << 195 << 5 << 195 << 5;
        // 100 % wider than the area: the corner goes left of it, truncated toward zero.
        QTest::newRow("100% in 300") << 300 << 700 << 1 << 0 << 0 << 2.0 << -30 << 5 << -60 << 10;
        QTest::newRow("page size 230x327") << 230 << 327 << 3 << 0 << 0 << 1.0 << 10 << 5 << 10 << 5;
        // Fitted to the page: 590 / 297 is about 1.987 units per mm; x0 56 gives originX int(56 *
        // 1.987) = 111 and y0 5 gives originY int(9.93) = 9.
        QTest::newRow("page size 640x620") << 640 << 620 << 3 << 0 << 0 << 590.0 / 297 << 56 << 5 << 111 << 9;
        // An area too small on either side falls back to scale 1; 20 units wide gives x0 = (20 -
        // 210) / 2 = -95.
        QTest::newRow("page size too small w") << 20 << 600 << 3 << 0 << 0 << 1.0 << -95 << 5 << -95 << 5;
        QTest::newRow("page size too small h") << 600 << 30 << 3 << 0 << 0 << 1.0 << 195 << 5 << 195 << 5;
        // 200 %: the scroll positions move the corner; the width plays no part.
        QTest::newRow("200% at 0") << 600 << 700 << 2 << 0 << 0 << 4.0 << 10 << 10 << 40 << 40;
        // At the bar maxima x0 = 10 - 240 * 0.25 = -50 and y0 = 10 - 587 * 0.25 = -136.75,
        // truncated to -136, so originY = -136 * 4 = -544.
        QTest::newRow("200% at maxima") << 600 << 700 << 2 << 240 << 587 << 4.0 << -50 << -136 << -200 << -544;
        // A slightly negative position still moves the corner: 10 + 3 * 0.25 = 10.75 truncates to
        // 10.
        QTest::newRow("200% above the top") << 600 << 700 << 2 << 0 << -3 << 4.0 << 10 << 10 << 40 << 40;
        // hpos -8 gives 10 + 2 = 12 mm and vpos -40 gives 10 + 10 = 20 mm, origins 48 and 80.
        QTest::newRow("200% far above") << 600 << 700 << 2 << -8 << -40 << 4.0 << 12 << 20 << 48 << 80;
    }
    void geometryByZoom() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, zoom);
        QFETCH(int, hpos);
        QFETCH(int, vpos);
        const auto g = CDruck_Vorschau::pageGeometry(w, h, zoom, hpos, vpos);
        QFETCH(double, scale);
        QCOMPARE(g.scale, scale);
        QTEST(g.x0, "x0");
        QTEST(g.y0, "y0");
        QTEST(g.originX, "originX");
        QTEST(g.originY, "originY");
        // The sheet's rectangle is each millimetre edge times the scale, truncated: at 100 % in
        // 600 this is 90, 10, int(2 * 255) = 510 and int(2 * 302) = 604.
        QCOMPARE(g.sheet.left, int(g.scale * g.x0));
        QCOMPARE(g.sheet.top, int(g.scale * g.y0));
        QCOMPARE(g.sheet.right, int(g.scale * (g.x0 + 210)));
        QCOMPARE(g.sheet.bottom, int(g.scale * (g.y0 + 297)));
    }

    void drawsGreyAreaWhiteSheetAndThePageOnTheRecordingDevice() {
        ScopedTestRenderer journal(JournalPage, "Journal");
        CDruck_Vorschau dialog;
        dialog.PreviewKind = JournalPage;
        dialog.Position = 2;
        dialog.PageCount = 5;
        gdi::CRecordingDC dc(gdi::CRecordingDC::SyntheticFont{});
        rendererCalls().clear();
        // Before OnInitDialog the preview draws nothing at all, not even the grey area.
        dialog.DrawPreviewPage(dc, 600, 700, CDruck_Vorschau::Zoom100);
        QVERIFY2(dc.shapes().empty() && rendererCalls().isEmpty(), "nothing is drawn before the initialisation");

        // Called directly, without showing the dialog, to set up the preview for drawing.
        dialog.OnInitDialog();
        dialog.DrawPreviewPage(dc, 600, 700, CDruck_Vorschau::Zoom100);
        QVERIFY(dc.shapes().size() >= 2);
        // The first shape fills the whole area grey with no outline, clipped to the area.
        const auto& grey = dc.shapes()[0];
        QCOMPARE(grey.rect, (RECT{0, 0, 600, 700}));
        QCOMPARE(grey.pen.lopnStyle, gdi::PS_NULL);
        QCOMPARE(grey.brush.lbColor, gdi::RGB(192, 192, 192));
        QCOMPARE(grey.clipRegion, std::optional<RECT>(RECT{0, 0, 600, 700}));
        // The second is the white sheet at its 100 % place in 600 x 700, with a 1-unit black pen.
        const auto& sheet = dc.shapes()[1];
        QCOMPARE(sheet.rect, (RECT{90, 10, 510, 604}));
        QCOMPARE(sheet.brush.lbColor, gdi::RGB(255, 255, 255));
        QCOMPARE(sheet.pen, (gdi::LOGPEN{gdi::PS_SOLID, 1, gdi::RGB(0, 0, 0)}));

        QCOMPARE(rendererCalls().size(), 1);
        const RendererCall& call = rendererCalls()[0];
        QCOMPARE(call.form, QString("Journal"));
        QCOMPARE(call.originX, 90);
        QCOMPARE(call.originY, 10);
        QCOMPARE(call.scale, 2.0);
        QCOMPARE(call.textFlags, 0);
        QCOMPARE(call.Position, 2);
        QCOMPARE(call.EntryCount, 5);
        // The renderer draws under the same clip as the grey area, so ink cannot leave the area.
        QCOMPARE(call.clip, std::optional<RECT>(RECT{0, 0, 600, 700}));
        // The page's texts are placed from the origin; the clip is removed afterwards.
        QCOMPARE(dc.texts().front().x, 90 + 50);
        QCOMPARE(dc.texts().front().y, 10 + 60);
        QCOMPARE(dc.texts().front().text, testPageTitle("Journal", 2, 5));
        // After drawing, the clip is removed and the device's font is back to its default.
        QCOMPARE(dc.clipRegion(), std::nullopt);
        QCOMPARE(dc.selectedFont(), gdi::CRecordingDC(gdi::CRecordingDC::SyntheticFont{}).selectedFont());
    }

    void withoutARendererOnlyTheSheetIsDrawn() {
        CDruck_Vorschau dialog;
        // No test renderer is registered for EntryReceipt in this test.
        dialog.PreviewKind = EntryReceipt;
        dialog.OnInitDialog();
        gdi::CRecordingDC dc(gdi::CRecordingDC::SyntheticFont{});
        dialog.DrawPreviewPage(dc, 300, 400, CDruck_Vorschau::ZoomPageSize);
        // Without a renderer only the grey area and the sheet are drawn, and no text.
        QCOMPARE(dc.shapes().size(), size_t(2));
        QVERIFY(dc.texts().empty());
    }

    void entryFormsHideThePageControls_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("paged");
        // Kinds 0 to 3 are entry forms and hide the paging; 4 to 6, and kinds 7 and -1 that are
        // not forms, show it.
        for (int kind : {0, 1, 2, 3})
            QTest::addRow("kind %d", kind) << kind << false;
        for (int kind : {4, 5, 6, 7, -1})
            QTest::addRow("kind %d", kind) << kind << true;
    }
    void entryFormsHideThePageControls() {
        QFETCH(int, kind);
        QFETCH(bool, paged);
        ShownPreview p(kind, 0, 3);
        QCOMPARE(p.label()->isVisible(), paged);
        QCOMPARE(p.next()->isVisible(), paged);
        QCOMPARE(p.previous()->isVisible(), paged);
        // At the default 100 % both scroll bars are hidden.
        QVERIFY(!p.hbar()->isVisible());
        QVERIFY(!p.vbar()->isVisible());
        QCOMPARE(p.dialog.windowTitle(), QString("Druck Vorschau"));
        // The zoom list starts at index 1, "100%".
        QCOMPARE(p.zoom()->currentIndex(), 1);
        QStringList items;
        for (int i = 0; i < p.zoom()->count(); ++i)
            items << p.zoom()->itemText(i);
        QCOMPARE(items, QStringList({"50%", "100%", "200%", QString::fromUtf8("Seitengröße")}));
    }

    void kindSevenShowsTheRemovalReceiptWithListControls() {
        ScopedTestRenderer removal(RemovalReceipt, "Austragung");
        // Kind 7 draws as the removal receipt but keeps the list controls, since the controls
        // follow the kind as given.
        ShownPreview p(7, 4, 1);
        QVERIFY(p.label()->isVisible());
        // The label is not held to the count: position 4 of 1 reads "Seite 5 von 1".
        QCOMPARE(p.label()->text(), QString("Seite 5 von 1"));
        const RendererCall call = p.repaint();
        QCOMPARE(call.form, QString("Austragung"));
        QCOMPARE(call.Position, 4);
    }

    void pageControlsAtTheStart_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("nextEnabled");
        QTest::addColumn<bool>("previousEnabled");
        QTest::addColumn<QString>("label");
        QTest::newRow("one page") << 0 << 1 << false << false << "Seite 1 von 1";
        // With no pages the label still reads page 1, with both buttons disabled.
        QTest::newRow("no pages") << 0 << 0 << false << false << "Seite 1 von 0";
        QTest::newRow("first of three") << 0 << 3 << true << false << "Seite 1 von 3";
        QTest::newRow("second of three") << 1 << 3 << true << true << "Seite 2 von 3";
    }
    void pageControlsAtTheStart() {
        QFETCH(int, position);
        QFETCH(int, count);
        ShownPreview p(JournalPage, position, count);
        QTEST(p.next()->isEnabled(), "nextEnabled");
        QTEST(p.previous()->isEnabled(), "previousEnabled");
        QTEST(p.label()->text(), "label");
    }

    void pagingThroughAListStopsAtBothEnds() {
        ScopedTestRenderer stock(StockPage, "Bestand");
        ShownPreview p(StockPage, 0, 3);
        QCOMPARE(p.repaint().Position, 0);

        QTest::mouseClick(p.next(), Qt::LeftButton);
        QCOMPARE(p.dialog.Position, 1);
        QCOMPARE(p.label()->text(), QString("Seite 2 von 3"));
        QVERIFY(p.previous()->isEnabled());
        QVERIFY(p.next()->isEnabled());
        QCOMPARE(p.repaint().Position, 1);

        QTest::mouseClick(p.next(), Qt::LeftButton);
        QCOMPARE(p.dialog.Position, 2);
        QCOMPARE(p.label()->text(), QString("Seite 3 von 3"));
        QVERIFY(!p.next()->isEnabled());
        const RendererCall last = p.repaint();
        QCOMPARE(last.Position, 2);
        QCOMPARE(last.EntryCount, 3);
        // Past the end nothing moves (a disabled button takes no click; the handler itself holds too).
        p.dialog.OnNaechste();
        QCOMPARE(p.dialog.Position, 2);
        QVERIFY(!p.next()->isEnabled());

        QTest::mouseClick(p.previous(), Qt::LeftButton);
        QTest::mouseClick(p.previous(), Qt::LeftButton);
        QCOMPARE(p.dialog.Position, 0);
        QCOMPARE(p.label()->text(), QString("Seite 1 von 3"));
        QVERIFY(!p.previous()->isEnabled());
        QVERIFY(p.next()->isEnabled());
        // Likewise at the start: the handler must not move before page 0.
        p.dialog.OnVorherige();
        QCOMPARE(p.dialog.Position, 0);
        QCOMPARE(p.repaint().Position, 0);
    }

    // A list page whose values take two sheets: "&Nächste" shows its second sheet before the next page, the
    // label names the sheet, and "&Vorherige" goes back the same way.
    void pagingShowsEverySheetOfAPage() {
        // After each draw the renderer reports its sheets: page 0 has two, so MoreSheets is true
        // only on its first sheet.
        struct TwoSheets : PageRenderer {
            QList<std::pair<int, int>>* drawn;
            explicit TwoSheets(QList<std::pair<int, int>>* d) : drawn(d) {}
            void DrawPrintPage(gdi::CDC&, int, int, double, int) override {
                drawn->append({Position, Sheet});
                MoreSheets = Position == 0 && Sheet == 0;
                SheetCount = Position == 0 ? 2 : 1;
            }
        };
        QList<std::pair<int, int>> drawn;
        // Registering returns the factory it replaces, which is put back once the dialog below is
        // gone.
        PageRendererFactory previous =
            registerPageRenderer(JournalPage, [&drawn] { return std::make_unique<TwoSheets>(&drawn); });
        {
            ShownPreview p(JournalPage, 0, 2);
            // The sheet count is known only after the renderer has drawn, so each check of the
            // label follows a repaint.
            p.area()->repaint();
            QCOMPARE(p.label()->text(), QString("Seite 1 von 2, Blatt 1 von 2"));
            QVERIFY(p.next()->isEnabled());
            QVERIFY(!p.previous()->isEnabled());
            // "&Nächste" first moves to the second sheet of page 0, not to page 1.
            QTest::mouseClick(p.next(), Qt::LeftButton);
            p.area()->repaint();
            QCOMPARE(p.dialog.Position, 0);
            QCOMPARE(p.dialog.sheet(), 1);
            QCOMPARE(p.label()->text(), QString("Seite 1 von 2, Blatt 2 von 2"));
            QVERIFY(p.previous()->isEnabled());
            QVERIFY(p.next()->isEnabled());
            QTest::mouseClick(p.next(), Qt::LeftButton);
            p.area()->repaint();
            QCOMPARE(p.dialog.Position, 1);
            QCOMPARE(p.dialog.sheet(), 0);
            QCOMPARE(p.label()->text(), QString("Seite 2 von 2"));
            QVERIFY(!p.next()->isEnabled());
            // From page 1, "&Vorherige" goes back to page 0 at its first sheet.
            QTest::mouseClick(p.previous(), Qt::LeftButton);
            p.area()->repaint();
            QCOMPARE(p.dialog.Position, 0);
            QCOMPARE(p.dialog.sheet(), 0);
            QVERIFY(p.next()->isEnabled());
            // The second sheet of page 0 was drawn, not only named in the label.
            QVERIFY(drawn.contains(std::pair{0, 1}));
        }
        registerPageRenderer(JournalPage, std::move(previous));
    }

    // A receipt or letter of one sheet has no page controls; one of three sheets shows them for its sheets,
    // "Blatt n von m" in the label, and never moves to another entry.
    void letterOfSeveralSheetsPagesThroughThem() {
        // Reports count sheets and sets MoreSheets on every sheet but the last.
        struct Sheets : PageRenderer {
            QList<std::pair<int, int>>* drawn;
            int count;
            Sheets(QList<std::pair<int, int>>* d, int c) : drawn(d), count(c) {}
            void DrawPrintPage(gdi::CDC&, int, int, double, int) override {
                drawn->append({Position, Sheet});
                SheetCount = count;
                MoreSheets = Sheet < count - 1;
            }
        };
        QList<std::pair<int, int>> drawn;
        int count = 1;
        // count is captured by reference, so setting it below changes the renderers created after
        // that.
        PageRendererFactory previous =
            registerPageRenderer(SaleLetter, [&drawn, &count] { return std::make_unique<Sheets>(&drawn, count); });
        {
            ShownPreview p(SaleLetter, 7, 0);
            p.area()->repaint();
            // With a single sheet a letter shows none of the page controls.
            QVERIFY(!p.label()->isVisible());
            QVERIFY(!p.next()->isVisible());
            QVERIFY(!p.previous()->isVisible());
        }
        count = 3;
        {
            ShownPreview p(SaleLetter, 7, 0);
            p.area()->repaint();
            QVERIFY(p.label()->isVisible());
            // A letter's label names only the sheet, with no page number.
            QCOMPARE(p.label()->text(), QString("Blatt 1 von 3"));
            QVERIFY(p.next()->isVisible() && p.next()->isEnabled());
            QVERIFY(p.previous()->isVisible() && !p.previous()->isEnabled());
            for (int sheet = 1; sheet < 3; ++sheet) {
                QTest::mouseClick(p.next(), Qt::LeftButton);
                p.area()->repaint();
                // Paging a letter moves through its sheets only; the position stays at row 7.
                QCOMPARE(p.dialog.Position, 7);
                QCOMPARE(p.dialog.sheet(), sheet);
                QCOMPARE(p.label()->text(), QString("Blatt %1 von 3").arg(sheet + 1));
                QVERIFY(p.previous()->isEnabled());
            }
            QVERIFY(!p.next()->isEnabled());
            QTest::mouseClick(p.previous(), Qt::LeftButton);
            QTest::mouseClick(p.previous(), Qt::LeftButton);
            p.area()->repaint();
            QCOMPARE(p.dialog.sheet(), 0);
            QCOMPARE(p.dialog.Position, 7);
            QVERIFY(!p.previous()->isEnabled());
            QVERIFY(p.next()->isEnabled());
            // Every sheet drawn in this test was for row 7.
            for (const auto& [position, sheet] : drawn)
                QCOMPARE(position, 7);
        }
        registerPageRenderer(SaleLetter, std::move(previous));
    }

    // The page label shows its whole text, however many pages and sheets it counts.
    void pageLabelIsNeverCut_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("pages");
        // Labels with five-digit page numbers, which need the most width.
        QTest::newRow("page 2 of 10000") << 1 << 10000;
        QTest::newRow("page 99999 of 99999") << 99998 << 99999;
    }
    void pageLabelIsNeverCut() {
        QFETCH(int, position);
        QFETCH(int, pages);
        ScopedTestRenderer journal(JournalPage, "Journal");
        ShownPreview p(JournalPage, position, pages);
        p.area()->repaint();
        // Pending events are handled so the label's new size is laid out before it is measured.
        QCoreApplication::processEvents();
        QLabel* label = p.label();
        QCOMPARE(label->text(), QString("Seite %1 von %2").arg(position + 1).arg(pages));
        // The width the label's whole text needs in its own font.
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(label->contentsRect().width() >= needed,
                 qPrintable(QString("%1 < %2").arg(label->contentsRect().width()).arg(needed)));
        // Inside the window, clear of its edge.
        const QPoint right = label->mapTo(&p.dialog, QPoint(label->contentsRect().left() + needed, 0));
        // The end of the text must lie at least 4 pixels inside the dialog's right edge.
        QVERIFY2(right.x() + 4 <= p.dialog.width(),
                 qPrintable(QString("text ends at %1 of %2").arg(right.x()).arg(p.dialog.width())));
    }

    void theWidgetDrawsAtTheAreasGeometryForEachZoom() {
        ScopedTestRenderer journal(JournalPage, "Journal");
        ShownPreview p(JournalPage, 0, 2);
        const int w = p.area()->width(), h = p.area()->height();
        QVERIFY(w > 400 && h > 400);
        // Visits every zoom index, ending at 100 % after 200 % so a change back from 200 % is
        // covered.
        for (int zoom : {1, 0, 3, 2, 1}) {
            p.zoom()->setCurrentIndex(zoom);
            QCOMPARE(p.dialog.zoomIndex(), zoom);
            const auto g = CDruck_Vorschau::pageGeometry(w, h, zoom, 0, 0);
            const RendererCall call = p.repaint();
            QCOMPARE(call.originX, g.originX);
            QCOMPARE(call.originY, g.originY);
            QCOMPARE(call.scale, g.scale);
            QCOMPARE(call.clip, std::optional<RECT>(RECT{0, 0, w, h}));
            // The scroll bars show only at 200 %.
            QCOMPARE(p.hbar()->isVisible(), zoom == 2);
            QCOMPARE(p.vbar()->isVisible(), zoom == 2);
            // The area keeps its size whether the bars show or not.
            QCOMPARE(p.area()->size(), QSize(w, h));
        }
        // The default 100 %: the origin 5 mm down and centred in whole millimetres.
        QCOMPARE(p.repaint().originX, int((w - 420) / 2 / 2) * 2);
        // A larger dialog gives a larger area, and the sheet is centred in it.
        p.dialog.resize(p.dialog.width() + 200, p.dialog.height() + 100);
        // The new size reaches the area through layout, so the check waits for it.
        QTRY_COMPARE_WITH_TIMEOUT(p.area()->width(), w + 200, testwait::kHangGuardMs);
        QCOMPARE(p.area()->height(), h + 100);
        QCOMPARE(p.repaint().originX, int((w + 200 - 420) / 2 / 2) * 2);
        p.dialog.resize(p.dialog.width() - 200, p.dialog.height() - 100);
        QTRY_COMPARE_WITH_TIMEOUT(p.area()->width(), w, testwait::kHangGuardMs);

        // What the widget shows: grey around, the white sheet, the page's ink.
        p.zoom()->setCurrentIndex(1);
        const QImage shot = p.area()->grab().toImage();
        const auto g = CDruck_Vorschau::pageGeometry(w, h, 1, 0, 0);
        // The grabbed image may have more pixels than logical units, so coordinates are scaled by
        // its pixel ratio.
        const qreal dpr = shot.devicePixelRatio();
        auto at = [&](int x, int y) { return shot.pixelColor(int(x * dpr), int(y * dpr)); };
        QCOMPARE(at(2, 2), QColor(192, 192, 192));
        QCOMPARE(at(g.sheet.left + 5, g.sheet.top + 5), QColor(255, 255, 255));
        // On the sheet's left edge the black pen shows.
        QCOMPARE(at(g.sheet.left, g.sheet.top + 100), QColor(0, 0, 0));
    }

    void scrollingAt200Percent() {
        ScopedTestRenderer removal(RemovalReceipt, "Austragung");
        ShownPreview p(RemovalReceipt, 0, 0);
        p.zoom()->setFocus();
        // One step down the list from "100%" selects "200%", as the user would.
        QTest::keyClick(p.zoom(), Qt::Key_Down); // as the user picks "200%"
        QCOMPARE(p.dialog.zoomIndex(), 2);
        QVERIFY(p.vbar()->isVisible());
        QCOMPARE(p.hbar()->minimum(), 0);
        // The bars run 0 to 240 across and 0 to 587 down; at position 0 the top lies 10 mm, 40
        // units, down.
        QCOMPARE(p.hbar()->maximum(), 240);
        QCOMPARE(p.vbar()->maximum(), 587);
        QCOMPARE(p.repaint().originY, 40);

        const struct {
            QScrollBar* bar;
            QAbstractSlider::SliderAction action;
            int h, v;
        } steps[] = {
            {p.vbar(), QAbstractSlider::SliderSingleStepAdd, 0, 1},
            {p.vbar(), QAbstractSlider::SliderPageStepAdd, 0, 51},
            {p.vbar(), QAbstractSlider::SliderPageStepSub, 0, 1},
            {p.vbar(), QAbstractSlider::SliderToMaximum, 0, 587},
            {p.vbar(), QAbstractSlider::SliderPageStepAdd, 0, 637}, // past the range: the position is not limited
            {p.vbar(), QAbstractSlider::SliderToMinimum, 0, 0},
            {p.vbar(), QAbstractSlider::SliderSingleStepSub, 0, -1},
            {p.vbar(), QAbstractSlider::SliderSingleStepSub, 0, -2},
            {p.hbar(), QAbstractSlider::SliderPageStepAdd, 50, -2},
            {p.hbar(), QAbstractSlider::SliderToMaximum, 240, -2},
            {p.hbar(), QAbstractSlider::SliderSingleStepSub, 239, -2},
        };
        for (const auto& s : steps) {
            s.bar->triggerAction(s.action);
            QCOMPARE(p.dialog.horizontalPosition(), s.h);
            QCOMPARE(p.dialog.verticalPosition(), s.v);
            QCOMPARE(p.vbar()->value(), std::clamp(s.v, 0, 587)); // the thumb stays within the bar
            QCOMPARE(p.hbar()->value(), std::clamp(s.h, 0, 240));
            const RendererCall call = p.repaint();
            // The corner is 10 mm minus a quarter millimetre per step, truncated, then times 4:
            // position 51 gives 10 - 12.75 = -2.75, -2 mm, origin -8.
            QCOMPARE(call.originX, int(int(10 - s.h * 0.25) * 4.0));
            QCOMPARE(call.originY, int(int(10 - s.v * 0.25) * 4.0));
        }
        // The wheel over the sheet scrolls like the bar.
        const int before = std::clamp(p.dialog.verticalPosition(), 0, 587);
        // A wheel turn of -120 is one notch toward the user, which must scroll the sheet down.
        QWheelEvent wheel(QPointF(50, 50), p.area()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(p.area(), &wheel);
        QVERIFY(p.dialog.verticalPosition() > before);
        QCOMPARE(p.vbar()->value(), p.dialog.verticalPosition());

        // Dragging the thumb sets the position it is dragged to.
        p.vbar()->setSliderDown(true);
        p.vbar()->setSliderPosition(300);
        p.vbar()->setSliderDown(false);
        QCOMPARE(p.dialog.verticalPosition(), 300);

        // Away from 200 % the bars hide and the positions stay; back at 200 % they start at 0 again.
        p.zoom()->setCurrentIndex(1);
        QVERIFY(!p.vbar()->isVisible());
        QCOMPARE(p.dialog.verticalPosition(), 300);
        QCOMPARE(p.dialog.horizontalPosition(), 239);
        p.zoom()->setCurrentIndex(2);
        QCOMPARE(p.dialog.verticalPosition(), 0);
        QCOMPARE(p.dialog.horizontalPosition(), 0);
        QCOMPARE(p.vbar()->value(), 0);
        QCOMPARE(p.hbar()->value(), 0);
    }

    void helpPageByKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("page");
        QTest::newRow("0") << 0 << "Austragung_Druck_Vorschau.htm";
        QTest::newRow("1") << 1 << "Eingabe_Druck_Vorschau.htm";
        QTest::newRow("2") << 2 << QString::fromUtf8("Behörde_Druck_Vorschau_verkauf.htm");
        QTest::newRow("3") << 3 << QString::fromUtf8("Behörde_Duck_Vorschau_Kauf.htm");
        QTest::newRow("4") << 4 << "Journal_Druck_Vorschau.htm";
        // Kinds 5, 6 and 9 share the removal receipt's help page.
        QTest::newRow("5") << 5 << "Austragung_Druck_Vorschau.htm";
        QTest::newRow("6") << 6 << "Austragung_Druck_Vorschau.htm";
        QTest::newRow("9") << 9 << "Austragung_Druck_Vorschau.htm";
    }
    void helpPageByKind() {
        QFETCH(int, kind);
        QFETCH(QString, page);
        QStringList shown;
        // The opener records the page instead of opening the help file, and is reset before the
        // comparison.
        help::setChmOpener([&](const QString& page) { shown << page; });
        {
            ShownPreview p(kind, 0, 1);
            // The button with id138 is "Hilfe".
            QTest::mouseClick(control<QPushButton>(&p.dialog, 138), Qt::LeftButton);
            // F1 opens the same page as "Hilfe".
            p.dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&p.dialog, testwait::kHangGuardMs));
            // F1 goes to the focused widget, or to the dialog when nothing has focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &p.dialog, Qt::Key_F1);
            // Opening help leaves the preview open.
            QVERIFY(p.dialog.isVisible());
        }
        help::setChmOpener({});
        // Both the button and F1 must have opened the same page.
        QCOMPARE(shown, QStringList(2, page));
    }

    void druckenEndsWithOkAndSchliessenWithCancel_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("result");
        // "Drucken" is control 1081 and ends with Accepted; "Schließen" is control 2 and ends with
        // Rejected.
        QTest::newRow("Drucken") << 1081 << int(QDialog::Accepted);
        QTest::newRow("Schließen") << 2 << int(QDialog::Rejected);
    }
    void druckenEndsWithOkAndSchliessenWithCancel() {
        QFETCH(int, button);
        CDruck_Vorschau dialog;
        dialog.PreviewKind = JournalPage;
        dialog.PageCount = 2;
        QString buttonText;
        auto done = onModal<CDruck_Vorschau>([&](CDruck_Vorschau* d) {
            auto* b = control<QPushButton>(d, button);
            buttonText = b->text();
            QTest::mouseClick(b, Qt::LeftButton);
        });
        const int result = dialog.exec();
        QVERIFY(*done);
        QTEST(result, "result");
        QCOMPARE(buttonText, button == 2 ? QString::fromUtf8("Schließen") : QString("Drucken"));
    }

    // Pictures of the preview for a look: set KORVALISTO_PREVIEW_SHOTS to a folder.
    void screenshots() {
        // Pictures are written only when this variable names a folder.
        const QString folder = qEnvironmentVariable("KORVALISTO_PREVIEW_SHOTS");
        if (folder.isEmpty())
            QSKIP("KORVALISTO_PREVIEW_SHOTS is not set");
        ScopedTestRenderer journal(JournalPage, "Journal");
        ShownPreview p(JournalPage, 1, 3);
        p.dialog.resize(645, 675);
        // A short wait lets the resized dialog lay out before it is grabbed.
        QTest::qWait(20);
        QVERIFY(p.dialog.grab().save(folder + "/preview_100.png"));
        p.zoom()->setCurrentIndex(2);
        QVERIFY(p.dialog.grab().save(folder + "/preview_200.png"));
        // One page step down at 200 % for the scrolled picture.
        p.vbar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QVERIFY(p.dialog.grab().save(folder + "/preview_200_scrolled.png"));
        p.zoom()->setCurrentIndex(3);
        QVERIFY(p.dialog.grab().save(folder + "/preview_page.png"));
    }
};

// Builds the test runner's main function for these slots.
QTEST_MAIN(TestPrintPreview)
#include "test_print_preview.moc"
