#include "records/LetterPage.h"

#include "base/Globals.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoConstants.h"
#include "platform/gdi/CFont.h"
#include "printing/LetterFit.h"
#include "printing/PreviewKind.h"
#include "printing/TextOutput.h"
#include "records/CRecordPage.h"
#include "resources/StringTable.h"
#include "store/CDruckFeld.h"

#include <algorithm>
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

void LetterPage::DrawPrintPage(gdi::CDC& dc, const LetterForm& form, int position, int originX, int originY,
                               double scale, int textFlags) {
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

    const QString layout = DataFolder + QStringLiteral("p1.mdb");
    FontInForce font{DefaultFace};
    auto field = [&](int row, Field builtIn) { return readField(layout, form.layoutTable, row, builtIn, font); };
    // Rows 0 to 5 are placed from the origin in device units, the texts 6, 8 and 10 from the origin in millimetres.
    auto box = [&](const Field& f) {
        return Box{originX + int(f.posX * scale), originY + int(f.posY * scale), int(f.breite * scale),
                   int(f.hoehe * scale)};
    };
    auto textBox = [&](const Field& f) {
        return Box{int((f.posX + int(originX / scale)) * scale), int((f.posY + originY / scale) * scale),
                   int(f.breite * scale), int(f.hoehe * scale)};
    };
    auto draw = [&](const QString& text, const Box& b, unsigned flags) {
        drawInFont(dc, text, b, flags, font.face, font.size, font.weight, scale);
    };
    auto fixedText = [](const Field& f, int builtInText) {
        return f.found ? f.text : resources::LoadString(builtInText);
    };
    // The label lines start below each other under the text drawn before them; a row found for them sets
    // the line box and the step alike. A label or value of more lines than its box gets the room it needs,
    // and everything below moves down by as much: no text is printed across another. Returns the bottom of
    // the block's text, in millimetres from the page's top.
    auto drawLines = [&](const std::vector<LabelLine>& lines, int blockX, const Field& f, int pushed) {
        const int step = f.found ? f.hoehe : 5;
        const int left = blockX + int(originX / scale);
        int top = int(originY / scale) + f.posY + pushed;
        int bottom = top;
        for (const LabelLine& line : lines) {
            if (line.remark && line.value.isEmpty())
                continue;
            const int needed =
                std::max(heightInFont(dc, line.label, f.breite, font.face, font.size, font.weight, scale),
                         heightInFont(dc, line.value, form.valueColumn, font.face, font.size, font.weight, scale));
            const int boxHeight = std::max(line.remark ? 15 : f.hoehe, needed);
            DrawLabelValue(dc, line.label, line.value, left, top, scale, f.breite, boxHeight, font.face, font.size,
                           font.weight, form.valueColumn);
            bottom = std::max(bottom, top + needed);
            top += std::max(step, needed);
        }
        return bottom - int(originY / scale);
    };
    // The opening text, the sentence and the closing text in the flags the caller gives: with line breaks a
    // text of more lines than its box gets them. Returns the bottom of its lines in mm.
    auto drawFixed = [&](const QString& text, const Field& f) {
        const int needed = heightInFont(dc, text, f.breite, font.face, font.size, font.weight, scale);
        Box b = textBox(f);
        b.height = std::max(b.height, int(needed * scale));
        draw(text, b, unsigned(textFlags));
        return f.posY + needed;
    };
    // How far an element at `posY` (mm) must move down to start below `above` (mm), at least `pushed`.
    auto pushFor = [](int posY, int pushed, int above) { return std::max(pushed, above - posY); };

    // The boxes of the letter's head stand where the letter paper and the envelope window want them: a text
    // too long for its box is set smaller, down to the floor, and only a text too long even then takes more
    // room (pushing what follows down) or, in the head, is cut at the box. Returns the box's bottom in mm.
    const int floorHeight = int(printing::FitFloorFontSize * scale) / 3;
    auto drawFitted = [&](const QString& text, Box b, unsigned flags, bool mayGrow, int posY) {
        const printing::FittedText fitted = printing::FitText(dc, text, b.width, b.height, flags, font.face,
                                                              int(font.size * scale) / 3, floorHeight, font.weight);
        if (mayGrow)
            b.height = std::max(b.height, fitted.textHeight);
        printing::DrawTextInFont(dc, text, b.left, b.top, b.width, b.height, flags, font.face, fitted.characterHeight,
                                 font.weight);
        return posY + int(std::ceil(b.height / scale));
    };

    font.size = -8;
    font.weight = 900;
    const Field sender = field(0, at(22, 45, 120, 4));
    const Box senderBox = box(sender);
    const QString senderLine = FillSenderFormat(sender.found ? sender.text : resources::LoadString(541),
                                                SenderAddress(Eigentuemer), SenderPermit(Eigentuemer));
    const int senderBottom = drawFitted(senderLine, senderBox, printing::DT_WORDBREAK, true, sender.posY);

    font.size = -12;
    font.weight = 400;
    Field address = field(2, at(22, 49, 90, 39));
    address.posY += std::max(0, senderBottom - address.posY);
    const int addressBottom = drawFitted(addressText(form), box(address), printing::DT_WORDBREAK, true, address.posY);
    draw(TodayUtcText(), box(field(3, at(148, 60, 50, 9))), printing::DT_WORDBREAK);
    // The head keeps its box (the date stands below it): what does not fit even at the floor is cut, and the
    // settings page that edits the head says so.
    const Field head = field(1, at(148, 20, 60, 29));
    drawFitted(Kopf, box(head), printing::DT_WORDBREAK, false, head.posY);
    Field subject = field(4, at(22, 90, 166, 30));
    subject.posY += std::max(0, addressBottom - subject.posY);
    const int subjectBottom = drawFitted(Betreff, box(subject), subjectFlags, true, subject.posY);
    // The footnote is drawn last, below the closing text should that have moved down; its font is the
    // one in force at its row.
    Field foot = field(5, at(22, 252, 166, 35));
    const FontInForce footFont = font;

    Field opening = field(6, at(22, 120, 90, 6));
    int pushed = pushFor(opening.posY, 0, subjectBottom);
    opening.posY += pushed;
    const int openingBottom = drawFixed(fixedText(opening, form.openingText), opening);
    Field weapon = field(7, at(0, 129, 60, 6));
    pushed = pushFor(weapon.posY, pushed, openingBottom);
    const int weaponBottom = drawLines(weaponLines(form), opening.posX, weapon, pushed);

    Field sentence = field(8, at(22, 178, 120, 6));
    pushed = pushFor(sentence.posY, pushed, weaponBottom);
    sentence.posY += pushed;
    const int sentenceBottom = drawFixed(fixedText(sentence, form.sentenceText), sentence);
    Field person = field(9, at(0, form.personTop, 60, 6));
    pushed = pushFor(person.posY, pushed, sentenceBottom);
    const int personBottom = drawLines(personLines(form), sentence.posX, person, pushed);

    Field closing = field(10, at(22, form.closingTop, 120, form.closingHeight));
    pushed = pushFor(closing.posY, pushed, personBottom);
    closing.posY += pushed;
    const int closingBottom = drawFixed(fixedText(closing, form.closingText), closing);
    foot.posY = std::max(foot.posY, closingBottom);
    font = footFont;
    // Pushed down, the footnote has the rest of the sheet at most.
    Box footBox = box(foot);
    footBox.height = std::min(footBox.height, std::max(0, int((297 - foot.posY) * scale)));
    drawFitted(Fusszeile, footBox, footFlags, false, foot.posY);
}

} // namespace records
