/*
 * Binds the shared import dialog to the authority address book. It supplies the book's five
 * fields, which become the list rows in this order, "*.CSV" as the open dialog's initial name, the
 * help page, and empty batches of CBehoerdeDaten records for the save.
 */
#include "transfer/CDBImportBehoerde.h"

#include "controls/SheetToolbars.h"
#include "store/CBehoerdeDaten.h"

#include <vector>

CDBImportBehoerde::CDBImportBehoerde(QWidget* parent)
    : CDBImport(parent, controls::toolbars::DBImportBehoerde,
                {{QStringLiteral("Abteilung"), QStringLiteral("Name"), QStringLiteral("Ort"), QStringLiteral("PLZ"),
                  QStringLiteral("Strasse")},
                 QStringLiteral("*.CSV"),
                 QStringLiteral("DBImportBehoerde.htm")}) {}

std::unique_ptr<transfer::AddressBatch> CDBImportBehoerde::newBatch() const {
    return std::make_unique<transfer::AddressBatchOf<CBehoerdeDaten>>();
}
