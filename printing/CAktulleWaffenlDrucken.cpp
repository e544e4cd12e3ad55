/*
 * The stock list's print dialog. OnInitDialog has to run first: it copies the current book's path
 * and name into StockBookPath and StockBookName and counts that book's weapons into EntryCount,
 * and preview and print rely on these values. Both preview and print draw one page per weapon
 * through the shared list page, which gets its differences from PageForm. Printing takes one pass
 * over the book for the row of every page, and the progress shows in bar 1088.
 */
#include "printing/CAktulleWaffenlDrucken.h"

#include "base/Globals.h"
#include "controls/ErrorReport.h"
#include "controls/SheetToolbars.h"
#include "platform/help/Help.h"
#include "printing/FormatText.h"
#include "printing/ListBooks.h"
#include "printing/ListPrint.h"
#include "printing/PreviewKind.h"
#include "resources/StringTable.h"
#include "store/CWaffenDaten.h"

#include "ui_CAktulleWaffenlDrucken.h"

CAktulleWaffenlDrucken::CAktulleWaffenlDrucken(QWidget* parent)
    : ListPrintDialog(parent), m_ui(std::make_unique<Ui::CAktulleWaffenlDrucken>()) {
    m_ui->setupUi(this);
    controls::CreateSheetToolbar(this, controls::toolbars::AktulleWaffenlDrucken);
}

CAktulleWaffenlDrucken::~CAktulleWaffenlDrucken() = default;

printing::ListPageForm CAktulleWaffenlDrucken::PageForm(int row, int page, int entryCount) {
    printing::ListPageForm form;
    form.bookPath = StockBookPath;
    form.row = row;
    // The printed number counts from 1, so row 0 is number 1; the title-only form with row -1 gets
    // 0.
    form.runningNumber = row + 1;
    form.page = page;
    form.entryCount = entryCount;
    form.title = printing::FormatText(resources::LoadString(562), {StockBookName});
    return form;
}

bool CAktulleWaffenlDrucken::DrawPrintPage(gdi::CDC& dc, int originX, int originY, double scale, int textFlags, int row,
                                           int page, int sheet) {
    return m_page.DrawPrintPage(dc, PageForm(row, page, EntryCount), originX, originY, scale, textFlags, sheet);
}

void CAktulleWaffenlDrucken::OnInitDialog() {
    StockBookPath = CurrentBookPath;
    StockBookName = CurrentBookName;
    // Counted once here, for the count label and the number of preview pages.
    EntryCount = CWaffenDaten::CountCurrent(StockBookPath);
    m_ui->id1083->setText(printing::FormatText(resources::LoadString(561), {(long long)EntryCount, StockBookName}));
}

void CAktulleWaffenlDrucken::OnDruckVorschau() {
    printing::PageInputs inputs;
    inputs.PageCount = EntryCount;
    // PreviewList returns true when the user chose "Drucken" in the preview, and then the same
    // pages are printed.
    if (printing::PreviewList(this, printing::StockPage, inputs))
        OnDrucken();
}

void CAktulleWaffenlDrucken::OnDrucken() {
    // The positions of all pages come from one walk of the book.
    const QVector<int> rows = CWaffenDaten::PositionsOfCurrent(StockBookPath);
    // The page count comes from the rows just found, so a book changed since the dialog opened
    // still prints one page per row.
    EntryCount = int(rows.size());
    printing::PrintListPages(
        this, EntryCount,
        [this, &rows](gdi::CDC& dc, int originX, int originY, double scale, int page, int sheet) {
            // rows.value gives -1 for a page beyond the vector, so such a page is drawn with no
            // entry; text flags are 0 on paper.
            return DrawPrintPage(dc, originX, originY, scale, 0, rows.value(page, -1), page, sheet);
        },
        m_ui->id1088, PageForm(-1, 0, 0).title);
}

void CAktulleWaffenlDrucken::OnHilfe() {
    help::ShowChmHelp(QStringLiteral("aktuelle_Waffen_drucken.htm"));
}
