#include "transfer/TextSourceReader.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dbload/OutsideText.h"
#include "resources/StringTable.h"
#include "transfer/DaoRoutines.h"
#include "transfer/DatabaseSourceReader.h"
#include "transfer/SeparatorList.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <memory>
#include <optional>

namespace transfer {

namespace {

const QString kTempTable = QStringLiteral("Temp");

// A quoted value may hold line breaks, but no real value spans more lines than this; a quote open
// longer than that was never meant to be closed.
constexpr int kMaxQuotedLines = 50;

// The most columns the temporary table takes.
constexpr int kMaxColumns = 1000;

// How the split of a text ended.
struct SplitEnd {
    bool stopped = false; // `onLine` returned false
    // The line (from 1) where a quote opened that is still open at the end of the text or spans more than
    // kMaxQuotedLines lines; 0 when every quote was closed.
    int openQuoteLine = 0;
};

// Splits the text into lines of values and hands each to `onLine` (which returns false to stop) with the
// indexes of the values that were cut to `maxLength`. A line that is only a line break is no line.
template <typename OnLine>
SplitEnd splitLines(const QString& text, QChar column, QChar row, bool quotes, int maxLength, OnLine onLine) {
    const bool crRows = row == QLatin1Char('\r');
    const qsizetype n = text.size();
    QStringList values;
    QList<int> cutValues;
    QString value;
    bool valueCut = false;
    bool inQuotes = false;
    bool fieldStarted = false;
    bool lineStarted = false;
    int textLine = 1; // the line of the file, as an editor counts them
    int quoteLine = 0;
    const auto append = [&](QChar c) {
        if (value.size() < maxLength)
            value += c;
        else
            valueCut = true;
    };
    const auto endValue = [&] {
        if (valueCut)
            cutValues << int(values.size());
        values << value;
        value.clear();
        valueCut = false;
        fieldStarted = false;
    };
    const auto endLine = [&] {
        endValue();
        const bool blank = values.size() == 1 && values.front().isEmpty();
        const bool go = blank || onLine(values, cutValues);
        values.clear();
        cutValues.clear();
        lineStarted = false;
        inQuotes = false;
        return go;
    };
    SplitEnd end;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (i + 1 == n || text[i + 1] != QLatin1Char('\n')))) {
            ++textLine;
            if (inQuotes && textLine - quoteLine > kMaxQuotedLines) {
                end.openQuoteLine = quoteLine;
                return end;
            }
        }
        // As CSV readers and the export have it: a value that begins with a quote runs to its closing quote
        // and "" in it is one quote; a quote inside a value that did not begin with one is a plain character
        // (`12" Lauf`, which the export writes as it is).
        if (quotes && c == QLatin1Char('"') && (inQuotes || !fieldStarted)) {
            if (inQuotes && i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                append(c);
                ++i;
            } else if (inQuotes) {
                inQuotes = false;
            } else {
                inQuotes = true;
                quoteLine = textLine;
            }
            fieldStarted = true;
            lineStarted = true;
            continue;
        }
        if (!inQuotes) {
            const bool pairedLf = c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n');
            if (c == column) {
                if (pairedLf) {
                    ++i;
                    ++textLine;
                }
                endValue();
                lineStarted = true;
                continue;
            }
            if (c == row || (crRows && c == QLatin1Char('\n'))) {
                if (pairedLf) {
                    ++i;
                    ++textLine;
                }
                if (!endLine()) {
                    end.stopped = true;
                    return end;
                }
                continue;
            }
        }
        append(c);
        fieldStarted = true;
        lineStarted = true;
    }
    if (inQuotes) {
        end.openQuoteLine = quoteLine;
        return end;
    }
    if (lineStarted)
        end.stopped = !endLine();
    return end;
}

