#pragma once

#include "printing/PagePrinter.h"
#include "printing/PageRenderer.h"

class QProgressBar;
class QWidget;

// The print path of the three list prints (the book, the weapons in stock, the weapons of a period).
namespace printing {

// Asks for a printer with the print dialog owned by `owner` (pages 1 to pageCount to choose from) and prints
// the chosen pages through `drawPage`, the progress bar (when given) stepping once per page. A list without
// pages asks for nothing. Returns whether the pages went out (true also for none); false when the user
// cancelled or printing failed (reported).
bool PrintListPages(QWidget* owner, int pageCount, const PageDrawer& drawPage, QProgressBar* progress = nullptr);
// The same for pages of one or more sheets each (the list pages themselves), as the print job `jobName`.
bool PrintListPages(QWidget* owner, int pageCount, const SheetDrawer& drawSheet, QProgressBar* progress = nullptr,
                    const QString& jobName = {});

// Runs the preview of list kind `previewKind` (4, 5 or 6) from its first page with `inputs`; true when the
// user ended it with "Drucken".
bool PreviewList(QWidget* owner, int previewKind, const PageInputs& inputs);

// Registers the renderers of the three list pages with the preview and the printing (kinds 4, 5 and 6).
void RegisterListRenderers();

} // namespace printing
