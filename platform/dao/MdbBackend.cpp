#include "platform/dao/MdbBackend.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/IsolatedRead.h"

// glib first: mdbtools.h includes it inside its extern "C" block.
#include <glib.h>

#include <mdbtools.h>

#include <QFile>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace dao {

namespace {

short fieldTypeOf(int mdbType) {
    switch (mdbType) {
    case MDB_BOOL:
        return dbBoolean;
    case MDB_BYTE:
        return dbByte;
    case MDB_INT:
        return dbInteger;
    case MDB_LONGINT:
        return dbLong;
    case MDB_MONEY:
        return dbCurrency;
    case MDB_FLOAT:
        return dbSingle;
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return dbDouble;
    case MDB_DATETIME:
        return dbDate;
    case MDB_MEMO:
        return dbMemo;
    case MDB_OLE:
    case MDB_BINARY:
        return dbLongBinary;
    default:
        return dbText;
    }
}

// The texts mdbtools gives for numbers use a decimal point; a German user sees a comma.
QByteArray displayText(int mdbType, const char* text, int length) {
    QByteArray value(text, length);
    switch (mdbType) {
    case MDB_DATETIME:
        if (value.endsWith(" 00:00:00"))
            value.chop(9);
        return value;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? germanNumberText(number) : value;
    }
    default:
        return value;
    }
}

// A Jet file is whole pages: 2048 bytes for Jet 3, 4096 for Jet 4 and later. A file that is not (cut
// short by a copy or a download) is refused before mdbtools reads past its end.
bool hasWholePages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(32);
    const qint64 size = file.size();
    if (head.size() < 32)
        return false;
    const qint64 page = head[20] == 0 ? 2048 : 4096;
    return size >= 2 * page && size % page == 0;
}

// Jet keeps at most 255 fields in a table.
constexpr unsigned kMostFields = 255;

// Whether the fields read from a table's definition can be those of a real table: each has a name, and
// no two the same (Jet compares names without regard to case). A damaged definition gives fields
// without names or the same name again.
bool fieldsCanBeTrue(const MdbTableDef* table) {
    QSet<QString> names;
    for (guint c = 0; c < table->columns->len; ++c) {
        const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, c));
        const QString name = QString::fromUtf8(column->name).trimmed().toCaseFolded();
        if (name.isEmpty() || names.contains(name))
            return false;
        names.insert(name);
    }
    return true;
}

// One table with all its rows; false when mdbtools cannot read it or its definition cannot be true.
bool readTable(MdbHandle* mdb, MdbCatalogEntry* entry, SourceTable& result) {
    MdbTableDef* table = mdb_read_table(entry);
    if (!table)
        return false;
    // More fields than the format allows: the count is damaged, and its fields are not read at all.
    if (table->num_cols == 0 || table->num_cols > kMostFields || !mdb_read_columns(table) ||
        table->columns->len != table->num_cols || !fieldsCanBeTrue(table)) {
        mdb_free_tabledef(table);
        return false;
    }
    result.name = QString::fromUtf8(entry->object_name);
    const int count = int(table->num_cols);
    std::vector<QByteArray> buffers(size_t(count), QByteArray(int(mdb->bind_size), '\0'));
    std::vector<int> lengths(size_t(count), 0);
    QVector<int> types;
    for (int c = 0; c < count; ++c) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, guint(c)));
        CDaoFieldInfo field;
        field.m_strName = QString::fromUtf8(column->name);
        field.m_nType = fieldTypeOf(column->col_type);
        field.m_lSize = column->col_type == MDB_TEXT ? 255 : column->col_size;
        field.m_lAttributes = 0;
        result.fields << field;
        types << column->col_type;
        // Binary contents are not texts: they stay unbound and read as Null.
        if (column->col_type != MDB_OLE && column->col_type != MDB_BINARY)
            mdb_bind_column(table, c + 1, buffers[size_t(c)].data(), &lengths[size_t(c)]);
    }
    mdb_rewind_table(table);
    while (mdb_fetch_row(table)) {
        SourceTable::Row row(count);
        for (int c = 0; c < count; ++c) {
            if (types[c] == MDB_OLE || types[c] == MDB_BINARY || lengths[size_t(c)] <= 0)
                continue;
            const int length = std::min(lengths[size_t(c)], int(mdb->bind_size) - 1);
            row[c] = displayText(types[c], buffers[size_t(c)].constData(), length);
        }
        result.rows << row;
    }
    mdb_free_tabledef(table);
    return true;
}

} // namespace

QVector<SourceTable> ReadAccessTables(const QString& path) {
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb)
        CDaoException::Throw(ErrExternalFormat, path);
    mdb_set_date_fmt(mdb, "%d.%m.%Y %H:%M:%S");
    mdb_set_shortdate_fmt(mdb, "%d.%m.%Y");
    mdb_set_boolean_fmt_numbers(mdb);
    QVector<SourceTable> tables;
    bool ok = mdb_read_catalog(mdb, MDB_TABLE) != nullptr;
    for (unsigned i = 0; ok && i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        SourceTable table;
        ok = readTable(mdb, entry, table);
        tables << table;
    }
    mdb_close(mdb);
    if (!ok)
        CDaoException::Throw(ErrExternalFormat, path);
    return tables;
}

MdbBackend::MdbBackend(const QString& path) : ReadOnlyBackend(path) {
    if (!hasWholePages(path))
        CDaoException::Throw(ErrExternalFormat, path);
    setTables(IsolatedRead(path, QStringLiteral("access")));
}

} // namespace dao
