#include "records/LetterPage.h"

#include "base/Globals.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoConstants.h"
#include "platform/gdi/CFont.h"
#include "printing/LetterFit.h"
#include "printing/PreviewKind.h"
#include "printing/SheetLabel.h"
#include "printing/TextOutput.h"
#include "records/CRecordPage.h"
#include "resources/StringTable.h"
#include "store/CDruckFeld.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace records {

const LetterForm& FormOf(int previewKind) {
    // In the order of the kinds, so that a kind is its own index.
    static const LetterForm forms[] = {
        records::LetterForm{
            .previewKind = printing::RemovalReceipt,
            .layoutTable = QStringLiteral("Austragung"),
            .briefArt = 0,
            .personTop = 187,
            .closingTop = 245,
            .closingHeight = 6,
            .valueColumn = 110,
            .buyer = true,
            .letter = false,
            .openingText = 548,
            .sentenceText = 546,
            .closingText = 547,
        },
        records::LetterForm{
            .previewKind = printing::EntryReceipt,
            .layoutTable = QStringLiteral("Eintragung"),
            .briefArt = 1,
            .personTop = 193,
            .closingTop = 246,
            .closingHeight = 12,
            .valueColumn = 120,
            .buyer = false,
            .letter = false,
            .openingText = 542,
            .sentenceText = 543,
            .closingText = 547,
        },
        records::LetterForm{
            .previewKind = printing::PurchaseLetter,
            .layoutTable = QStringLiteral("Behörde_Kauf"),
            .briefArt = 2,
            .personTop = 193,
            .closingTop = 245,
            .closingHeight = 12,
            .valueColumn = 120,
            .buyer = false,
            .letter = true,
            .openingText = 550,
            .sentenceText = 543,
            .closingText = 547,
        },
        records::LetterForm{
            .previewKind = printing::SaleLetter,
            .layoutTable = QStringLiteral("Behörde_Verkauf"),
            .briefArt = 3,
            .personTop = 187,
            .closingTop = 245,
            .closingHeight = 6,
            .valueColumn = 120,
            .buyer = true,
            .letter = true,
            .openingText = 549,
            .sentenceText = 551,
            .closingText = 552,
        },
    };
    static_assert(printing::RemovalReceipt == 0 && printing::SaleLetter == 3);
    const int kind = previewKind >= printing::RemovalReceipt && previewKind <= printing::SaleLetter ? previewKind : 0;
    return forms[kind];
}
namespace {

using F = CWaffenDaten;

// The columns of the dealer's data that the sender line uses.
enum DealerColumn { Name = 0, Vorname = 1, Strasse = 6, Plz = 7, Ort = 8, Wbk = 9, LfdNummer = 10 };

// The font that the elements without a row of their own go on with.
struct FontInForce {
    QString face;
    int size = 0;
    int weight = 0;
};

// One element's place, in millimetres, and the text of its row.
struct Field {
    int posX = 0;
    int posY = 0;
    int breite = 0;
    int hoehe = 0;
    QString text;
    bool found = false;
};

// A built-in place.
Field at(int posX, int posY, int breite, int hoehe) {
    Field field;
    field.posX = posX;
    field.posY = posY;
    field.breite = breite;
    field.hoehe = hoehe;
    return field;
}

struct Box {
    int left;
    int top;
    int width;
    int height;
};

// The element's row of the layout table, or `builtIn` when the table has none; a found row also sets the font.
// A table that ends before the row lacks it as an empty one does: a shortened layout still prints.
Field readField(const QString& path, const QString& table, int row, Field builtIn, FontInForce& font) {
    CDruckFeld layout;
    try {
        if (layout.Read(path, table, row) != 1)
            return builtIn;
    } catch (const CDaoException& error) {
        if (error.GetErrorCode() != dao::ErrNoCurrentRecord)
            throw;
        return builtIn;
    }
    font = {layout.m_font, layout.m_fontSize, layout.m_fontEigenschaften};
    Field found = at(layout.m_posX, layout.m_posY, layout.m_breite, layout.m_hoehe);
    found.text = layout.m_text;
    found.found = true;
    return found;
}

// Runs DrawTextRect on `text` in the box, in a font made for it (the height from thirds of a millimetre) and
// deleted after it; returns the height of the lines.
int textInFont(gdi::CDC& dc, const QString& text, const Box& box, unsigned flags, const QString& face, int fontSize,
               int weight, double scale) {
    return printing::DrawTextInFont(dc, text, box.left, box.top, box.width, box.height, flags, face,
                                    int(fontSize * scale) / 3, weight);
}

void drawInFont(gdi::CDC& dc, const QString& text, const Box& box, unsigned flags, const QString& face, int fontSize,
                int weight, double scale) {
    textInFont(dc, text, box, flags, face, fontSize, weight, scale);
}

// The height, in whole millimetres rounded up, that `text` takes broken into lines of `width` mm.
int heightInFont(gdi::CDC& dc, const QString& text, int width, const QString& face, int fontSize, int weight,
                 double scale) {
    if (text.isEmpty() || scale <= 0)
        return 0;
    const int units = textInFont(dc, text, {0, 0, int(width * scale), 0},
                                 printing::DT_WORDBREAK | printing::DT_CALCRECT, face, fontSize, weight, scale);
    return int(std::ceil(units / scale));
}

// "first second" when `first` is given, else `second` alone.
QString joined(const QString& first, const QString& second) {
    return first.isEmpty() ? second : first + u' ' + second;
}

} // namespace

