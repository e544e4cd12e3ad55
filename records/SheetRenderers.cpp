#include "records/SheetRenderers.h"

#include "printing/PageRendererRegistry.h"
#include "printing/PreviewKind.h"
#include "records/CSheetEingabe.h"
#include "records/CSheet_austrag.h"
#include "records/CSheet_behoerde_kauf.h"
#include "records/CSheet_behoerde_verkauf.h"

namespace records {
namespace {

// One page of a sheet's form: the sheet object lives only while its page is drawn.
template <class Sheet> class SheetPageRenderer : public printing::PageRenderer {
public:
    void DrawPrintPage(gdi::CDC& dc, int originX, int originY, double scale, int textFlags) override {
        Sheet sheet;
        sheet.Position = Position;
        sheet.DrawPrintPage(dc, originX, originY, scale, textFlags);
    }
};

template <class Sheet> void registerSheet(int kind) {
    printing::registerPageRenderer(kind, [] { return std::make_unique<SheetPageRenderer<Sheet>>(); });
}

} // namespace

void RegisterSheetRenderers() {
    registerSheet<CSheet_austrag>(printing::RemovalReceipt);
    registerSheet<CSheetEingabe>(printing::EntryReceipt);
    registerSheet<CSheet_behoerde_kauf>(printing::PurchaseLetter);
    registerSheet<CSheet_behoerde_verkauf>(printing::SaleLetter);
}

} // namespace records
