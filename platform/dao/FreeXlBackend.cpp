/*
 * Opens an old Excel workbook read-only through FreeXL and serves each worksheet as a table of
 * text fields. The constructor looks at the file's first bytes and accepts only a compound file,
 * giving every other recognised form its own version error. It then opens the file with FreeXL,
 * requires BIFF8 records and records the sheet names as the table names in sheet order. loadTable
 * reads one sheet, taking row 0 as the field names and each later row holding any value as a
 * record. release frees the FreeXL handle, and both the failing constructor and the destructor
 * call it.
 */
#include "platform/dao/FreeXlBackend.h"

#include "platform/dao/CDaoException.h"

#include <freexl.h>

#include <QFile>
#include <QSet>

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
    // The two zero bytes end the name, so "Book" cannot match the start of a longer name such as
    // "Booklet".
    wanted += QByteArray(2, '\0');
    // Every occurrence is tried, because the name can also turn up inside stream data or inside a
    // longer directory name.
    for (qsizetype at = file.indexOf(wanted); at >= 0; at = file.indexOf(wanted, at + 1)) {
        // Only a match at the start of a 128-byte entry counts. In an entry "Workbook" at offset
        // 384, "Book" followed by two zero bytes appears at 392, and 392 % 128 = 8, so that match
        // is skipped.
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
        // At most 64 MiB is searched for the directory entries.
        const QByteArray all = file.read(qint64(64) << 20);
        // The file counts as Excel 5.0/95 only when "Book" is present and "Workbook" is absent.
        // Every other compound file goes on to FreeXL, which checks the version itself.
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
    // Text that does not have the dashes at positions 4 and 7 is passed on unchanged.
    if (value.size() < 10 || value[4] != '-' || value[7] != '-')
        return value;
    QByteArray result = value.mid(8, 2) + '.' + value.mid(5, 2) + '.' + value.left(4);
    // Midnight is dropped, so "YYYY-MM-DD 00:00:00" becomes the date alone. Any other time is
    // appended after a blank.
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
        // An empty text gives no value, the same as an empty cell.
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

} // namespace

FreeXlBackend::FreeXlBackend(const QString& path) : ReadOnlyBackend(path) {
    // Only Compound goes on to FreeXL.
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
    if (freexl_open(QFile::encodeName(path).constData(), &m_handle) != FREEXL_OK) {
        // The handle is freed before each throw, because a constructor that throws does not run
        // its class's destructor.
        release();
        CDaoException::Throw(ErrExternalFormat, path);
    }
    unsigned int version = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_VERSION, &version) != FREEXL_OK) {
        release();
        CDaoException::Throw(ErrExternalFormat, path);
    }
    // Only BIFF8 is read. BIFF5 is named as Excel 5.0/95, and any other number is shown as
    // "BIFF<n>".
    if (version != FREEXL_BIFF_VER_8) {
        release();
        // Excel 5.0 and 95 keep the same container as Excel 97, only the records inside differ.
        CDaoException::Throw(ErrWorkbookVersion, path,
                             version == FREEXL_BIFF_VER_5 ? QStringLiteral("Excel 5.0/95")
                                                          : QStringLiteral("BIFF%1").arg(version));
    }
    unsigned int sheets = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) {
        release();
        CDaoException::Throw(ErrExternalFormat, path);
    }
    QStringList names;
    for (unsigned short i = 0; i < sheets; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(m_handle, i, &name) != FREEXL_OK || !name) {
            release();
            CDaoException::Throw(ErrExternalFormat, path);
        }
        names << QString::fromUtf8(name);
    }
    // The position of a name in this list is the sheet index that loadTable later selects.
    setTableNames(names);
}

FreeXlBackend::~FreeXlBackend() {
    release();
}

void FreeXlBackend::release() {
    if (m_handle)
        freexl_close(m_handle);
    m_handle = nullptr;
}

void FreeXlBackend::loadTable(int index, TableSchema& schema, Rows& rows) {
    // A backend whose handle was released reports ErrObjectClosed.
    if (!m_handle)
        CDaoException::Throw(ErrObjectClosed);
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK ||
        freexl_worksheet_dimensions(m_handle, &rowCount, &columnCount) != FREEXL_OK)
        CDaoException::Throw(ErrExternalFormat, path());
    // A cell that FreeXL fails to return is treated as empty.
    const auto cell = [this](unsigned int row, unsigned short column) -> std::optional<QByteArray> {
        FreeXL_CellValue value;
        if (freexl_get_cell_value(m_handle, row, column, &value) != FREEXL_OK)
            return std::nullopt;
        return cellText(value);
    };
    QSet<QString> used;
    for (unsigned short c = 0; c < columnCount; ++c) {
        const std::optional<QByteArray> header = rowCount > 0 ? cell(0, c) : std::nullopt;
        QString name = header ? QString::fromUtf8(*header).trimmed() : QString();
        // A blank or repeated header, compared case-folded, becomes "F" plus the 1-based column.
        // For example, the headers "Name", "name" and "" give Name, F2 and F3.
        if (name.isEmpty() || used.contains(name.toCaseFolded()))
            name = QStringLiteral("F%1").arg(c + 1);
        used.insert(name.toCaseFolded());
        CDaoFieldInfo field;
        field.m_strName = name;
        // Every field is text of size 255, whatever the cells hold, because each value arrives as
        // text from cellText.
        field.m_nType = dbText;
        field.m_lSize = 255;
        field.m_lAttributes = 0;
        schema.fields << field;
    }
    // Records start at row 1, since row 0 supplied the field names.
    for (unsigned int r = 1; r < rowCount; ++r) {
        Row row(columnCount);
        bool any = false;
        for (unsigned short c = 0; c < columnCount; ++c) {
            row[c] = cell(r, c);
            any = any || row[c].has_value();
        }
        // A row without any value is the space between blocks of a sheet, not a record.
        if (any)
            rows.rows << row;
    }
}

} // namespace dao
