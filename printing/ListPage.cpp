#include "printing/ListPage.h"

#include "base/Clock.h"
#include "base/Globals.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoConstants.h"
#include "platform/gdi/CFont.h"
#include "printing/FormatText.h"
#include "printing/PageNumberFormat.h"
#include "printing/SheetLabel.h"
#include "printing/TextOutput.h"
#include "resources/StringTable.h"
#include "store/CDruckFeld.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace printing {
namespace {

using F = CWaffenDaten;

const QString kLayoutTable = QStringLiteral("Journal");

enum DealerColumn { Name = 0, Vorname = 1, Strasse = 6, Plz = 7, Ort = 8 };

// One element: its place in millimetres, its font and its text.
struct Element {
    int posX = 0;
    int posY = 0;
    int breite = 0;
    int hoehe = 0;
    int fontSize = 0;
    int weight = 0;
    QString text;
    bool found = false;
};

Element builtIn(int posX, int posY, int breite, int hoehe, int fontSize, int weight, const QString& text = {}) {
    return Element{posX, posY, breite, hoehe, fontSize, weight, text, false};
}

// Reads layout row `row` over the built-in element; a found row replaces every value and its font becomes
// the current face. A table that ends before the row leaves the built-in values, as an empty one does.
Element readElement(int row, Element element, QString& face) {
    CDruckFeld layout;
    try {
        if (layout.Read(DataFolder + QStringLiteral("p1.mdb"), kLayoutTable, row) != 1)
            return element;
    } catch (const CDaoException& error) {
        if (error.GetErrorCode() != dao::ErrNoCurrentRecord)
            throw;
        return element;
    }
    face = layout.m_font;
    return Element{
        layout.m_posX, layout.m_posY, layout.m_breite, layout.m_hoehe, layout.m_fontSize, layout.m_fontEigenschaften,
        layout.m_text, true};
}

QString joined(const QString& first, const QString& second) {
    return first.isEmpty() ? second : first + u' ' + second;
}

} // namespace

const std::vector<ListLine>& ListPage::WeaponLines() {
    static const std::vector<ListLine> lines = {
        {525, F::Eingangsdatum}, {512, F::Waffennummer},      {511, F::Waffenhersteller},    {510, F::Waffenkaliber},
        {1013, F::Waffenart},    {509, F::Modellbezeichnung}, {520, F::WaffeBemerkung, true}};
    return lines;
}

const std::vector<ListLine>& ListPage::OwnerLines() {
    static const std::vector<ListLine> lines = {
        {513, F::VorbesitzerName},      {514, F::VorbesitzerVorname},  {518, F::VorbesitzerStrasse},
        {516, F::VorbesitzerPlz},       {517, F::VorbesitzerOrt},      {522, F::VorbesitzerWbk},
        {523, F::VorbesitzerLfdNummer}, {524, F::VorbesitzerBehoerde}, {520, F::VorbesitzerBemerkung, true}};
    return lines;
}

const std::vector<ListLine>& ListPage::BuyerLines() {
    static const std::vector<ListLine> lines = {
        {515, F::Ausgangsdatum},          {513, F::AustragungName},     {514, F::AustragungVorname},
        {529, F::AustragungGeburtsdatum}, {518, F::AustragungStrasse},  {516, F::AustragungPlz},
        {517, F::AustragungOrt},          {522, F::AustragungWbk},      {560, F::AustragungGueltigkeitEwb},
        {523, F::AustragungLfdNummer},    {524, F::AustragungBehoerde}, {520, F::AustragungBemerkung, true}};
    return lines;
}

QString ListPage::SenderLine(const CEigentuemerDaten::Eigentuemer& dealer) {
    return joined(dealer[Vorname], dealer[Name]) + u',' + dealer[Strasse] + u',' + joined(dealer[Ort], dealer[Plz]);
}

QString ListPage::DealerName(const CEigentuemerDaten::Eigentuemer& dealer) {
    return joined(dealer[Vorname], dealer[Name]);
}

QString ListPage::FooterText(const QString& storedFormat, bool stored, int pageNumber, int entryCount,
                             const QString& dealerName) {
    if (!stored)
        return FormatPageOf(resources::LoadString(528), pageNumber, entryCount);
    const QDate today = Clock::TodayUtc();
    return FormatText(storedFormat, {(long long)today.day(), (long long)today.month(), (long long)today.year(),
                                     (long long)pageNumber, (long long)entryCount, dealerName});
}

void ListPage::DrawSenderLine(gdi::CDC& dc, int left, int top, double scale, int width, int height,
                              const QString& faceName, int fontSize, int weight) const {
    DrawTextInFont(dc, SenderLine(Eigentuemer), left, top, int(width * scale), int(height * scale), DT_WORDBREAK,
                   faceName, int(fontSize * scale) / 3, weight);
}

