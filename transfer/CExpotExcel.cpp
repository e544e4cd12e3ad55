/*
 * Supplies the year book's export description. It covers table Waffen of CurrentBookPath, so
 * BookName is not used, and fields 1 through 31 under the year book's password role. Control
 * characters become blanks, and the export button keeps the caption the form gives it.
 */
#include "transfer/CExpotExcel.h"

#include "controls/SheetToolbars.h"

const CExportTabelle::ExportKind CExpotExcel::kKind = {169,
                                                       5308,
                                                       false,
                                                       false,
                                                       store::PasswordRole::YearBook,
                                                       "Waffen",
                                                       1,
                                                       31,
                                                       true,
                                                       "ExportExcel.htm",
                                                       controls::toolbars::ExpotExcel};

CExpotExcel::CExpotExcel(QWidget* parent) : CExportTabelle(parent, kKind) {}
