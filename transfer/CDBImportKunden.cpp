/*
 * Binds the shared import dialog to the customer address book. It supplies the book's nine fields,
 * which become the list rows in this order, "*.csv" as the open dialog's initial name, the help
 * page, and empty batches of CKundeDaten records for the save to fill with one address per source
 * record.
 */
#include "transfer/CDBImportKunden.h"

#include "controls/SheetToolbars.h"
#include "store/CKundeDaten.h"

#include <vector>

CDBImportKunden::CDBImportKunden(QWidget* parent)
    : CDBImport(parent, controls::toolbars::DBImportKunden,
                {{QStringLiteral("Behörde"), QStringLiteral("Geburtstag"), QStringLiteral("Gültigkeit EWB"),
                  QStringLiteral("Name"), QStringLiteral("Ort"), QStringLiteral("PLZ"), QStringLiteral("Strasse"),
                  QStringLiteral("Vorname"), QStringLiteral("WBK")},
                 QStringLiteral("*.csv"),
                 QStringLiteral("DBImportKunden.htm")}) {}

std::unique_ptr<transfer::AddressBatch> CDBImportKunden::newBatch() const {
    return std::make_unique<transfer::AddressBatchOf<CKundeDaten>>();
}
