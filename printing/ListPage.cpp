#include "printing/ListPage.h"

#include "base/Clock.h"
#include "base/Globals.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoConstants.h"
#include "platform/gdi/CFont.h"
#include "printing/FormatText.h"
#include "printing/PageNumberFormat.h"
#include "printing/TextOutput.h"
#include "resources/StringTable.h"
#include "store/CDruckFeld.h"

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

void ListPage::DrawPrintPage(gdi::CDC& dc, const ListPageForm& form, int originX, int originY, double scale,
                             int textFlags) {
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
    QString face = DefaultFace;
    const unsigned flags = unsigned(textFlags);

    auto left = [&](const Element& e) { return int((x0 + e.posX) * scale); };
    auto drawText = [&](const Element& e, const QString& text) {
        DrawTextInFont(dc, text, left(e), int((y0 + e.posY) * scale), int(e.breite * scale), int(e.hoehe * scale),
                       flags, face, int(e.fontSize * scale) / 3, e.weight);
    };
    // A block's row gives the first line's top and the step; the lines stand under the heading's x.
    auto drawBlock = [&](int row, int builtInTop, const Element& above, const std::vector<ListLine>& lines) {
        const Element block = readElement(row, builtIn(0, builtInTop, 0, 5, 0, 0), face);
        int y = block.posY;
        for (const ListLine& line : lines) {
            const QString& value = Eintrag.value(line.field);
            if (line.remark && value.isEmpty())
                continue;
            DrawLabelValue(dc, resources::LoadString(line.label), value, x0 + above.posX, int(y0) + y, scale,
                           line.remark ? 18 : 6);
            y += block.hoehe;
        }
    };
    auto heading = [&](int row, int builtInTop, int text) {
        const Element e =
            readElement(row, builtIn(22, builtInTop, 120, 6, -12, 400, resources::LoadString(text)), face);
        drawText(e, e.text);
        return e;
    };

    const Element title = readElement(0, builtIn(22, 25, 120, 19, -18, 900), face);
    drawText(title, form.title);

    const Element sender = readElement(1, builtIn(22, 35, 120, 6, -8, 900), face);
    DrawSenderLine(dc, originX + int(sender.posX * scale), originY + int(sender.posY * scale), scale, sender.breite,
                   sender.hoehe, face, sender.fontSize, sender.weight);

    const Element weapon = heading(2, 45, 1001);
    DrawTextInFont(dc, resources::LoadString(1) + u' ' + QString::number(form.runningNumber),
                   left(weapon) + int(RunningNumberOffset * scale), int((y0 + weapon.posY + 1.0) * scale),
                   int(weapon.breite * scale), int(weapon.hoehe * scale), flags, face,
                   int((weapon.fontSize + 2) * scale) / 3, 400);
    drawBlock(3, 55, weapon, WeaponLines());
    const Element owner = heading(4, 105, 1008);
    drawBlock(5, 115, owner, OwnerLines());
    const Element buyer = heading(6, 175, 1016);
    drawBlock(7, 185, buyer, BuyerLines());

    Element footer = readElement(8, builtIn(22, 272, 120, 6, -12, 400), face);
    drawText(footer, FooterText(footer.text, footer.found, form.page + 1, form.entryCount, DealerName(Eigentuemer)));
}

} // namespace printing
