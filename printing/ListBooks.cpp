/*
 * Holds the book paths and names that the list prints share.
 */
#include "printing/ListBooks.h"

QString JournalBookPath;
QString JournalBookName;
QString StockBookPath;
QString StockBookName;
QString PeriodBookPath;
QString PeriodBookName;
