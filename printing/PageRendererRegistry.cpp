/*
 * Keeps one renderer factory per preview kind in a table, creates a new renderer on request, and
 * draws a form page by copying PageInputs onto a new renderer and reading its sheet results back.
 */
#include "printing/PageRendererRegistry.h"

#include "printing/PreviewKind.h"
#include "printing/TextOutput.h"

#include <algorithm>
#include <array>
#include <utility>

namespace printing {
namespace {

std::array<PageRendererFactory, LastPreviewKind + 1>& factories() {
    // A function-local static is built on first use, so registration during other static
    // initialization finds it ready.
    static std::array<PageRendererFactory, LastPreviewKind + 1> table;
    return table;
}

} // namespace

PageRendererFactory registerPageRenderer(int previewKind, PageRendererFactory factory) {
    // Kinds out of range are ignored and return an empty factory.
    if (previewKind < FirstPreviewKind || previewKind > LastPreviewKind)
        return {};
    // Returns the factory it replaced, which is empty the first time.
    return std::exchange(factories()[size_t(previewKind)], std::move(factory));
}

std::unique_ptr<PageRenderer> createPageRenderer(int previewKind) {
    // The kind is first mapped through EffectivePreviewKind, so kinds with the same effective kind
    // share a renderer.
    const PageRendererFactory& factory = factories()[size_t(EffectivePreviewKind(previewKind))];
    return factory ? factory() : nullptr;
}

int TextFlagsOf(int previewKind) {
    return IsEntryForm(EffectivePreviewKind(previewKind)) ? int(DT_WORDBREAK) : 0;
}

bool DrawFormPage(gdi::CDC& dc, int previewKind, const PageInputs& inputs, int originX, int originY, double scale,
                  int textFlags, bool* moreSheets, int* sheetCount) {
    std::unique_ptr<PageRenderer> renderer = createPageRenderer(previewKind);
    // With no factory registered, nothing is drawn and the outputs are left as they were.
    if (!renderer)
        return false;
    renderer->Position = inputs.Position;
    renderer->EntryCount = inputs.PageCount;
    renderer->PeriodFrom = inputs.PeriodFrom;
    renderer->PeriodTo = inputs.PeriodTo;
    renderer->PeriodMode = inputs.PeriodMode;
    renderer->Sheet = inputs.Sheet;
    renderer->DrawPrintPage(dc, originX, originY, scale, textFlags);
    if (moreSheets)
        *moreSheets = renderer->MoreSheets;
    if (sheetCount)
        *sheetCount = std::max(1, renderer->SheetCount);
    return true;
}

} // namespace printing
