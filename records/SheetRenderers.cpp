#include "records/SheetRenderers.h"

#include "printing/PageRendererRegistry.h"
#include "printing/PreviewKind.h"
#include "records/LetterPage.h"

#include <memory>

namespace records {
namespace {

// One page of a receipt or letter, drawn from the form's table entry: no sheet is built for it, so an open
// sheet and its mode stay as they are.
class LetterPageRenderer : public printing::PageRenderer {
public:
    explicit LetterPageRenderer(int kind) : m_kind(kind) {}
    void DrawPrintPage(gdi::CDC& dc, int originX, int originY, double scale, int textFlags) override {
        LetterPage page;
        MoreSheets =
            page.DrawPrintPage(dc, FormOf(m_kind), Position, originX, originY, scale, textFlags, Sheet, &SheetCount);
    }

private:
    int m_kind;
};

} // namespace

void RegisterSheetRenderers() {
    for (int kind : {printing::RemovalReceipt, printing::EntryReceipt, printing::PurchaseLetter, printing::SaleLetter})
        printing::registerPageRenderer(kind, [kind] { return std::make_unique<LetterPageRenderer>(kind); });
}

} // namespace records
