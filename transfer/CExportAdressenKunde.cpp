/*
 * Supplies the customer address book's export description and hands it to CExportTabelle. That
 * dialog reads DataFolder + BookName + ".MDB" with the customer book's password role and writes
 * every field of table Kunde.
 */
#include "transfer/CExportAdressenKunde.h"

#include "controls/SheetToolbars.h"

// Kept static because the base dialog holds only a reference to it. Fields 0 through -1 means all
// of them, and values keep their control characters.
const CExportTabelle::ExportKind CExportAdressenKunde::kKind = {195,
                                                                5310,
                                                                true,
                                                                true,
                                                                store::PasswordRole::CustomerBook,
                                                                "Kunde",
                                                                0,
                                                                -1,
                                                                false,
                                                                "Export_Kunden.htm",
                                                                controls::toolbars::ExportAdressenKunde};

CExportAdressenKunde::CExportAdressenKunde(QWidget* parent) : CExportTabelle(parent, kKind) {}