void ListPage::DrawLabelValue(gdi::CDC& dc, const QString& label, const QString& value, int left, int top, double scale,
                              int boxHeight) {
    const int characterHeight = -(int(12 * scale) / 3);
    const int y = int(top * scale);
    const int height = int(boxHeight * scale);
    DrawTextInFont(dc, label, int(left * scale), y, int(60 * scale), height, DT_WORDBREAK, DefaultFace, characterHeight,
                   900);
    DrawTextInFont(dc, value, int((left + 60) * scale), y, int(120 * scale), height, DT_WORDBREAK, DefaultFace,
                   characterHeight, 400);
}

bool ListPage::DrawPrintPage(gdi::CDC& dc, const ListPageForm& form, int originX, int originY, double scale,
                             int textFlags, int sheet, int* sheetCount) {
    Eigentuemer = {};
    Eintrag = CWaffenDaten();
    CEigentuemerDaten::ReadEigentuemer(DataFolder + QStringLiteral("eigentum.mdb"), Eigentuemer, 0);
    if (form.row >= 0) {
        // A position the book does not have leaves the values empty.
        try {
            Eintrag.Read(form.bookPath, form.row);
        } catch (const CDaoException& error) {
            if (error.GetErrorCode() != dao::ErrNoCurrentRecord)
                throw;
            Eintrag = CWaffenDaten();
        }
    }
    dc.SetBkMode(gdi::TRANSPARENT);
    const int x0 = int(originX / scale);
    const double y0 = originY / scale;
    // The titles, headings and footer break into lines in their boxes as the values do: a long book name or a
    // stored footer is never cut at the box's edge.
    const unsigned flags = unsigned(textFlags) | DT_WORDBREAK;

    // The layout rows, in row order: each found row's face goes on to the rows after it.
    QString face = DefaultFace;
    auto heading = [&](int row, int builtInTop, int text) {
        return readElement(row, builtIn(22, builtInTop, 120, 6, -12, 400, resources::LoadString(text)), face);
    };
    const Element title = readElement(0, builtIn(22, 25, 120, 19, -18, 900), face);
    const QString titleFace = face;
    const Element sender = readElement(1, builtIn(22, 35, 120, 6, -8, 900), face);
    const QString senderFace = face;
    struct Block {
        Element heading;
        QString headingFace;
        Element lines;
        const std::vector<ListLine>* table;
    };
    std::array<Block, 3> blocks;
    const std::array<int, 3> headingTops = {45, 105, 175};
    const std::array<int, 3> lineTops = {55, 115, 185};
    const std::array<int, 3> headingTexts = {1001, 1008, 1016};
    const std::array<const std::vector<ListLine>*, 3> tables = {&WeaponLines(), &OwnerLines(), &BuyerLines()};
    for (size_t b = 0; b < blocks.size(); ++b) {
        blocks[b].heading = heading(int(2 * b + 2), headingTops[b], headingTexts[b]);
        blocks[b].headingFace = face;
        blocks[b].lines = readElement(int(2 * b + 3), builtIn(0, lineTops[b], 0, 5, 0, 0), face);
        blocks[b].table = tables[b];
    }
    const Element footer = readElement(8, builtIn(22, 272, 120, 6, -12, 400), face);
    const QString footerFace = face;
    const QString footerText =
        FooterText(footer.text, footer.found, form.page + 1, form.entryCount, DealerName(Eigentuemer));

    auto characterHeight = [&](int fontSize) { return int(fontSize * scale) / 3; };
    // The height in whole millimetres, rounded up, that a text takes broken into lines of `width` mm.
    auto heightOf = [&](const QString& text, int width, const QString& textFace, int height, int weight) {
        if (text.isEmpty())
            return 0;
        const int units =
            DrawTextInFont(dc, text, 0, 0, int(width * scale), 0, DT_WORDBREAK | DT_CALCRECT, textFace, height, weight);
        return int(std::ceil(units / scale));
    };
    auto elementHeight = [&](const Element& e, const QString& text, const QString& textFace) {
        return heightOf(text, e.breite, textFace, characterHeight(e.fontSize), e.weight);
    };
    const int valueHeight = -(int(12 * scale) / 3);
    auto lineHeight = [&](const ListLine& line) {
        return std::max(heightOf(resources::LoadString(line.label), 60, DefaultFace, valueHeight, 900),
                        heightOf(Eintrag.value(line.field), 120, DefaultFace, valueHeight, 400));
    };

    // The page flows from top to bottom: an element stands at its layout place, or lower when the one above
    // it took more room than the layout gives it. What does not fit above the footer goes on to a further
    // sheet of the same entry, under the title and the sender line again, the entry's running number and
    // Waffennummer, and the heading of its block. Every sheet of an entry of more than one says which of how
    // many it is, so the flow runs twice: once to count the sheets, once to draw the one asked for.
    int current = 0;
    int target = -1; // the sheet drawn; -1 while counting
    int total = 1;
    auto drawText = [&](const Element& e, const QString& text, const QString& textFace, int posY, int needed) {
        if (current != target)
            return;
        DrawTextInFont(dc, text, int((x0 + e.posX) * scale), int((y0 + posY) * scale), int(e.breite * scale),
                       int(std::max(e.hoehe, needed) * scale), flags, textFace, characterHeight(e.fontSize), e.weight);
    };
    // Title and sender line at the top of a sheet; returns the bottom of the sender line.
    auto drawTop = [&]() {
        if (current == target)
            DrawSheetOf(dc, current, total, originX, originY, scale);
        const int titleHeight = elementHeight(title, form.title, titleFace);
        drawText(title, form.title, titleFace, title.posY, titleHeight);
        const int senderTop = std::max(sender.posY, title.posY + titleHeight);
        const QString senderText = SenderLine(Eigentuemer);
        const int senderHeight =
            heightOf(senderText, sender.breite, senderFace, characterHeight(sender.fontSize), sender.weight);
        if (current == target)
            DrawSenderLine(dc, originX + int(sender.posX * scale), originY + int(senderTop * scale), scale,
                           sender.breite, std::max(sender.hoehe, senderHeight), senderFace, sender.fontSize,
                           sender.weight);
        return senderTop + senderHeight;
    };
    // Under the sender line of a further sheet: the entry's running number and Waffennummer, as label lines
    // at the blocks' left edge. Returns their bottom.
    const std::array<std::pair<QString, QString>, 2> entryLines = {
        std::pair{resources::LoadString(1), QString::number(form.runningNumber)},
        std::pair{resources::LoadString(512), Eintrag.value(F::Waffennummer)}};
    auto drawEntryLines = [&](int top) {
        int y = top;
        for (const auto& [label, value] : entryLines) {
            const int needed = std::max(heightOf(label, 60, DefaultFace, valueHeight, 900),
                                        heightOf(value, 120, DefaultFace, valueHeight, 400));
            if (current == target)
                DrawLabelValue(dc, label, value, x0 + blocks[0].heading.posX, int(y0) + y, scale, std::max(6, needed));
            y += std::max(5, needed);
        }
        return y;
    };
    const int limit = footer.posY; // content ends above the footer
    int bottom = 0;
    int push = 0; // how far the current sheet's elements stand below their layout places
    auto drawHeading = [&](const Block& block, size_t index, int top) {
        const Element& e = block.heading;
        const int needed = elementHeight(e, e.text, block.headingFace);
        drawText(e, e.text, block.headingFace, top, needed);
        int end = top + needed;
        if (index == 0) {
            // The running number beside the weapon heading.
            const QString number = resources::LoadString(1) + u' ' + QString::number(form.runningNumber);
            const int numberHeight =
                heightOf(number, e.breite, block.headingFace, characterHeight(e.fontSize + 2), 400);
            if (current == target)
                DrawTextInFont(dc, number, int((x0 + e.posX) * scale) + int(RunningNumberOffset * scale),
                               int((y0 + top + 1.0) * scale), int(e.breite * scale),
                               int(std::max(e.hoehe, numberHeight) * scale), flags, block.headingFace,
                               characterHeight(e.fontSize + 2), 400);
            end = std::max(end, top + 1 + numberHeight);
        }
        return end;
    };
    auto drawFooter = [&]() {
        drawText(footer, footerText, footerFace, footer.posY, elementHeight(footer, footerText, footerFace));
    };
    // Ends the sheet and starts the next one; returns where the block heading stands on it.
    auto nextSheet = [&]() {
        drawFooter();
        ++current;
        bottom = drawEntryLines(drawTop() + 1);
        return std::max(blocks[0].heading.posY, bottom + 1);
    };
    auto flow = [&]() {
        current = 0;
        push = 0;
        bottom = drawTop();
        for (size_t b = 0; b < blocks.size(); ++b) {
            const Block& block = blocks[b];
            const int gap = block.lines.posY - block.heading.posY; // from the heading to the first line
            std::vector<const ListLine*> lines;
            for (const ListLine& line : *block.table) {
                if (!line.remark || !Eintrag.value(line.field).isEmpty())
                    lines.push_back(&line);
            }
            int headingTop = std::max(block.heading.posY + push, bottom);
            // A heading goes with its first line.
            const int firstNeeded = lines.empty() ? 0 : lineHeight(*lines.front());
            if (headingTop + gap + firstNeeded > limit)
                headingTop = nextSheet();
            push = headingTop - block.heading.posY;
            bottom = std::max(bottom, drawHeading(block, b, headingTop));
            int y = std::max(headingTop + gap, bottom);
            for (const ListLine* line : lines) {
                const int needed = lineHeight(*line);
                if (y + needed > limit) {
                    // The block goes on on the next sheet, under its heading again.
                    headingTop = nextSheet();
                    push = headingTop - block.heading.posY;
                    bottom = drawHeading(block, b, headingTop);
                    y = std::max(headingTop + gap, bottom);
                }
                if (current == target)
                    DrawLabelValue(dc, resources::LoadString(line->label), Eintrag.value(line->field),
                                   x0 + block.heading.posX, int(y0) + y, scale,
                                   std::max(line->remark ? 18 : 6, needed));
                bottom = std::max(bottom, y + needed);
                y += std::max(block.lines.hoehe, needed);
            }
        }
        drawFooter();
        return current + 1;
    };
    total = flow();
    target = sheet;
    flow();
    if (sheetCount)
        *sheetCount = total;
    return sheet < total - 1;
}

} // namespace printing
