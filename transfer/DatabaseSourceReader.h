#pragma once

#include "transfer/SourceFields.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CDaoDatabase;
class CDaoRecordset;

// The readers of the import for Access databases, Excel workbooks and dBase files: they list the
// source's field names and tell where its records are. Access and Excel sources are read in place
// through the engine; the table (or sheet) is picked by `choose`, which shows the table chooser on the
// open database and gives the chosen name, or none when the user cancels.
namespace transfer {

using TableChooser = std::function<std::optional<QString>(CDaoDatabase& database)>;

// The names the table chooser lists: the database's tables in the engine's order, except those whose
// name begins with "MSys" in exactly this case.
QStringList ChooserTableNames(CDaoDatabase& database);

// An Access .mdb file, opened without password.
SourceFields ReadAccessSource(const QString& path, const TableChooser& choose);
// An Excel 97 to 2003 workbook, opened through the connect text "Excel 8.0;DATABASE=" plus the path.
SourceFields ReadExcelSource(const QString& path, const TableChooser& choose);
// A dBase file: its field names; the source table stays empty.
SourceFields ReadDbaseSource(const QString& path);

// The connect text of an Excel workbook.
QString ExcelConnect(const QString& path);
// The field names of an open record set, in field order.
QStringList FieldNamesOf(const CDaoRecordset& records);
// The query of all rows of `table`, its name in brackets with a "]" doubled.
QString SelectAllFrom(const QString& table);

} // namespace transfer