CDaoFieldInfo fieldTemplate(const QString& name, int position) {
    CDaoFieldInfo field;
    field.m_strName = name;
    field.m_nType = dao::dbText;
    field.m_lSize = 254;
    field.m_lAttributes = dao::dbUpdatableField;
    field.m_nOrdinalPosition = short(position);
    field.m_bRequired = false;
    field.m_bAllowZeroLength = false;
    return field;
}

SourceFields failure(const QString& message) {
    SourceFields result;
    result.message = message;
    return result;
}

// The field names of a header line, or why they cannot be used.
QString checkHeader(QStringList& names) {
    const QString empty = QStringLiteral("Leer");
    QSet<QString> seen;
    int unnamed = 0;
    for (QString& name : names) {
        name = name.trimmed();
        if (name.isEmpty()) {
            name = empty;
            if (++unnamed > 1)
                return resources::LoadString(5206);
        }
        const QString folded = name.toCaseFolded();
        if (seen.contains(folded))
            return resources::LoadString(5205).arg(name);
        seen.insert(folded);
    }
    return {};
}

QStringList columnLetters(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString(QChar(65 + i));
    return names;
}

} // namespace

QString TempDatabasePath(const QString& folder) {
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QStringLiteral("0#tmpdb.db");
}

SourceFields ReadTextSource(const QString& path, const TextImportOptions& options, const QString& tempDatabasePath,
                            const std::function<void(int percent)>& progress) {
    const std::optional<char> column = SeparatorByte(options.columnSeparator);
    const std::optional<char> row = SeparatorByte(options.rowSeparator);
    if (!column || !row)
        return failure(resources::LoadString(5216));
    if (*column == *row)
        return failure(resources::LoadString(5208));
    const int maxLength = options.maxFieldLength <= 0 ? 254 : std::min(options.maxFieldLength, 1024);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(resources::LoadString(5200).arg(path));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(resources::LoadString(5200).arg(path));
    file.close();
    const QString text = dbload::decodeOutsideText(bytes);
    if (dbload::looksBinary(text))
        return failure(resources::LoadString(5263).arg(path));

    QFile::remove(tempDatabasePath);
    std::unique_ptr<CDaoDatabase> database;
    QString engineText;
    if (!CreateDaoDatabase(database, tempDatabasePath, dao::dbVersion40, &engineText))
        return failure(resources::LoadString(5214).arg(engineText));

    SourceFields result;
    bool failed = false;
    const auto fail = [&](const QString& message) {
        result.message = message;
        failed = true;
        return false;
    };
    std::unique_ptr<CDaoTableDef> table;
    std::unique_ptr<CDaoRecordset> records;
    int fieldCount = 0;
    int line = 0;
    int lastPercent = -1;
    const qint64 lineEstimate = std::max(text.count(QLatin1Char('\n')), text.count(QLatin1Char('\r'))) + 1;
    const auto defineFields = [&](const QStringList& first) {
        // More columns than a table can take would fail deep in the engine, with a message about the
        // temporary database instead of the file.
        if (first.size() > kMaxColumns)
            return fail(resources::LoadString(5269).arg(first.size()).arg(kMaxColumns));
        QStringList names = options.header ? first : columnLetters(int(first.size()));
        if (options.header) {
            if (const QString problem = checkHeader(names); !problem.isEmpty())
                return fail(problem);
        }
        if (!CreateTableDef(database.get(), table, kTempTable, &engineText))
            return fail(resources::LoadString(5214).arg(engineText));
        for (int i = 0; i < names.size(); ++i) {
            engineText.clear();
            if (!CreateFieldIfMissing(table.get(), fieldTemplate(names[i], i), &engineText)) {
                // A header name the engine refuses: the user is told what a field name may be.
                const QString hint = options.header ? QStringLiteral("\n\n") + resources::LoadString(5270) : QString();
                return fail(resources::LoadString(5207).arg(i + 1).arg(engineText) + hint);
            }
        }
        if (!AppendTableDef(database.get(), table.get(), &engineText))
            return fail(resources::LoadString(5214).arg(engineText));
        fieldCount = int(names.size());
        records = std::make_unique<CDaoRecordset>(database.get());
        records->Open(dao::dbOpenDynaset, QStringLiteral("select * from [%1]").arg(kTempTable));
        return true;
    };
    int stored = 0;
    const auto storeLine = [&](const QStringList& values, const QList<int>& cutValues) {
        // A line without any value (the empty line after the last line break, a line of separators)
        // is no address.
        bool any = false;
        for (const QString& value : values)
            any = any || !value.isEmpty();
        if (!any)
            return true;
        records->AddNew();
        const int count = std::min(int(values.size()), fieldCount);
        for (int i = 0; i < count; ++i) {
            if (!values[i].isEmpty())
                records->SetFieldValue(i, values[i]);
        }
        records->Update();
        for (int i = count; i < values.size(); ++i)
            result.droppedValues += values[i].isEmpty() ? 0 : 1;
        for (int i : cutValues) {
            if (i < count)
                result.cutValues.insert({stored, i});
        }
        ++stored;
        return true;
    };

    try {
        const SplitEnd end =
            splitLines(text, QLatin1Char(*column), QLatin1Char(*row), options.quotes, maxLength,
                       [&](const QStringList& values, const QList<int>& cutValues) {
                           ++line;
                           if (progress && !text.isEmpty()) {
                               // The share of lines done is near enough to the share of the text.
                               const int percent = int(std::min<qint64>(100, qint64(line) * 100 / lineEstimate));
                               if (percent != lastPercent)
                                   progress(lastPercent = percent);
                           }
                           if (!records) {
                               if (!defineFields(values))
                                   return false;
                               if (options.header)
                                   return true;
                           }
                           try {
                               return storeLine(values, cutValues);
                           } catch (const CDaoException& e) {
                               return fail(resources::LoadString(5215).arg(line).arg(e.GetDescription()));
                           }
                       });
        if (!failed && end.openQuoteLine > 0)
            fail(resources::LoadString(5260).arg(end.openQuoteLine));
        if (!failed && !records)
            fail(resources::LoadString(5209).arg(path));
        if (!failed) {
            records.reset();
            table.reset();
            CloseDaoDatabase(database);
        }
    } catch (const CDaoException& e) {
        fail(resources::LoadString(5214).arg(e.GetDescription()));
    }
    if (failed) {
        // Dropping the open database rolls its work back; the half-made file goes as well.
        records.reset();
        table.reset();
        database.reset();
        QFile::remove(tempDatabasePath);
        return result;
    }

    try {
        CDaoDatabase source;
        source.Open(tempDatabasePath);
        CDaoRecordset fields(&source);
        fields.Open(dao::dbOpenDynaset, QStringLiteral("Select * from ") + kTempTable);
        result.fieldNames = FieldNamesOf(fields);
        fields.Close();
        source.Close();
    } catch (const CDaoException& e) {
        return failure(resources::LoadString(5214).arg(e.GetDescription()));
    }
    if (result.fieldNames.isEmpty())
        return failure(resources::LoadString(5209).arg(path));
    result.result = int(result.fieldNames.size());
    result.sourcePath = tempDatabasePath;
    result.sourceTable = kTempTable;
    // UTF-8 with a faulty byte was read as Windows-1252, so its umlauts came out garbled: the user is
    // told before anything is imported, with the line of the first such byte.
    qsizetype sequences = 0;
    const qsizetype invalid = dbload::hasUtf16ByteOrderMark(bytes) ? -1 : dbload::firstInvalidUtf8(bytes, &sequences);
    if (invalid >= 0 && sequences > 0) {
        // Rows end at CR, where a lone LF ends one as well.
        const QByteArray before = bytes.left(invalid);
        const qsizetype lineOfByte =
            (*row == '\r' ? std::max(before.count('\r'), before.count('\n')) : before.count(*row)) + 1;
        result.message = resources::LoadString(5271).arg(path).arg(lineOfByte);
    }
    if (progress)
        progress(100);
    return result;
}

} // namespace transfer
