#pragma once

// A page renderer for tests: it records every call with the inputs it was given and draws a recognisable
// page (a frame 20 mm inside the sheet and a few lines of text), so that the preview and the printing can be
// checked on the recording device, on the widget and in a PDF.
#include "platform/gdi/CDC.h"
#include "printing/PageRenderer.h"
#include "printing/PageRendererRegistry.h"
#include "printing/TextOutput.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct RendererCall {
    QString form; // the name the renderer was registered with
    int Position = 0;
    int EntryCount = 0;
    QString PeriodFrom;
    QString PeriodTo;
    int PeriodMode = 0;
    int originX = 0;
    int originY = 0;
    double scale = 0;
    int textFlags = -1;
    std::optional<gdi::RECT> clip; // the context's clip while the page is drawn
};

inline QList<RendererCall>& rendererCalls() {
    static QList<RendererCall> calls;
    return calls;
}

// The text line the test page shows for its inputs.
inline QString testPageTitle(const QString& form, int position, int count) {
    return QStringLiteral("%1 Seite %2 von %3").arg(form).arg(position + 1).arg(count);
}

class TestPageRenderer : public printing::PageRenderer {
public:
    explicit TestPageRenderer(QString form) : m_form(std::move(form)) {}

    void DrawPrintPage(gdi::CDC& dc, int originX, int originY, double scale, int textFlags) override {
        rendererCalls().append(RendererCall{m_form, Position, EntryCount, PeriodFrom, PeriodTo, PeriodMode, originX,
                                            originY, scale, textFlags, dc.clipRegion()});
        auto mm = [scale](double v) { return int(v * scale); };
        gdi::CPen frame(gdi::PS_SOLID, 1, gdi::RGB(0, 0, 160));
        gdi::CBrush hollow;
        hollow.CreateHollowBrush();
        gdi::CPen* oldPen = dc.SelectObject(&frame);
        gdi::CBrush* oldBrush = dc.SelectObject(&hollow);
        dc.Rectangle(originX + mm(20), originY + mm(20), originX + mm(190), originY + mm(277));
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);

        gdi::LOGFONT lf;
        lf.lfHeight = int(-18 * scale) / 3;
        lf.lfWeight = gdi::FW_HEAVY;
        lf.lfCharSet = gdi::ANSI_CHARSET;
        lf.lfPitchAndFamily = gdi::VARIABLE_PITCH;
        lf.lfFaceName = "Times New Roman";
        gdi::CFont title;
        title.CreateFontIndirect(&lf);
        gdi::CFont* oldFont = dc.SelectObject(&title);
        printing::DrawTextRect(dc, testPageTitle(m_form, Position, EntryCount), -1, originX + mm(25), originY + mm(30),
                               mm(160), mm(10), textFlags);
        lf.lfHeight = int(-12 * scale) / 3;
        lf.lfWeight = gdi::FW_NORMAL;
        gdi::CFont body;
        body.CreateFontIndirect(&lf);
        dc.SelectObject(&body);
        printing::DrawTextRect(dc,
                               u"Waffenbuch – Probeseite der Druckvorschau.\r\nGröße, Kaliber und Hersteller "
                               u"stehen hier, wo die Formulare später ihre Zeilen haben.",
                               -1, originX + mm(25), originY + mm(50), mm(160), mm(40), textFlags);
        dc.SelectObject(oldFont);
    }

private:
    QString m_form;
};

// Registers a test renderer named `form` for a kind while it lives, and restores what was there before.
class ScopedTestRenderer {
public:
    ScopedTestRenderer(int kind, const QString& form)
        : m_kind(kind), m_previous(printing::registerPageRenderer(
                            kind, [form]() { return std::make_unique<TestPageRenderer>(form); })) {}
    ~ScopedTestRenderer() { printing::registerPageRenderer(m_kind, std::move(m_previous)); }
    ScopedTestRenderer(const ScopedTestRenderer&) = delete;
    ScopedTestRenderer& operator=(const ScopedTestRenderer&) = delete;

private:
    int m_kind;
    printing::PageRendererFactory m_previous;
};