QString LetterPage::FillSenderFormat(const QString& format, const QString& address, const QString& permit) {
    QString line;
    line.reserve(format.size() + address.size() + permit.size());
    int filled = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        const QChar next = i + 1 < format.size() ? format[i + 1] : QChar();
        if (c == u'%' && next == u'%') {
            line += u'%';
            ++i;
        } else if (c == u'%' && next == u's' && filled < 2) {
            line += filled++ == 0 ? address : permit;
            ++i;
        } else {
            line += c;
        }
    }
    return line;
}

QString LetterPage::SenderAddress(const CEigentuemerDaten::Eigentuemer& dealer) {
    // The dealer data page keeps the postcode in column Ort and the town in column PLZ.
    return joined(dealer[Vorname], dealer[Name]) + u',' + dealer[Strasse] + u',' + joined(dealer[Ort], dealer[Plz]);
}

QString LetterPage::SenderPermit(const CEigentuemerDaten::Eigentuemer& dealer) {
    return dealer[LfdNummer].isEmpty() ? dealer[Wbk] : dealer[Wbk] + u',' + dealer[LfdNummer];
}

bool LetterPage::IsCentred(const QString& option) {
    const qsizetype end = option.indexOf(u';');
    if (end < 0)
        return false;
    // The number as atoi reads it: blanks, a sign, digits.
    qsizetype i = 0;
    while (i < end && (option[i] == u' ' || option[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < end && (option[i] == u'+' || option[i] == u'-'))
        negative = option[i++] == u'-';
    long long value = 0;
    while (i < end && option[i] >= u'0' && option[i] <= u'9' && value < 10)
        value = value * 10 + (option[i++].unicode() - u'0');
    return !negative && value == 1 && (i == end || option[i] < u'0' || option[i] > u'9');
}

QString LetterPage::addressText(const LetterForm& form) const {
    if (form.letter)
        return Eintrag.value(form.buyer ? F::Temp1 : F::Temp2);
    const F& e = Eintrag;
    const QString anrede = e.value(form.buyer ? F::AustragungAnrede : F::VorbesitzerAnrede);
    const QString name = form.buyer ? joined(e.value(F::AustragungVorname), e.value(F::AustragungName))
                                    : joined(e.value(F::VorbesitzerVorname), e.value(F::VorbesitzerName));
    const QString strasse = e.value(form.buyer ? F::AustragungStrasse : F::VorbesitzerStrasse);
    const QString ort = form.buyer ? joined(e.value(F::AustragungPlz), e.value(F::AustragungOrt))
                                   : joined(e.value(F::VorbesitzerPlz), e.value(F::VorbesitzerOrt));
    const QString emptyLine = QStringLiteral("\n\n");
    return anrede + u'\n' + name + emptyLine + strasse + emptyLine + ort;
}

std::vector<LabelLine> LetterPage::weaponLines(const LetterForm& form) const {
    auto line = [this](int label, F::Field field, bool remark = false) {
        return LabelLine{resources::LoadString(label), Eintrag.value(field), remark};
    };
    return {line(1013, F::Waffenart),          line(509, F::Modellbezeichnung),
            line(511, F::Waffenhersteller),    line(510, F::Waffenkaliber),
            line(512, F::Waffennummer),        form.buyer ? line(515, F::Ausgangsdatum) : line(525, F::Eingangsdatum),
            line(520, F::WaffeBemerkung, true)};
}

std::vector<LabelLine> LetterPage::personLines(const LetterForm& form) const {
    auto line = [this](int label, F::Field field, bool remark = false) {
        return LabelLine{resources::LoadString(label), Eintrag.value(field), remark};
    };
    if (form.buyer)
        return {line(513, F::AustragungName),
                line(514, F::AustragungVorname),
                line(529, F::AustragungGeburtsdatum),
                line(518, F::AustragungStrasse),
                line(516, F::AustragungPlz),
                line(517, F::AustragungOrt),
                line(522, F::AustragungWbk),
                line(560, F::AustragungGueltigkeitEwb),
                line(523, F::AustragungLfdNummer),
                line(524, F::AustragungBehoerde),
                line(520, F::AustragungBemerkung, true)};
    return {line(513, F::VorbesitzerName),
            line(514, F::VorbesitzerVorname),
            line(518, F::VorbesitzerStrasse),
            line(516, F::VorbesitzerPlz),
            line(517, F::VorbesitzerOrt),
            line(522, F::VorbesitzerWbk),
            line(523, F::VorbesitzerLfdNummer),
            line(524, F::VorbesitzerBehoerde),
            line(520, F::VorbesitzerBemerkung, true)};
}

void LetterPage::DrawLabelValue(gdi::CDC& dc, const QString& label, const QString& value, int left, int top,
                                double scale, int labelColumn, int boxHeight, const QString& faceName, int fontSize,
                                int weight, int valueColumn) {
    const int y = int(top * scale);
    const int height = int(boxHeight * scale);
    drawInFont(dc, label, {int(left * scale), y, int(labelColumn * scale), height}, printing::DT_WORDBREAK, faceName,
               fontSize, weight, scale);
    drawInFont(dc, value, {int((left + labelColumn) * scale), y, int(valueColumn * scale), height},
               printing::DT_WORDBREAK, faceName, fontSize, weight, scale);
}

bool LetterPage::DrawPrintPage(gdi::CDC& dc, const LetterForm& form, int position, int originX, int originY,
                               double scale, int textFlags, int sheet, int* sheetCount) {
    // Everything is read afresh; what a read leaves untouched stays empty.
    Eigentuemer = {};
    for (QString* text :
         {&Kopf, &KopfEinstellung, &Betreff, &BetreffEinstellung, &Fusszeile, &FusszeileEinstellung, &Adresse})
        text->clear();
    Eintrag = CWaffenDaten();
    const QString eigentum = DataFolder + QStringLiteral("eigentum.mdb");
    CEigentuemerDaten::ReadEigentuemer(eigentum, Eigentuemer, 0);
    CEigentuemerDaten::ReadEinstellungen(eigentum, Kopf, KopfEinstellung, Betreff, BetreffEinstellung, Fusszeile,
                                         FusszeileEinstellung, Adresse, form.briefArt);
    Eintrag.Read(CurrentBookPath, position);
    if (form.letter) {
        // A letter without an address of its own goes to the form's default authority (here only, never stored).
        const F::Field address = form.buyer ? F::Temp1 : F::Temp2;
        if (Eintrag.value(address).isEmpty())
            Eintrag.setValue(address, Adresse);
    }
    const unsigned subjectFlags =
        printing::DT_WORDBREAK | (IsCentred(BetreffEinstellung) ? unsigned(printing::DT_CENTER) : 0u);
    const unsigned footFlags =
        printing::DT_WORDBREAK | (IsCentred(FusszeileEinstellung) ? unsigned(printing::DT_CENTER) : 0u);

    // The layout rows in the order the page draws them: a row found sets the font of its element and of every
    // later one whose row is missing.
    const QString layout = DataFolder + QStringLiteral("p1.mdb");
    FontInForce font{DefaultFace};
    struct Element {
        Field place;
        FontInForce font;
    };
    auto field = [&](int row, Field builtIn) {
        const Field found = readField(layout, form.layoutTable, row, builtIn, font);
        return Element{found, font};
    };
    font.size = -8;
    font.weight = 900;
    const Element sender = field(0, at(22, 45, 120, 4));
    font.size = -12;
    font.weight = 400;
    const Element address = field(2, at(22, 49, 90, 39));
    const Element date = field(3, at(148, 60, 50, 9));
    const Element head = field(1, at(148, 20, 60, 29));
    const Element subject = field(4, at(22, 90, 166, 30));
    const Element foot = field(5, at(22, 252, 166, 35));
    const Element opening = field(6, at(22, 120, 90, 6));
    const Element weapon = field(7, at(0, 129, 60, 6));
    const Element sentence = field(8, at(22, 178, 120, 6));
    const Element person = field(9, at(0, form.personTop, 60, 6));
    const Element closing = field(10, at(22, form.closingTop, 120, form.closingHeight));

    const QString senderLine = FillSenderFormat(sender.place.found ? sender.place.text : resources::LoadString(541),
                                                SenderAddress(Eigentuemer), SenderPermit(Eigentuemer));
    auto fixedText = [](const Field& f, int builtInText) {
        return f.found ? f.text : resources::LoadString(builtInText);
    };
    const QString openingText = fixedText(opening.place, form.openingText);
    const QString sentenceText = fixedText(sentence.place, form.sentenceText);
    const QString closingText = fixedText(closing.place, form.closingText);

    // Rows 0 to 5 are placed from the origin in device units, the texts 6, 8 and 10 from the origin in
    // millimetres; `top` is the element's top in millimetres from the page's top.
    auto box = [&](const Field& f, int top) {
        return Box{originX + int(f.posX * scale), originY + int(top * scale), int(f.breite * scale),
                   int(f.hoehe * scale)};
    };
    auto textBox = [&](const Field& f, int top) {
        return Box{int((f.posX + int(originX / scale)) * scale), int((top + originY / scale) * scale),
                   int(f.breite * scale), int(f.hoehe * scale)};
    };
    auto measure = [&](const QString& text, int width, const FontInForce& f) {
        return heightInFont(dc, text, width, f.face, f.size, f.weight, scale);
    };

    // The page flows: what no longer fits above the sheet's end goes on on a further sheet, which names the
    // entry again (its running number and Waffennummer); each sheet of a page of more than one says which of
    // how many it is. So the flow runs twice: once to count the sheets, once to draw the one asked for.
    constexpr int sheetEnd = 287; // mm: no text reaches lower on a sheet
    int current = 0;
    int target = -1; // the sheet drawn; -1 while counting
    int total = 1;
    auto drawing = [&]() { return current == target; };

    // The boxes of the letter's head stand where the letter paper and the envelope window want them: a text
    // too long for its box is set smaller, down to the floor, and only a text too long even then takes more
    // room (pushing what follows down) or, in the head, is cut at the box. Returns the box's bottom in mm.
    const int floorHeight = int(printing::FitFloorFontSize * scale) / 3;
    auto fit = [&](const QString& text, const Box& b, unsigned flags, const FontInForce& f) {
        return printing::FitText(dc, text, b.width, b.height, flags, f.face, int(f.size * scale) / 3, floorHeight,
                                 f.weight);
    };
    auto drawFitted = [&](const Element& e, const QString& text, unsigned flags, bool mayGrow, int top) {
        Box b = box(e.place, top);
        const printing::FittedText fitted = fit(text, b, flags, e.font);
        if (mayGrow)
            b.height = std::max(b.height, fitted.textHeight);
        if (drawing())
            printing::DrawTextInFont(dc, text, b.left, b.top, b.width, b.height, flags, e.font.face,
                                     fitted.characterHeight, e.font.weight);
        return top + int(std::ceil(b.height / scale));
    };

    // The top of a further sheet: the entry's running number and Waffennummer as label lines at the opening
    // text's left edge. Returns where the sheet's text goes on, in mm.
    const std::array<LabelLine, 2> entryLines = {LabelLine{resources::LoadString(1), QString::number(position + 1)},
                                                 LabelLine{resources::LoadString(512), Eintrag.value(F::Waffennummer)}};
    auto startFurtherSheet = [&]() {
        ++current;
        if (drawing())
            printing::DrawSheetOf(dc, current, total, originX, originY, scale);
        int y = 20;
        for (const LabelLine& line : entryLines) {
            const int needed = std::max(measure(line.label, weapon.place.breite, weapon.font),
                                        measure(line.value, form.valueColumn, weapon.font));
            if (drawing())
                DrawLabelValue(dc, line.label, line.value, opening.place.posX + int(originX / scale),
                               int(originY / scale) + y, scale, weapon.place.breite, std::max(6, needed),
                               weapon.font.face, weapon.font.size, weapon.font.weight, form.valueColumn);
            y += std::max(5, needed);
        }
        return y + 5;
    };

    // `carryClosing` takes the last person line and the closing text onto a further sheet, for a footnote that
    // does not fit below them on their own; `footnoteAlone` tells whether the footnote went on a sheet by itself.
    auto flow = [&](bool carryClosing, bool& footnoteAlone) {
        current = 0;
        footnoteAlone = false;
        if (drawing())
            printing::DrawSheetOf(dc, 0, total, originX, originY, scale);
        const int senderBottom = drawFitted(sender, senderLine, printing::DT_WORDBREAK, true, sender.place.posY);
        const int addressTop = std::max(address.place.posY, senderBottom);
        const int addressBottom = drawFitted(address, addressText(form), printing::DT_WORDBREAK, true, addressTop);
        if (drawing())
            drawInFont(dc, TodayUtcText(), box(date.place, date.place.posY), printing::DT_WORDBREAK, date.font.face,
                       date.font.size, date.font.weight, scale);
        // The head keeps its box (the date stands below it): what does not fit even at the floor is cut, and the
        // settings page that edits the head says so.
        drawFitted(head, Kopf, printing::DT_WORDBREAK, false, head.place.posY);
        const int subjectTop = std::max(subject.place.posY, addressBottom);
        int bottom = drawFitted(subject, Betreff, subjectFlags, true, subjectTop);

        // From the opening text on, an element stands at its layout place, or lower when the one above it took
        // more room than the layout gives it, and no text is printed across another. `pushed` is how far the
        // sheet's elements stand below their layout places (above them on a further sheet).
        int pushed = 0;
        int sheetTop = -1; // where a further sheet's text begins; -1 on the first sheet
        // The top of an element `needed` mm high at layout top `posY`. `keep(top, bottom)` tells how far below
        // the element's bottom what must follow it on the same sheet reaches, where the element stood at `top`;
        // a further sheet is begun when they do not fit together (unless this one has just begun).
        auto place = [&](int posY, int needed, const auto& keep) {
            int top = std::max(posY + pushed, bottom);
            if (top + needed + keep(top, top + needed) > sheetEnd && top != sheetTop) {
                sheetTop = startFurtherSheet();
                top = sheetTop;
            }
            pushed = top - posY;
            bottom = top + needed;
            return top;
        };
        // The opening text, the sentence and the closing text in the flags the caller gives: with line breaks a
        // text of more lines than its box gets them.
        const auto nothingMore = [](int, int) { return 0; };
        auto drawFixed = [&](const Element& e, const QString& text, const auto& keep) {
            const int needed = measure(text, e.place.breite, e.font);
            const int top = place(e.place.posY, needed, keep);
            if (drawing()) {
                Box b = textBox(e.place, top);
                b.height = std::max(b.height, int(needed * scale));
                drawInFont(dc, text, b, unsigned(textFlags), e.font.face, e.font.size, e.font.weight, scale);
            }
        };
        // The label lines start below each other under the text drawn before them (at its left edge); a row
        // found for them sets the line box and the step alike. A label or value of more lines than its box gets
        // the room it needs, and everything below moves down by as much.
        auto shown = [](const std::vector<LabelLine>& lines) {
            std::vector<LabelLine> kept;
            for (const LabelLine& line : lines) {
                if (!line.remark || !line.value.isEmpty())
                    kept.push_back(line);
            }
            return kept;
        };
        auto lineNeeded = [&](const LabelLine& line, const Element& e) {
            return std::max(measure(line.label, e.place.breite, e.font), measure(line.value, form.valueColumn, e.font));
        };
        // `after(shift, bottom)` tells how far below the last line's bottom what must go with it reaches, where
        // the block stands `shift` mm below its layout place on the last line's sheet.
        auto drawLines = [&](const std::vector<LabelLine>& lines, int blockX, const Element& e, const auto& after) {
            const int step = e.place.found ? e.place.hoehe : 5;
            // What follows the block keeps the block's own shift: the lines' growth reaches it only where
            // they end lower than its place.
            int blockPush = pushed;
            for (size_t i = 0; i < lines.size(); ++i) {
                const LabelLine& line = lines[i];
                const int needed = lineNeeded(line, e);
                const int sheetBefore = current;
                const int posY = e.place.posY + int(i) * step;
                const auto keep = [&](int top, int lineBottom) {
                    if (i + 1 != lines.size())
                        return 0;
                    return after(i == 0 ? top - posY : blockPush, lineBottom);
                };
                const int top = place(posY, needed, keep);
                if (i == 0 || current != sheetBefore)
                    blockPush = pushed;
                if (drawing())
                    DrawLabelValue(dc, line.label, line.value, blockX + int(originX / scale),
                                   int(originY / scale) + top, scale, e.place.breite,
                                   std::max(line.remark ? 15 : e.place.hoehe, needed), e.font.face, e.font.size,
                                   e.font.weight, form.valueColumn);
            }
            pushed = blockPush;
        };
        // A text that leads into a block goes with the block's first line, which stands at its layout place
        // moved as far as the text moved, or right below the text when that is lower.
        auto leadIn = [&](const std::vector<LabelLine>& lines, const Element& text, const Element& block) {
            const bool none = lines.empty();
            const int first = none ? 0 : lineNeeded(lines.front(), block);
            const int below = block.place.posY - text.place.posY;
            return [none, first, below](int top, int textBottom) {
                return none ? 0 : std::max(top + below, textBottom) - textBottom + first;
            };
        };

        const std::vector<LabelLine> weaponBlock = shown(weaponLines(form));
        const std::vector<LabelLine> personBlock = shown(personLines(form));
        drawFixed(opening, openingText, leadIn(weaponBlock, opening, weapon));
        drawLines(weaponBlock, opening.place.posX, weapon, nothingMore);
        drawFixed(sentence, sentenceText, leadIn(personBlock, sentence, person));
        // The closing text finishes the sentence: the last person line goes with it. The closing text stands
        // at its layout place moved by the block's shift, or right below the last line when that is lower.
        const int closingNeeded = measure(closingText, closing.place.breite, closing.font);
        drawLines(personBlock, sentence.place.posX, person, [&](int shift, int lineBottom) {
            return std::max(closing.place.posY + shift, lineBottom) - lineBottom + closingNeeded +
                   (carryClosing ? sheetEnd : 0);
        });
        drawFixed(closing, closingText, nothingMore);

        // The footnote is drawn last, below the closing text should that have moved down, in its box or in what
        // is left of the sheet, in a smaller font when it must; where even that leaves it cut while its own box
        // would hold it, it goes on a further sheet, at its layout place.
        auto footBox = [&](int top) {
            Box b = box(foot.place, top);
            b.height = std::min(b.height, std::max(0, int((sheetEnd - top) * scale)));
            return b;
        };
        int footTop = std::max(foot.place.posY, bottom);
        if (!Fusszeile.isEmpty() && !fit(Fusszeile, footBox(footTop), footFlags, foot.font).fits &&
            fit(Fusszeile, box(foot.place, foot.place.posY), footFlags, foot.font).fits && bottom != sheetTop) {
            sheetTop = startFurtherSheet();
            footTop = std::max(foot.place.posY, sheetTop);
            footnoteAlone = true;
        }
        const Box b = footBox(footTop);
        const printing::FittedText fitted = fit(Fusszeile, b, footFlags, foot.font);
        if (drawing())
            printing::DrawTextInFont(dc, Fusszeile, b.left, b.top, b.width, b.height, footFlags, foot.font.face,
                                     fitted.characterHeight, foot.font.weight);
        return current + 1;
    };
    // A footnote is not left on a sheet of its own: the end of the letter goes with it.
    bool footnoteAlone = false;
    total = flow(false, footnoteAlone);
    const bool carryClosing = footnoteAlone;
    if (carryClosing)
        total = flow(true, footnoteAlone);
    target = sheet;
    flow(carryClosing, footnoteAlone);
    if (sheetCount)
        *sheetCount = total;
    return sheet < total - 1;
}

} // namespace records
