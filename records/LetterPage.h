#pragma once

#include "platform/gdi/CDC.h"
#include "store/CEigentuemerDaten.h"
#include "store/CWaffenDaten.h"

#include <QString>

#include <vector>

namespace records {

// What one printed form of a register entry makes of the common page: the receipts for the buyer and the
// seller and the two letters to the authority differ only in these values.
struct LetterForm {
    int previewKind;     // the form's kind in the preview and the printing
    QString layoutTable; // its table of p1.mdb
    int briefArt;        // its row of the letter texts (table Einstellungen)
    int personTop;       // built-in top of the first person line, mm
    int closingTop;      // built-in top and height of the closing text, mm
    int closingHeight;
    int valueColumn; // width of the value column of the label lines, mm
    bool buyer;      // the page is about the buyer (removal date, buyer lines) or the previous owner (entry date)
    bool letter;     // a letter to the authority (its address text) or a receipt (addressed to the person)
    int openingText; // string numbers of the built-in opening text, sentence and closing text
    int sentenceText;
    int closingText;
};

// The form of kind `previewKind`: the removal receipt, the entry receipt, the letter to the authority after
// a purchase or after a sale (any other kind: the removal receipt).
const LetterForm& FormOf(int previewKind);

// One line of the weapon or person block: label and value; a remark line is printed only when it has a value.
struct LabelLine {
    QString label;
    QString value;
    bool remark = false;
};

// The page of a receipt or letter: sender line, head, address, date, subject, footnote, opening text, weapon
// lines, sentence, person lines and closing text, each placed by its row of the form's layout table, with the
// built-in layout for every row the table does not have. Positions and sizes are whole millimetres; the font
// size counts thirds of a millimetre (negative: a character height), the font weight is taken as it is stored.
//
// The page keeps the texts it read for the last drawing (the dealer's data, the form's letter texts and the
// entry); every drawing reads them afresh. It writes nothing.
class LetterPage {
public:
    static inline const QString DefaultFace = QStringLiteral("Times New Roman");

    // Draws sheet `sheet` (0-based) of the page of the entry at `position` of the current book: the page's
    // corner at originX, originY (device units), `scale` device units per millimetre; `textFlags` are the
    // DrawTextRect flags of the opening text, the sentence and the closing text. Whatever is stored prints:
    // what no longer fits on the sheet goes on on a further one, under the entry's running number and
    // Waffennummer, and each sheet of such a page carries "Blatt n von m". Returns whether the page has a sheet
    // after this one; `sheetCount`, when given, gets how many it has. Database errors are not caught.
    bool DrawPrintPage(gdi::CDC& dc, const LetterForm& form, int position, int originX, int originY, double scale,
                       int textFlags, int sheet = 0, int* sheetCount = nullptr);

    // A label at left, top (mm, page origin included) in a column `labelColumn` wide and its value right of it in
    // a column `valueColumn` wide, both in a box `boxHeight` high, each broken into lines.
    static void DrawLabelValue(gdi::CDC& dc, const QString& label, const QString& value, int left, int top,
                               double scale, int labelColumn, int boxHeight, const QString& faceName, int fontSize,
                               int weight, int valueColumn);

    // The sender format with its first "%s" replaced by `address`, its second by `permit` and every "%%" by "%";
    // everything else stays as it is.
    static QString FillSenderFormat(const QString& format, const QString& address, const QString& permit);
    // The dealer's address ("Vorname Name,Strasse,postcode town") and permit ("WBK,Lfd Nummer") texts.
    static QString SenderAddress(const CEigentuemerDaten::Eigentuemer& dealer);
    static QString SenderPermit(const CEigentuemerDaten::Eigentuemer& dealer);
    // Whether an alignment option ("1;" centred, "0;" left) asks for centring: the number before the first ";".
    static bool IsCentred(const QString& option);

    // What the form puts into the address, the weapon lines and the person lines, from the texts read last.
    QString addressText(const LetterForm& form) const;
    std::vector<LabelLine> weaponLines(const LetterForm& form) const;
    std::vector<LabelLine> personLines(const LetterForm& form) const;

    // The texts read by the last drawing.
    CEigentuemerDaten::Eigentuemer Eigentuemer;
    QString Kopf;
    QString KopfEinstellung;
    QString Betreff;
    QString BetreffEinstellung;
    QString Fusszeile;
    QString FusszeileEinstellung;
    QString Adresse;
    CWaffenDaten Eintrag;
};

} // namespace records
