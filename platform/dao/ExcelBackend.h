#pragma once

#include "platform/dao/ReadOnlyBackend.h"

namespace dao {

// Excel 8.0 workbooks (BIFF8 .xls files, Excel 97 to 2003) for the import. Each worksheet is a table of
// the sheet's name; the cells of its first row name the fields (an empty one and a repeated one get the
// column's name F1, F2, ...), every later row that holds a value is a row. Every field is text: numbers
// and dates come as the texts a German user sees in the cells (decimal comma, DD.MM.YYYY), a formula
// cell with the value it had when the workbook was saved. Our own reader (BiffWorkbook) reads the file;
// one that it refuses is given to FreeXL, which reads some files of other writers but leaves formula
// cells empty. The sheets are read in a reader process of their own (see IsolatedRead).
class ExcelBackend : public ReadOnlyBackend {
public:
    // Raises 3275 for a workbook of another Excel version and 3274 for a file that is not one.
    explicit ExcelBackend(const QString& path);
};

// The worksheets of the workbook as tables, as the reader process reads them.
QVector<SourceTable> ReadExcelTables(const QString& path);

} // namespace dao
