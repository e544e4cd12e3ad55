#pragma once

#include <QString>

// The year books that the three list prints read, and their names (the titles of their pages). The print
// dialogs set them (the journal's stays set after its dialog, so the main view's book print and the preview
// print the same book); the preview sets the stock and period books from the current book before a page.
extern QString JournalBookPath;
extern QString JournalBookName;
extern QString StockBookPath;
extern QString StockBookName;
extern QString PeriodBookPath;
extern QString PeriodBookName;
