#include "platform/dao/ExcelBackend.h"

#include "platform/dao/BiffWorkbook.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/IsolatedRead.h"

#include <freexl.h>

#include <QFile>
#include <QSet>

#include <map>
#include <memory>
#include <optional>

namespace dao {

namespace {

// What the first bytes tell about a file chosen as an Excel workbook.
enum class WorkbookKind { Compound, Excel5, OpenXml, OldBiff, Other };

// Whether the compound file has a directory entry of that name (UTF-16, each entry 128 bytes at a
// multiple of 128 from the file's start).
bool hasStream(const QByteArray& file, const char16_t* name) {
    QByteArray wanted;
    for (const char16_t* c = name; *c; ++c)
        wanted += char(*c & 0xFF), wanted += char(*c >> 8);
    wanted += QByteArray(2, '\0');
    for (qsizetype at = file.indexOf(wanted); at >= 0; at = file.indexOf(wanted, at + 1)) {
        if (at % 128 == 0)
            return true;
    }
    return false;
}

WorkbookKind workbookKind(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return WorkbookKind::Other;
    const QByteArray head = file.read(8);
    if (head == QByteArray::fromHex("d0cf11e0a1b11ae1")) {
        // Excel 97 and later keep their records in the stream "Workbook", Excel 5.0 and 95 in "Book".
        file.seek(0);
        const QByteArray all = file.read(qint64(64) << 20);
        return !hasStream(all, u"Workbook") && hasStream(all, u"Book") ? WorkbookKind::Excel5 : WorkbookKind::Compound;
    }
    if (head.startsWith("PK\x03\x04"))
        return WorkbookKind::OpenXml;
    // Excel 2 to 4 wrote the BIFF records straight into the file, beginning with a BOF record.
    if (head.size() >= 2 && head[0] == 0x09 && (head[1] == 0x00 || head[1] == 0x02 || head[1] == 0x04))
        return WorkbookKind::OldBiff;
    return WorkbookKind::Other;
}

// "YYYY-MM-DD" (FreeXL's date text) as DD.MM.YYYY; "YYYY-MM-DD HH:MM:SS" keeps its time.
QByteArray germanDate(const char* text) {
    const QByteArray value(text);
    if (value.size() < 10 || value[4] != '-' || value[7] != '-')
        return value;
    QByteArray result = value.mid(8, 2) + '.' + value.mid(5, 2) + '.' + value.left(4);
    QByteArray time = value.mid(10).trimmed();
    if (!time.isEmpty() && time != "00:00:00")
        result += ' ' + time;
    return result;
}

std::optional<QByteArray> cellText(const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QByteArray::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return germanNumberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
        if (!cell.value.text_value || !*cell.value.text_value)
            return std::nullopt;
        return QByteArray(cell.value.text_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
        return cell.value.text_value ? std::optional<QByteArray>(germanDate(cell.value.text_value)) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// One sheet: its first row names the fields, every later row with a value is a row. The sheet's cells
// become the table's rows, not copied.
SourceTable sheetTable(WorksheetCells&& sheet) {
    SourceTable table;
    table.name = sheet.name;
    const auto first = sheet.rows.find(0);
    QSet<QString> used;
    for (int c = 0; c < sheet.columnCount; ++c) {
        QString fieldName;
        if (first != sheet.rows.end() && c < first->second.size() && first->second[c])
            fieldName = QString::fromUtf8(*first->second[c]).trimmed();
        if (fieldName.isEmpty() || used.contains(fieldName.toCaseFolded()))
            fieldName = QStringLiteral("F%1").arg(c + 1);
        used.insert(fieldName.toCaseFolded());
        CDaoFieldInfo field;
        field.m_strName = fieldName;
        field.m_nType = dbText;
        field.m_lSize = 255;
        field.m_lAttributes = 0;
        table.fields << field;
    }
    // A row without any value is the space between blocks of a sheet, not a record: only rows with
    // values are there.
    table.rows.reserve(qsizetype(sheet.rows.size()));
    for (auto at = sheet.rows.begin(); at != sheet.rows.end(); at = sheet.rows.erase(at)) {
        if (at->first == 0)
            continue;
        SourceTable::Row row = std::move(at->second);
        row.resize(sheet.columnCount);
        table.rows << std::move(row);
    }
    return table;
}

// One sheet as FreeXL reads it.
WorksheetCells freeXlSheet(const void* handle, const QString& path, unsigned short index, const char* name) {
    WorksheetCells sheet;
    sheet.name = QString::fromUtf8(name);
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_select_active_worksheet(handle, index) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rowCount, &columnCount) != FREEXL_OK)
        CDaoException::Throw(ErrExternalFormat, path);
    sheet.columnCount = columnCount;
    for (unsigned int r = 0; r < rowCount; ++r) {
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                continue;
            if (const std::optional<QByteArray> text = cellText(value)) {
                WorksheetCells::Cells& cells = sheet.rows[r];
                cells.resize(columnCount);
                cells[c] = *text;
            }
        }
    }
    return sheet;
}

QVector<WorksheetCells> readWithFreeXl(const QString& path) {
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        CDaoException::Throw(ErrExternalFormat, path);
    }
    // The handle is closed on every way out.
    const std::unique_ptr<const void, int (*)(const void*)> closer(handle, freexl_close);
    unsigned int version = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_VERSION, &version) != FREEXL_OK)
        CDaoException::Throw(ErrExternalFormat, path);
    if (version != FREEXL_BIFF_VER_8) {
        CDaoException::Throw(ErrWorkbookVersion, path,
                             version == FREEXL_BIFF_VER_5 ? QStringLiteral("Excel 5.0/95")
                                                          : QStringLiteral("BIFF%1").arg(version));
    }
    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        CDaoException::Throw(ErrExternalFormat, path);
    QVector<WorksheetCells> tables;
    for (unsigned short i = 0; i < sheets; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, i, &name) != FREEXL_OK || !name)
            CDaoException::Throw(ErrExternalFormat, path);
        tables << freeXlSheet(handle, path, i, name);
    }
    return tables;
}

} // namespace

QVector<SourceTable> ReadExcelTables(const QString& path) {
    QVector<WorksheetCells> sheets;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        CDaoException::Throw(ErrExternalFormat, path);
    try {
        sheets = ReadBiffWorkbook(file.readAll(), path);
    } catch (const CDaoException& e) {
        // Another Excel version is named as such; what our reader cannot make out FreeXL may.
        if (e.GetErrorCode() != ErrExternalFormat)
            throw;
        sheets = readWithFreeXl(path);
    }
    QVector<SourceTable> tables;
    for (WorksheetCells& sheet : sheets)
        tables << sheetTable(std::move(sheet));
    return tables;
}

ExcelBackend::ExcelBackend(const QString& path) : ReadOnlyBackend(path) {
    switch (workbookKind(path)) {
    case WorkbookKind::Compound:
        break;
    case WorkbookKind::Excel5:
        CDaoException::Throw(ErrWorkbookVersion, path, QStringLiteral("Excel 5.0/95"));
    case WorkbookKind::OpenXml:
        CDaoException::Throw(ErrWorkbookVersion, path, QStringLiteral("Excel 2007 oder neuer (.xlsx)"));
    case WorkbookKind::OldBiff:
        CDaoException::Throw(ErrWorkbookVersion, path, QStringLiteral("Excel 2.1 bis 4.0"));
    case WorkbookKind::Other:
        CDaoException::Throw(ErrExternalFormat, path);
    }
    setTables(IsolatedRead(path, QStringLiteral("excel")));
}

} // namespace dao
