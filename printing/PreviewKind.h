#pragma once

// What a preview or a print draws: the printed forms by their number.
namespace printing {

enum PreviewKinds : int {
    RemovalReceipt = 0, // receipt for the buyer
    EntryReceipt = 1,   // receipt for the seller
    PurchaseLetter = 2, // letter to the authority after a purchase
    SaleLetter = 3,     // letter to the authority after a sale
    JournalPage = 4,    // a page of the book
    StockPage = 5,      // a page of the weapons in stock
    PeriodPage = 6,     // a page of the weapons of a period
};

constexpr int FirstPreviewKind = RemovalReceipt;
constexpr int LastPreviewKind = PeriodPage;

// The form a kind draws: every value outside the known kinds draws the removal receipt.
constexpr int EffectivePreviewKind(int kind) {
    return kind >= FirstPreviewKind && kind <= LastPreviewKind ? kind : RemovalReceipt;
}

// Whether the kind is a receipt or a letter of one register entry (one page, `Position` is the entry's row);
// every other kind is paged like a list.
constexpr bool IsEntryForm(int kind) {
    return kind >= RemovalReceipt && kind <= SaleLetter;
}

} // namespace printing
