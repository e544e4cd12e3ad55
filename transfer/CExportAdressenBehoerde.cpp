/*
 * Supplies the authority address book's export description and hands it to CExportTabelle. That
 * dialog reads DataFolder + BookName + ".MDB" with the authority book's password role and writes
 * every field of table Behörde.
 */
#include "transfer/CExportAdressenBehoerde.h"

#include "controls/SheetToolbars.h"

// CExportTabelle keeps only a reference to this description, so it must outlive every dialog; a
// static object does. Field 0 through -1 means every field, and control characters are left as
// they are.
const CExportTabelle::ExportKind CExportAdressenBehoerde::kKind = {196,
                                                                   5309,
                                                                   true,
                                                                   true,
                                                                   store::PasswordRole::AuthorityBook,
                                                                   "Behörde",
                                                                   0,
                                                                   -1,
                                                                   false,
                                                                   "Export_Behoerde.htm",
                                                                   controls::toolbars::ExportAdressenBehoerde};

CExportAdressenBehoerde::CExportAdressenBehoerde(QWidget* parent) : CExportTabelle(parent, kKind) {}
