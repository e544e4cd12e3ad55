// The QPainter device really draws: texts on an image inside their cells and clips, fonts served by the
// metric twins, shapes where GDI puts them, and text that a PDF reader can extract again.
#include "platform/gdi/CPainterDC.h"
#include "platform/gdi/CRecordingDC.h"
#include "platform/gdi/DeviceFont.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Waits.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>

using namespace gdi;

namespace {

// Builds a LOGFONT for the face at this height and weight; the other members keep their defaults.
LOGFONT face(const QString& name, int height, int weight = FW_NORMAL) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH;
    lf.lfFaceName = name;
    return lf;
}

CFont makeFont(const LOGFONT& lf) {
    CFont font;
    font.CreateFontIndirect(&lf);
    return font;
}

// Filled with pure white, so inked can treat any other pixel value as ink.
QImage whitePage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The smallest rectangle holding every pixel that is not white, or an empty one.
QRect inked(const QImage& image) {
    // left and top start past the far edges and right and bottom at -1, so the first non-white
    // pixel sets all four; right still at -1 means no ink was found.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // QRect built from two points includes both, so a single pixel at (3,4) gives QRect(3,4,1,1).
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Runs pdftotext with -layout and "-" so the extracted text comes on standard output, keeping the
// layout's line order.
QString pdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    // Waits at most the hang guard and returns whatever output was read by then.
    p.waitForFinished(testwait::kHangGuardMs);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestGdiPainter : public QObject {
    Q_OBJECT
private slots:
    void faceNamesAreServedByTheMetricTwins() {
        const QStringList installed = QFontDatabase::families();
        const struct {
            const char* face;
            const char* twin;
        } twins[] = {{"Times New Roman", "Liberation Serif"}, {"Arial", "Liberation Sans"}};
        QImage device = whitePage(10, 10);
        for (const auto& t : twins) {
            // The face itself is expected when it is installed, matched without regard to case;
            // otherwise the twin is expected, both from the name mapping and from the font
            // actually resolved on a 10 by 10 image.
            const QString expected = installed.contains(t.face, Qt::CaseInsensitive) ? t.face : t.twin;
            QCOMPARE(DeviceFont::mapFaceName(t.face), expected);
            QCOMPARE(QFontInfo(DeviceFont(face(t.face, -40), &device).font()).family(), expected);
        }
        // A face that is itself a twin maps to itself.
        QCOMPARE(DeviceFont::mapFaceName("Liberation Mono"), QString("Liberation Mono"));
    }

    void metricsFollowTheFontRequest() {
        CRecordingDC dc(600);
        CFont font;
        LOGFONT lf = face("Times New Roman", -100);
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
        TEXTMETRIC tm;
        QVERIFY(dc.GetTextMetrics(&tm));
        // A negative height is the character height: the cell less its internal leading. The metric twin
        // of Times New Roman has its cell of 1.107 em and a line gap of 0.042 em.
        QCOMPARE(tm.tmHeight - tm.tmInternalLeading, 100);
        // With a character height of 100, the cell comes to 111, which leaves 11 of internal
        // leading.
        QCOMPARE(tm.tmHeight, 111);
        QCOMPARE(tm.tmAscent, 89);
        QCOMPARE(tm.tmExternalLeading, 4);

        int widths[256];
        // GetCharWidth fills one advance per code from 0 to 255, so the array index is the
        // character code: 0xe4 is ä, 0xdf ß, 0xf6 ö.
        QVERIFY(dc.GetCharWidth(0, 255, widths));
        QVERIFY(widths['W'] > widths['i']);
        QCOMPARE(widths[0xe4], widths['a']); // ä as wide as a
        QVERIFY(widths[0xdf] > widths['s']); // ß wider than s
        SIZE size;
        QVERIFY(dc.GetTextExtentPoint(u"Größe", &size));
        // The extent of "Größe" is exactly the sum of its five advances, and its height is the
        // cell height 111.
        QCOMPARE(size.cx, widths['G'] + widths['r'] + widths[0xf6] + widths[0xdf] + widths['e']);
        QCOMPARE(size.cy, 111);

        // A positive height is the cell height.
        CFont cell;
        // A positive height of 111 asks for the cell itself, and it must come out within 1 of the
        // cell that the character height 100 produced.
        lf.lfHeight = 111;
        cell.CreateFontIndirect(&lf);
        dc.SelectObject(&cell);
        QVERIFY(dc.GetTextMetrics(&tm));
        QVERIFY(qAbs(tm.tmHeight - 111) <= 1);

        // Weight makes a heavier face with wider characters.
        CFont heavy;
        // FW_HEAVY at the same height, compared against the normal weight's advances measured
        // above.
        lf = face("Times New Roman", -100, FW_HEAVY);
        heavy.CreateFontIndirect(&lf);
        dc.SelectObject(&heavy);
        int heavyWidths[256];
        QVERIFY(dc.GetCharWidth(0, 255, heavyWidths));
        QVERIFY(heavyWidths['m'] > widths['m']);
    }

    void textDrawsInsideItsCellAndClip() {
        QImage image = whitePage(400, 200);
        SIZE extent;
        TEXTMETRIC tm;
        {
            CPainterDC dc(&image);
            CFont font = makeFont(face("Arial", -40));
            CFont* old = dc.SelectObject(&font);
            dc.GetTextExtentPoint(u"Waffenbuch", &extent);
            dc.GetTextMetrics(&tm);
            QVERIFY(extent.cx > 150);
            // The clip is 100 pixels wide and one cell high from the text's origin, while the text
            // is over 150 wide, so it must be cut.
            const RECT clip{20, 30, 120, 30 + tm.tmHeight};
            dc.ExtTextOut(20, 30, ETO_CLIPPED, &clip, u"Waffenbuch");
            dc.SelectObject(old);
        }
        const QRect ink = inked(image);
        QVERIFY(!ink.isEmpty());
        // Inside the clip, near its left edge, and cut at its right edge.
        QVERIFY(QRect(20, 30, 100, tm.tmHeight).contains(ink));
        QVERIFY(ink.left() < 25);
        // Ink past 110 shows that the text is drawn up to the clip's edge, not dropped whole.
        QVERIFY(ink.right() > 110);

        // Unclipped, the same text runs out to its full extent.
        QImage free = whitePage(400, 200);
        {
            CPainterDC dc(&free);
            CFont font = makeFont(face("Arial", -40));
            dc.SelectObject(&font);
            dc.TextOut(20, 30, u"Waffenbuch");
        }
        const QRect all = inked(free);
        // Unclipped, the ink ends within the last 10 pixels of the advance, never beyond 20 +
        // extent.
        QVERIFY(all.right() > 20 + extent.cx - 10);
        QVERIFY(all.right() <= 20 + extent.cx);
        // The point given to TextOut is the cell's top-left, so all ink stays inside one cell
        // below y 30.
        QVERIFY(all.top() >= 30 && all.bottom() < 30 + tm.tmHeight);
    }

    void charactersTheFaceLacksAreStillDrawn() {
        QImage image = whitePage(300, 100);
        SIZE a, tick;
        {
            CPainterDC dc(&image);
            CFont font = makeFont(face("Times New Roman", -40));
            dc.SelectObject(&font);
            dc.GetTextExtentPoint(u"a", &a);
            dc.GetTextExtentPoint(u"\u2713", &tick);
            // Liberation has no check mark; fontconfig's fallback (DejaVu, which the scripts install) has one.
            QVERIFY2(tick.cx > 0, "no installed font has a check mark");
            // Transparent, so only glyph strokes leave ink, whatever the background colour.
            dc.SetBkMode(TRANSPARENT);
            dc.TextOut(10, 10, u"a\u2713");
        }
        // The strip right of the advance of a holds only the check mark.
        QImage tickOnly = image.copy(10 + a.cx, 0, tick.cx, 100);
        QVERIFY(!inked(tickOnly).isEmpty());
        // Nothing is drawn more than 2 pixels past the check mark's advance.
        QVERIFY(inked(image).right() < 10 + a.cx + tick.cx + 2);
    }

    void underlineRunsUnderBlanksToo() {
        QImage image = whitePage(300, 100);
        SIZE extent;
        TEXTMETRIC tm;
        {
            CPainterDC dc(&image);
            LOGFONT lf = face("Arial", -40);
            // The underlined text has blanks at both ends, so ink reaching both ends of the
            // advance can only come from the underline.
            lf.lfUnderline = true;
            CFont font = makeFont(lf);
            dc.SelectObject(&font);
            dc.GetTextExtentPoint(u"  a  ", &extent);
            dc.GetTextMetrics(&tm);
            dc.TextOut(10, 10, u"  a  ");
        }
        const QRect ink = inked(image);
        QVERIFY(ink.left() <= 11);
        QVERIFY(ink.right() >= 10 + extent.cx - 2);
        // The underline lies below the baseline and still inside the cell.
        QVERIFY(ink.bottom() > 10 + tm.tmAscent && ink.bottom() < 10 + tm.tmHeight);
    }

    void clipRegionLimitsEverything() {
        QImage image = whitePage(300, 100);
        {
            CPainterDC dc(&image);
            CRgn area;
            // The region covers x from 0 to 59, and both the text and the rectangle, which would
            // run on to 200, are cut at its edge.
            area.CreateRectRgn(0, 0, 60, 100);
            dc.SelectClipRgn(&area);
            CFont font = makeFont(face("Times New Roman", -30));
            dc.SelectObject(&font);
            dc.TextOut(10, 10, u"Vorbesitzer");
            CBrush black(RGB(0, 0, 0));
            dc.SelectObject(&black);
            dc.Rectangle(40, 60, 200, 90);
            // The clip is reset before the device ends.
            dc.SelectClipRgn(nullptr);
        }
        const QRect ink = inked(image);
        QVERIFY(!ink.isEmpty());
        // The rightmost ink is column 59, the last one inside the region.
        QCOMPARE(ink.right(), 59);
    }

    void backgroundModeFillsTheCell() {
        for (const int mode : {OPAQUE, TRANSPARENT}) {
            QImage image = whitePage(200, 60);
            {
                CPainterDC dc(&image);
                CFont font = makeFont(face("Arial", -20));
                dc.SelectObject(&font);
                dc.SetBkMode(mode);
                // Red differs from the white page, so the pixel shows whether a background was
                // painted.
                dc.SetBkColor(RGB(255, 0, 0));
                dc.TextOut(10, 10, u"ii");
            }
            // Just below the cell's top, left of the first stroke, the cell's background shows.
            QCOMPARE(image.pixel(10, 11), mode == OPAQUE ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
        }
    }

    void rotatedTextRunsUpward() {
        QImage image = whitePage(300, 400);
        SIZE extent;
        TEXTMETRIC tm;
        {
            CPainterDC dc(&image);
            CFont font;
            LOGFONT lf = face("Arial", -30);
            // Escapement is in tenths of a degree, so 900 turns the text 90 degrees.
            lf.lfEscapement = 900;
            font.CreateFontIndirect(&lf);
            dc.SelectObject(&font);
            dc.GetTextExtentPoint(u"Kaliber", &extent);
            dc.GetTextMetrics(&tm);
            dc.TextOut(100, 300, u"Kaliber");
        }
        // The cell's top edge lies on x = 100, the text runs from y = 300 upward.
        const QRect ink = inked(image);
        QVERIFY(!ink.isEmpty());
        QVERIFY(QRect(100, 300 - extent.cx, tm.tmHeight, extent.cx + 1).contains(ink));
        // The ink covers nearly the whole advance upward but is narrower than one cell.
        QVERIFY(ink.height() > extent.cx - 10);
        QVERIFY(ink.width() < tm.tmHeight);
    }

    void rectanglesCoverLeftTopToRightBottomLessOne() {
        QImage image = whitePage(50, 50);
        {
            CPainterDC dc(&image);
            CBrush grey(RGB(192, 192, 192));
            // With the null pen the rectangle has no outline, only the fill.
            CPen none(PS_NULL, 0, 0);
            dc.SelectObject(&grey);
            CPen* old = dc.SelectObject(&none);
            dc.Rectangle(10, 10, 20, 20);
            dc.SelectObject(old);
            dc.Rectangle(30, 10, 40, 20); // outlined in the stock black pen
            dc.MoveTo(0, 45);
            dc.LineTo(49, 45);
        }
        // The fill covers 10 to 19 on both axes; 20 is excluded, so (20,15) and (15,20) stay
        // white.
        QCOMPARE(image.pixel(10, 10), qRgb(192, 192, 192));
        QCOMPARE(image.pixel(19, 19), qRgb(192, 192, 192));
        QCOMPARE(image.pixel(20, 15), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(15, 20), qRgb(255, 255, 255));
        // The black outline lies on the outermost pixels of the same 30 to 39 area, column 39 and
        // row 19 included, with the fill inside.
        QCOMPARE(image.pixel(30, 15), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(39, 15), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(35, 19), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(35, 15), qRgb(192, 192, 192));
        QCOMPARE(image.pixel(40, 15), qRgb(255, 255, 255));
        // The line from x 0 to 49 at y 45 is one pixel thick, so row 44 stays white.
        QCOMPARE(image.pixel(25, 45), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(25, 44), qRgb(255, 255, 255));
    }

    void borrowedPainterKeepsItsState() {
        QImage image = whitePage(100, 100);
        QPainter painter(&image);
        // CPainterDC borrows this active, translated painter and must give it back with its
        // transform, clip and active state as they were.
        painter.translate(10, 20);
        {
            CPainterDC dc(painter);
            CRgn area;
            area.CreateRectRgn(0, 0, 5, 5);
            dc.SelectClipRgn(&area);
            dc.Rectangle(0, 0, 50, 50);
        }
        QCOMPARE(painter.transform().dx(), 10.0);
        QVERIFY(!painter.hasClipping());
        QVERIFY(painter.isActive());
        painter.end();
        // The 50 by 50 rectangle is cut to the 5 by 5 clip and moved by the translation, so the
        // ink covers (10,20) to (14,24).
        QCOMPARE(inked(image), QRect(10, 20, 5, 5));
    }

    void deviceCapsOfThePaintDevice() {
        QImage image = whitePage(2480, 3508);
        // 11811 dots per metre is 300 dots per inch (11811 × 0.0254 ≈ 300), and 2480 pixels at
        // that density come to about 0.210 m, so HORZSIZE reports 210 millimetres.
        image.setDotsPerMeterX(11811);
        image.setDotsPerMeterY(11811);
        CPainterDC dc(&image);
        QCOMPARE(dc.GetDeviceCaps(HORZRES), 2480);
        QCOMPARE(dc.GetDeviceCaps(VERTRES), 3508);
        QCOMPARE(dc.GetDeviceCaps(LOGPIXELSX), 300);
        QCOMPARE(dc.GetDeviceCaps(HORZSIZE), 210);
    }

    void pdfHoldsTheText() {
        // The check needs pdftotext, so the test is skipped when it is not on the path.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        TempFolder folder;
        const QString path = folder.path() + "/seite.pdf";
        {
            QPdfWriter writer(path);
            // At 600 dots per inch and zero margins, the coordinate 600 below puts the text one
            // inch from the page's top-left corner.
            writer.setResolution(600);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            CPainterDC dc(&writer);
            // The device must have begun painting on the writer, or nothing would reach the file.
            QVERIFY(dc.isActive());
            CFont font = makeFont(face("Times New Roman", -100));
            dc.SelectObject(&font);
            dc.SetBkMode(TRANSPARENT);
            dc.TextOut(600, 600, u"Waffenbuch des Händlers");
            // The clip is 3400 wide, room enough for the whole string, so the clipped call must
            // still write all of its text.
            const RECT clip{600, 900, 4000, 1100};
            dc.ExtTextOut(600, 900, ETO_CLIPPED, &clip, u"Größe und Kaliber: 9 mm");
        }
        const QString text = pdfText(path);
        // The extracted text must match, umlauts and ß included, so the glyphs map back to their
        // characters.
        QVERIFY2(text.contains("Waffenbuch des Händlers"), qPrintable(text));
        QVERIFY2(text.contains("Größe und Kaliber: 9 mm"), qPrintable(text));
    }
};

// QTEST_MAIN runs each private slot as a test; the moc include follows because the Q_OBJECT class
// is declared in this file.
QTEST_MAIN(TestGdiPainter)
#include "test_gdi_painter.moc"
