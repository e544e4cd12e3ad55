/*
 * Reads the field names of an import source. Access files and Excel workbooks go through the
 * database engine, and dBase files go through a direct file reader. The engine path opens the
 * database, lists its tables whose names do not begin with "MSys", lets the caller's chooser pick
 * one and reads the fields of a select over it. Every outcome comes back as a SourceFields, with a
 * message in place of an exception when something fails.
 */
#include "transfer/DatabaseSourceReader.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"
#include "platform/dbload/DbfFile.h"
#include "resources/StringTable.h"

#include <QFile>

namespace transfer {

namespace {

bool isAccessFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The signature is compared at bytes 4 to 18 of the head; a file shorter than that gives a
    // shorter slice and so no match.
    const QByteArray head = file.read(32);
    return head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB";
}

// Opens the database, lets the user choose a table and lists its fields.
SourceFields readDatabase(const QString& path, const QString& connect, int openFailedText, const TableChooser& choose) {
    SourceFields result;
    CDaoDatabase database;
    try {
        // An empty connect string means a plain database file at `path`; otherwise the path
        // travels inside the connect string, as for Excel.
        if (connect.isEmpty())
            database.Open(path, false, false, QString());
        else
            database.Open(QString(), false, false, connect);
    } catch (const CDaoException& e) {
        // A read that the user stopped needs no message.
        if (e.GetErrorCode() != dao::ErrCancelled)
            result.message = resources::LoadString(openFailedText).arg(path, e.GetDescription());
        return result;
    }
    // Nothing to choose from: the file is named, not an empty list shown.
    bool anyTable = false;
    try {
        anyTable = !ChooserTableNames(database).isEmpty();
    } catch (const CDaoException& e) {
        result.message = resources::LoadString(openFailedText).arg(path, e.GetDescription());
        return result;
    }
    if (!anyTable) {
        database.Close();
        result.message = resources::LoadString(5267).arg(path);
        return result;
    }
    // No value means the user cancelled, and no message follows; an empty name means nothing was
    // picked, which gets message 5268.
    const std::optional<QString> chosen = choose(database);
    if (!chosen) {
        database.Close();
        return result;
    }
    if (chosen->isEmpty()) {
        database.Close();
        result.message = resources::LoadString(5268);
        return result;
    }
    try {
        CDaoTableDef table(&database);
        table.Open(*chosen);
        CDaoRecordset records(&database);
        // The field names come from the select's recordset; an engine error at any step here,
        // including opening the table definition, ends in message 5213.
        records.Open(dao::dbOpenDynaset, SelectAllFrom(*chosen));
        result.fieldNames = FieldNamesOf(records);
        records.Close();
        table.Close();
        database.Close();
    } catch (const CDaoException& e) {
        result.message = resources::LoadString(5213).arg(*chosen, e.GetDescription());
        return result;
    }
    if (result.fieldNames.isEmpty()) {
        result.message = resources::LoadString(5204).arg(*chosen);
        return result;
    }
    // `result` holds the field count, which is at least 1 here.
    result.result = int(result.fieldNames.size());
    result.sourcePath = path;
    result.sourceTable = *chosen;
    return result;
}

} // namespace

QString ExcelConnect(const QString& path) {
    return QStringLiteral("Excel 8.0;DATABASE=") + path;
}

QString SelectAllFrom(const QString& table) {
    QString name = table;
    // Closing brackets are doubled inside the brackets, so table a]b gives select * from [a]]b].
    return QStringLiteral("select * from [") + name.replace(QLatin1String("]"), QLatin1String("]]")) + QLatin1Char(']');
}

QStringList FieldNamesOf(const CDaoRecordset& records) {
    QStringList names;
    for (int i = 0; i < records.GetFieldCount(); ++i) {
        CDaoFieldInfo info;
        records.GetFieldInfo(i, info);
        names << info.m_strName;
    }
    return names;
}

QStringList ChooserTableNames(CDaoDatabase& database) {
    QStringList names;
    const int count = database.GetTableDefCount();
    for (int i = 0; i < count; ++i) {
        CDaoTableDefInfo info;
        database.GetTableDefInfo(i, info);
        // The match is case-sensitive, so a name such as msysX stays in the list.
        if (!info.m_strName.startsWith(QLatin1String("MSys"), Qt::CaseSensitive))
            names << info.m_strName;
    }
    return names;
}

SourceFields ReadAccessSource(const QString& path, const TableChooser& choose) {
    if (!isAccessFile(path)) {
        SourceFields result;
        // Without the signature, an existing file gets message 5203 and a missing one gets 5201
        // with text 63024 as its cause.
        result.message = QFile::exists(path)
                             ? resources::LoadString(5203).arg(path)
                             : resources::LoadString(5201).arg(path, resources::LoadString(63024).arg(path));
        return result;
    }
    return readDatabase(path, QString(), 5201, choose);
}

SourceFields ReadExcelSource(const QString& path, const TableChooser& choose) {
    return readDatabase(path, ExcelConnect(path), 5202, choose);
}

SourceFields ReadDbaseSource(const QString& path) {
    SourceFields result;
    DbfFile file;
    if (!file.open(path)) {
        result.message = file.error();
        return result;
    }
    for (const DbfFile::Field& field : file.fields())
        result.fieldNames << field.name;
    result.result = int(result.fieldNames.size());
    result.sourcePath = path;
    // Unlike the failure return above, a message here may come with a non-zero result.
    result.message = file.error(); // a warning: records cut off or the memo file missing
    return result;
}

} // namespace transfer
