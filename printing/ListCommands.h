#pragma once

class QWidget;

// The main view's commands of the list prints, each run with the main window as `owner`.
namespace printing {

// 668: the book print without year end: the preview of the current book, and on "Drucken" every page.
void OnJournalOhneAbschluss(QWidget* owner);
// 32794: the journal and year-end dialog when the current book has entries, else message 554. Returns
// whether a carry-over changed the books while it ran (the main list then shows stale rows).
bool OnJahresabschluss(QWidget* owner);
// 672: the print of the weapons in stock.
void OnAktuelleWaffenDrucken(QWidget* owner);
// 673: the print of the weapons of a period.
void OnZeitraumDrucken(QWidget* owner);

} // namespace printing
