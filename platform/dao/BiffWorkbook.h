#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <map>
#include <optional>

namespace dao {

// The values of one worksheet as texts, by row (from 0), each row its cells by column (from 0) up to its
// last cell with a value; a cell without a value (empty, an empty text, an error) is none. A text that
// the workbook shares among cells is held once for all of them.
struct WorksheetCells {
    using Cells = QVector<std::optional<QByteArray>>;
    QString name;
    std::map<quint32, Cells> rows;
    // One more than the highest column that has a value; 0 for an empty sheet.
    int columnCount = 0;
};

// Reads the worksheets of an Excel 97 to 2003 workbook (BIFF8 records in the stream "Workbook" of a
// compound file), as much as the import needs: the sheets' names, the shared strings, the cells of
// texts, numbers (plain and packed), booleans and the value a formula had when the file was saved.
// Numbers with a date or time format become the texts a German user sees ("24.12.2025", "08:30:00");
// other numbers are written with a decimal comma; booleans as "WAHR" and "FALSCH". The file comes from
// outside, so every length and position in it is checked before use. Raises 3275 for an Excel 5.0/95
// workbook and 3274 for anything else that is not a whole BIFF8 workbook; `path` names the file in the
// message.
QVector<WorksheetCells> ReadBiffWorkbook(const QByteArray& file, const QString& path);

} // namespace dao
