#pragma once

#include "printing/PageRenderer.h"

#include <functional>
#include <memory>

// Which renderer draws which printed form. The classes that own the forms' renderers register a factory for
// their kind when the program starts; the preview and the printing make one renderer per page through it.
namespace printing {

using PageRendererFactory = std::function<std::unique_ptr<PageRenderer>()>;

// Installs the factory for `previewKind` (0 to 6; other kinds are not registered) and returns the one it
// replaces; an empty factory removes the kind's renderer.
PageRendererFactory registerPageRenderer(int previewKind, PageRendererFactory factory);

// A new renderer of the kind's form (a kind outside 0 to 6 draws the removal receipt); nullptr when no
// renderer is registered for that form.
std::unique_ptr<PageRenderer> createPageRenderer(int previewKind);

// Draws one page (the sheet `inputs.Sheet` of it) of the kind's form: a renderer made for it gets the inputs (its
// EntryCount is the page count), draws, and is destroyed; `moreSheets`, when given, tells whether the page goes
// on on a further sheet, `sheetCount` how many sheets it takes. Returns false, drawing nothing, when the form
// has no renderer.
bool DrawFormPage(gdi::CDC& dc, int previewKind, const PageInputs& inputs, int originX, int originY, double scale,
                  int textFlags, bool* moreSheets = nullptr, int* sheetCount = nullptr);

// The text flags a form is drawn with, on paper and in the preview alike: a receipt's or letter's fixed
// texts break into lines; the list pages take none.
int TextFlagsOf(int previewKind);

} // namespace printing
