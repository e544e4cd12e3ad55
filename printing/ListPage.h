#pragma once

#include "platform/gdi/CDC.h"
#include "store/CEigentuemerDaten.h"
#include "store/CWaffenDaten.h"

#include <QString>

#include <vector>

namespace printing {

// What one of the three list prints (the book page by page, the weapons in stock, the weapons of a period)
// makes of the common list page: they differ only in these values.
struct ListPageForm {
    QString bookPath;   // the year book the page reads
    int row = -1;       // the entry's position in that book; negative: no entry, all values empty
    int runningNumber;  // the number after "Laufende Nummer:"
    int page = 0;       // 0-based page, for the footer
    int entryCount = 0; // pages of the list, for the footer
    QString title;
};

// One label and value line of a block; a remark line is drawn only when its value is not empty.
struct ListLine {
    int label; // string number
    CWaffenDaten::Field field;
    bool remark = false;
};

// The page of a list print: title, the dealer's sender line, the weapon, previous-owner and buyer blocks
// each under a heading (the weapon heading with the running number), and the footer, placed by the nine
// rows of layout table "Journal" of p1.mdb with the built-in layout for every row the table lacks. Every
// drawing reads the dealer's data, the entry and the layout afresh; it writes nothing.
class ListPage {
public:
    static inline const QString DefaultFace = QStringLiteral("Times New Roman");
    // The running number stands this far right of the weapon heading, in millimetres: where the preview at
    // 100 % shows it, so that paper and screen agree at every scale.
    static constexpr double RunningNumberOffset = 25.0;

    // Draws sheet `sheet` (0-based) of the page with its corner at originX, originY (device units), `scale`
    // device units per millimetre; `textFlags` are the DrawTextRect flags of the title, the headings, the
    // running number and the footer, which break into lines in any case. The page flows: a text that needs
    // more lines than its box gets them and pushes what follows down; what no longer fits above the footer
    // goes on on a further sheet (under the title, the sender line, the entry's running number and Waffennummer
    // and its block's heading again); each sheet of such an entry carries "Blatt n von m" at its top right.
    // Returns whether the entry has a sheet after this one; `sheetCount`, when given, gets how many it has.
    // Database errors are not caught.
    bool DrawPrintPage(gdi::CDC& dc, const ListPageForm& form, int originX, int originY, double scale, int textFlags,
                       int sheet = 0, int* sheetCount = nullptr);
    // The sender line from the dealer's data read last, in the box at left, top (device units) of width x
    // height millimetres.
    void DrawSenderLine(gdi::CDC& dc, int left, int top, double scale, int width, int height, const QString& faceName,
                        int fontSize, int weight) const;
    // A label (bold, 60 mm wide) and its value (120 mm wide) at left, top (mm, page origin included) in a box
    // `boxHeight` mm high.
    static void DrawLabelValue(gdi::CDC& dc, const QString& label, const QString& value, int left, int top,
                               double scale, int boxHeight);

    // "Vorname Name,Strasse,postcode town" of the dealer (the dealer data page keeps the postcode in column
    // Ort and the town in column PLZ).
    static QString SenderLine(const CEigentuemerDaten::Eigentuemer& dealer);
    // "Vorname Name", or Name alone without a Vorname.
    static QString DealerName(const CEigentuemerDaten::Eigentuemer& dealer);
    // The footer: a stored format filled with today's day, month and year, the page number, the page count and
    // the dealer's name, in that order; the built-in format with page number and count only.
    static QString FooterText(const QString& storedFormat, bool stored, int pageNumber, int entryCount,
                              const QString& dealerName);

    static const std::vector<ListLine>& WeaponLines();
    static const std::vector<ListLine>& OwnerLines();
    static const std::vector<ListLine>& BuyerLines();

    // The texts read by the last drawing.
    CEigentuemerDaten::Eigentuemer Eigentuemer;
    CWaffenDaten Eintrag;
};

} // namespace printing
