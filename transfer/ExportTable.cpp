#include "transfer/ExportTable.h"

#include "base/FileFaultHook.h"
#include "base/WholeFile.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/system/OwnerOnly.h"
#include "transfer/SeparatorList.h"

#include <QDateTime>
#include <QLocale>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace transfer {
namespace {

QString withoutControls(QString text) {
    for (QChar& c : text) {
        if (c.unicode() < 32)
            c = u' ';
    }
    return text;
}

// A date value as the engine may hold it: a text "DD.MM.YYYY" (with or without a time), an ISO text, or
// a number of days since 30.12.1899 with the time as the fraction.
QDateTime dateTimeOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        for (const char* format : {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "dd.MM.yyyy", "d.M.yyyy"}) {
            const QDateTime parsed = QDateTime::fromString(text, QString::fromLatin1(format));
            if (parsed.isValid())
                return parsed;
        }
        return QDateTime::fromString(text, Qt::ISODate);
    }
    bool ok = false;
    const double days = value.toDouble(&ok);
    if (!ok)
        return {};
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    return epoch.addMSecs(qint64(days * 86400000.0 + (days < 0 ? -0.5 : 0.5)));
}

// A value that holds the column separator, the row separator or a line break would be read as more values or
// lines, and one that begins with a double quote would lose its quotes: such a value is written in double
// quotes with its own quotes doubled, as spreadsheets and the text import read it. Every other value is
// written as it is, a quote inside it included (CSV readers and the text import keep a quote inside a value
// that does not begin with one), so that a file without such values stays what it always was.
QByteArray exportedValueBytes(const QString& text, const QByteArray& columnSeparator, const QByteArray& rowSeparator) {
    const QByteArray bytes = text.toUtf8();
    const bool quoted = bytes.startsWith('"') || bytes.contains('\r') || bytes.contains('\n') ||
                        (!columnSeparator.isEmpty() && bytes.contains(columnSeparator)) ||
                        (!rowSeparator.isEmpty() && bytes.contains(rowSeparator));
    if (!quoted)
        return bytes;
    return '"' + QByteArray(bytes).replace('"', QByteArrayLiteral("\"\"")) + '"';
}

QString dateText(const QVariant& value) {
    const QDateTime when = dateTimeOf(value);
    if (!when.isValid())
        return QStringLiteral("Invalid DateTime");
    const QLocale locale;
    if (when.time() == QTime(0, 0))
        return locale.toString(when.date(), QLocale::ShortFormat);
    return locale.toString(when, QLocale::ShortFormat);
}

} // namespace

QString FieldValueText(const QVariant& value, short fieldType) {
    if (value.isNull())
        return QStringLiteral(" ");
    switch (fieldType) {
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
        return QString::number(value.toLongLong());
    case dao::dbSingle:
    case dao::dbDouble:
        return QString::asprintf("%10.2f", value.toDouble());
    case dao::dbCurrency:
        return QLocale().toCurrencyString(value.toDouble());
    case dao::dbDate:
        return dateText(value);
    case dao::dbText:
    case dao::dbMemo:
        return value.toString();
    case dao::dbBoolean:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return QStringLiteral("Unk type %1").arg(fieldType);
    }
}

QByteArray RecordLine(int fieldCount, const ValueReader& read, bool blankControls, const QByteArray& columnSeparator,
                      const QByteArray& rowSeparator) {
    QByteArray line;
    for (int i = 0; i < fieldCount; ++i) {
        QString text;
        try {
            text = read(i);
        } catch (const CDaoException&) {
            // An unreadable value stays empty rather than repeating its neighbour's text.
            text.clear();
        }
        line += exportedValueBytes(blankControls ? withoutControls(text) : text, columnSeparator, rowSeparator);
        line += columnSeparator;
    }
    line += ' ';
    line += rowSeparator;
    return line;
}

QByteArray ExportSeparator(int index) {
    if (index == 0)
        return QByteArrayLiteral("\r\n");
    const std::optional<char> byte = SeparatorByte(index);
    return byte ? QByteArray(1, *byte) : QByteArray();
}

ExportOutcome ExportTable(const ExportSource& source, const QString& outputPath, bool header, int columnSeparator,
                          int rowSeparator, const ExportProgress& progress) {
    try {
        CDaoDatabase database;
        database.Open(source.databasePath, false, false, source.connect);
        CDaoRecordset records(&database);
        QString table = source.table;
        records.Open(dao::dbOpenDynaset,
                     QStringLiteral("Select * from [") + table.replace(u']', QStringLiteral("]]")) + u']');
        const int last = source.lastField < 0 ? records.GetFieldCount() - 1
                                              : std::min(source.lastField, records.GetFieldCount() - 1);
        QVector<CDaoFieldInfo> fields;
        for (int i = std::max(source.firstField, 0); i <= last; ++i) {
            CDaoFieldInfo info;
            records.GetFieldInfo(i, info);
            info.m_nOrdinalPosition = short(i);
            fields.append(info);
        }
        if (fields.isEmpty())
            return {ExportOutcome::NoFields, {}};
        const QByteArray column = ExportSeparator(columnSeparator);
        const QByteArray row = ExportSeparator(rowSeparator);

        // Every write and the final flush are checked here: a buffered writer can report a commit as done
        // after its last flush failed on a full disk.
        // The addresses are the dealer's and his customers' alone.
        fileio::WholeFile file(outputPath, 0600);
        if (!file.open()) {
            const int error = file.error();
            const bool refused = error == EACCES || error == EPERM || error == EROFS;
            return {refused ? ExportOutcome::FolderNotWritable : ExportOutcome::FileNotCreated, {}};
        }
        auto write = [&](const QByteArray& bytes) { return fileio::writeAllowed(outputPath) && file.write(bytes); };
        if (header) {
            QByteArray line;
            for (const CDaoFieldInfo& field : fields)
                line += exportedValueBytes(field.m_strName, column, row) + column;
            if (!write(line + row))
                return {ExportOutcome::WriteFailed, {}};
        }
        // An empty table is a valid export: the header line alone.
        int total = 0;
        if (!records.IsEOF()) {
            records.MoveLast();
            total = int(records.GetRecordCount());
            records.MoveFirst();
        }
        if (progress)
            progress(0, total);
        // One walk in table order: each record is read once and written at once.
        for (int done = 0; done < total && !records.IsEOF(); ++done) {
            const QByteArray line = RecordLine(
                int(fields.size()),
                [&](int i) {
                    const CDaoFieldInfo& field = fields[i];
                    return FieldValueText(records.GetFieldValue(field.m_nOrdinalPosition), field.m_nType);
                },
                source.blankControls, column, row);
            if (!write(line))
                return {ExportOutcome::WriteFailed, {}};
            if (progress)
                progress(done + 1, total);
            records.MoveNext();
        }
        records.Close();
        database.Close();
        if (!fileio::writeAllowed(outputPath) || !file.commit())
            return {ExportOutcome::WriteFailed, {}};
        return {};
    } catch (const CDaoException& error) {
        return {ExportOutcome::EngineError, error.GetDescription()};
    }
}

} // namespace transfer
