// Text boxes on real devices: a sample page of left, centred, right, justified, rotated and wrapped German
// text drawn on an A4 image at printer resolution (saved to $KORVALISTO_SAMPLE_PAGE when that is set), the
// same layout on the recording device, and wrapped text that a PDF reader extracts line by line.
#include "platform/gdi/CPainterDC.h"
#include "platform/gdi/CRecordingDC.h"
#include "printing/TextOutput.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Waits.h"

#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <optional>
#include <vector>

using namespace gdi;
using namespace printing;

namespace {

const QString german =
    QStringLiteral("Der Erwerber bestätigt, die oben genannte Schusswaffe am heutigen Tage übernommen zu haben. Größe, "
                   "Kaliber und Herstellerangaben wurden geprüft; die Waffenbesitzkarte lag vor. Für Rückfragen steht "
                   "der Händler gern zur Verfügung.");

const QString justified = QStringLiteral("Blocksatz: jede Zeile, die breiter als die halbe Box ist,\r\n"
                                         "füllt die ganze Breite; die Lücken wachsen gleichmäßig.\r\n"
                                         "Kurze Zeile bleibt.\r\n"
                                         "Ein nachgestelltes Leerzeichen wird nicht verbreitert. ");

// One text box in millimetres, drawn with its frame.
struct Box {
    int x, y, width, height; // mm; (x, y) is the corner where the first line starts
    unsigned flags;
    int angle;
    QString text;
};

const QList<Box> sampleBoxes = {
    {20, 40, 80, 12, 0, 0, "Linksbündig: Waffenbuch"},
    {110, 40, 80, 12, DT_CENTER, 0, QStringLiteral("Zentriert: Prüfung")},
    {20, 56, 80, 12, DT_RIGHT, 0, QStringLiteral("Rechtsbündig: Größe")},
    {110, 56, 80, 12, DT_CENTER | DT_VCENTER, 0, QStringLiteral("Mitte, senkrecht zentriert")},
    {20, 75, 170, 40, DT_WORDBREAK, 0, german},
    {20, 125, 170, 40, DT_JUSTIFY, 0, justified},
    {20, 175, 80, 30, DT_BOTTOM, 0, QStringLiteral("Unten\r\nausgerichtet")},
    {110, 175, 80, 30, DT_SINGLELINE, 0, QStringLiteral("Nur die erste Zeile\r\nnicht die zweite")},
    {30, 280, 60, 20, DT_WORDBREAK, 90, QStringLiteral("Aufwärts gedreht, auf zwei Zeilen umbrochen")},
    {190, 280, 60, 20, DT_RIGHT, 180, QStringLiteral("Kopfüber, rechts")},
    {180, 215, 60, 20, DT_CENTER, 270, QStringLiteral("Abwärts, zentriert")},
};

// The box's area on the page in device units, by its angle.
RECT frameOf(const Box& b, double scale) {
    const int x = int(b.x * scale), y = int(b.y * scale), w = int(b.width * scale), h = int(b.height * scale);
    switch (b.angle) {
    case 90:
        return {x, y - w, x + h, y};
    case 180:
        return {x - w, y - h, x, y};
    case 270:
        return {x - h, y, x, y + w};
    default:
        return {x, y, x + w, y + h};
    }
}

// Draws the sample page as a renderer does: fonts made per text (character height trunc(-12 x scale) / 3,
// 4 mm), the previous font selected back before the new one is deleted. Returns each box's result.
QList<int> drawSamplePage(CDC& dc, double scale) {
    QList<int> results;
    CPen frame(PS_SOLID, 1, RGB(160, 160, 160));
    CBrush hollow;
    hollow.CreateHollowBrush();
    CPen* oldPen = dc.SelectObject(&frame);
    CBrush* oldBrush = dc.SelectObject(&hollow);
    dc.SetBkMode(TRANSPARENT);

    LOGFONT lf;
    lf.lfHeight = int(-18 * scale) / 3;
    lf.lfWeight = FW_HEAVY;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH;
    lf.lfFaceName = "Times New Roman";
    CFont title;
    title.CreateFontIndirect(&lf);
    CFont* oldFont = dc.SelectObject(&title);
    DrawTextRect(dc, u"Textausgabe in Rechtecke – Musterseite", -1, int(20 * scale), int(20 * scale), int(170 * scale),
                 int(10 * scale), DT_WORDBREAK);

    for (const Box& b : sampleBoxes) {
        const RECT r = frameOf(b, scale);
        dc.Rectangle(r.left, r.top, r.right, r.bottom);
        LOGFONT boxFont = lf;
        boxFont.lfHeight = int(-12 * scale) / 3;
        boxFont.lfWeight = FW_NORMAL;
        boxFont.lfEscapement = b.angle * 10;
        CFont font;
        font.CreateFontIndirect(&boxFont);
        CFont* previous = dc.SelectObject(&font);
        results << DrawTextRect(dc, b.text, -1, int(b.x * scale), int(b.y * scale), int(b.width * scale),
                                int(b.height * scale), b.flags, b.angle);
        dc.SelectObject(previous);
        font.DeleteObject();
    }
    dc.SelectObject(oldFont);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    return results;
}

bool hasInk(const QImage& image, const RECT& r) {
    for (int y = std::max(0, r.top); y < std::min(image.height(), r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(image.width(), r.right); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

} // namespace

class TestTextOutputPages : public QObject {
    Q_OBJECT
private slots:
    void samplePageAtPrinterResolution() {
        const int dpi = 300;
        const double scale = dpi / 25.4; // device units per millimetre
        QImage page(int(210 * scale), int(297 * scale), QImage::Format_RGB32);
        page.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
        page.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
        page.fill(Qt::white);
        QList<int> painted;
        {
            CPainterDC dc(&page);
            painted = drawSamplePage(dc, scale);
        }
        CRecordingDC recording(dpi);
        const QList<int> recorded = drawSamplePage(recording, scale);
        // The recording measures as the printer does: the same heights, the same lines.
        QCOMPARE(painted, recorded);

        const int lineHeight = recorded[0];
        QVERIFY(lineHeight > int(4 * scale) && lineHeight < int(5 * scale));
        QCOMPARE(recorded[5], 4 * lineHeight);
        QVERIFY(recorded[4] >= 3 * lineHeight);
        QCOMPARE(recorded[7], lineHeight);     // the single line
        QCOMPARE(recorded[9], -lineHeight);    // turned by 180 degrees
        QCOMPARE(recorded[8], 2 * lineHeight); // two lines upward

        // Every box shows ink inside its area.
        for (const Box& b : sampleBoxes) {
            RECT inner = frameOf(b, scale);
            inner = {inner.left + 2, inner.top + 2, inner.right - 2, inner.bottom - 2};
            QVERIFY2(hasInk(page, inner), qPrintable(b.text));
        }
        // Right-aligned text ends 6 units inside the box; centred text stands in its middle.
        for (const auto& run : recording.texts()) {
            if (run.text.startsWith("Rechtsb"))
                QCOMPARE(run.x + run.width(), int(20 * scale) + int(80 * scale) - 6);
            if (run.text.startsWith("Zentriert")) {
                const int middle = run.x + run.width() / 2;
                QVERIFY(qAbs(middle - (int(110 * scale) + int(80 * scale) / 2)) <= 3);
            }
        }
        // Wrapped lines break against the box less the reserve: without its last character each fits.
        int wrapped = 0;
        for (const auto& run : recording.texts()) {
            if (run.rect != RECT{int(20 * scale), int(75 * scale), int(20 * scale) + int(170 * scale) + 3,
                                 int(75 * scale) + int(40 * scale)})
                continue;
            ++wrapped;
            QVERIFY(run.width() - run.advances.back() <= int(170 * scale) - 5);
        }
        QVERIFY(wrapped >= 3);
        // Justified lines wider than half the box fill its clip width; the short one keeps its own.
        QList<int> justifiedWidths;
        for (const auto& run : recording.texts())
            if (run.rect && run.rect->top == int(125 * scale))
                justifiedWidths << run.width();
        const int clipWidth = int(170 * scale) + 3;
        QCOMPARE(justifiedWidths.size(), 4);
        QVERIFY(clipWidth - justifiedWidths[0] < 2);
        QVERIFY(clipWidth - justifiedWidths[1] < 2);
        QVERIFY(justifiedWidths[2] < clipWidth / 2);

        const QString target = qEnvironmentVariable("KORVALISTO_SAMPLE_PAGE");
        if (!target.isEmpty())
            QVERIFY(page.save(target));
    }

    void wrappedTextReachesThePdf() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        const int dpi = 600;
        const double scale = dpi / 25.4;
        LOGFONT lf;
        lf.lfHeight = int(-12 * scale) / 3;
        lf.lfWeight = FW_NORMAL;
        lf.lfFaceName = "Times New Roman";
        CFont font;
        font.CreateFontIndirect(&lf);
        const int x = int(22 * scale), y = int(120 * scale), w = int(120 * scale), h = int(60 * scale);

        CRecordingDC recording(dpi);
        recording.SelectObject(&font);
        DrawTextRect(recording, german, -1, x, y, w, h, DT_WORDBREAK);
        QVERIFY(recording.texts().size() >= 4);

        TempFolder folder;
        const QString path = folder.path() + "/brief.pdf";
        {
            QPdfWriter writer(path);
            writer.setResolution(dpi);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            CPainterDC dc(&writer);
            dc.SelectObject(&font);
            dc.SetBkMode(TRANSPARENT);
            DrawTextRect(dc, german, -1, x, y, w, h, DT_WORDBREAK);
        }
        QProcess p;
        p.start("pdftotext", {"-layout", path, "-"});
        QVERIFY(p.waitForFinished(testwait::kHangGuardMs));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const QString& line : recording.textList())
            QVERIFY2(text.contains(line.trimmed()), qPrintable(line + "\n--- in ---\n" + text));
    }
};

QTEST_MAIN(TestTextOutputPages)
#include "test_text_output_pages.moc"
