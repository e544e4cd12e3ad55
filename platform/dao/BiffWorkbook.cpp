#include "platform/dao/BiffWorkbook.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/CompoundFile.h"
#include "platform/dao/LittleEndian.h"
#include "platform/dao/ReadOnlyBackend.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace dao {

namespace {

// Record types.
constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kFilePass = 0x002F;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kFormat = 0x041E;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kDateMode = 0x0022;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kLabel = 0x0204;
constexpr quint16 kRString = 0x00D6;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kRk = 0x027E;
constexpr quint16 kMulRk = 0x00BD;
constexpr quint16 kBoolErr = 0x0205;
constexpr quint16 kFormula = 0x0006;
constexpr quint16 kString = 0x0207;
constexpr quint16 kBlank = 0x0201;
constexpr quint16 kMulBlank = 0x00BE;

// BOF versions and kinds of substream.
constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kBiff5 = 0x0500;
constexpr quint16 kGlobals = 0x0005;
constexpr quint16 kWorksheet = 0x0010;

constexpr int kColumns = 256;
// The last serial number a date can have (31.12.9999).
constexpr double kLastSerial = 2958465.0;

[[noreturn]] void damaged(const QString& path) {
    CDaoException::Throw(ErrExternalFormat, path);
}

using le::u16;
using le::u32;
double f64(const QByteArray& data, qsizetype at) {
    const quint64 bits = qFromLittleEndian<quint64>(le::bytesAt(data, at));
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A packed number: 30 bits of an integer or of the upper half of a double, optionally hundredths.
double rkValue(quint32 rk) {
    double value = 0;
    if (rk & 2) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 1) ? value / 100 : value;
}

struct Record {
    quint16 type = 0;
    qsizetype at = 0; // the first byte of the record's data in the stream
    quint16 size = 0;
};

// The records of the stream from a position on, each checked to lie within the stream.
class Records {
public:
    Records(const QByteArray& stream, qsizetype from, const QString& path) : m_s(stream), m_at(from), m_path(path) {}

    // False at the stream's end; a record cut off by it is damage.
    bool next(Record& record) {
        if (m_at == m_s.size())
            return false;
        if (m_at < 0 || m_at + 4 > m_s.size())
            damaged(m_path);
        record.type = u16(m_s, m_at);
        record.size = u16(m_s, m_at + 2);
        record.at = m_at + 4;
        if (record.at + record.size > m_s.size())
            damaged(m_path);
        m_at = record.at + record.size;
        return true;
    }
    // The record's data and that of the CONTINUE records right after it, as ranges of the stream.
    QVector<QPair<qsizetype, qsizetype>> withContinues(const Record& first) {
        QVector<QPair<qsizetype, qsizetype>> parts{{first.at, first.at + first.size}};
        while (m_at + 4 <= m_s.size() && u16(m_s, m_at) == kContinue) {
            Record part;
            next(part);
            parts.append({part.at, part.at + part.size});
        }
        return parts;
    }

private:
    const QByteArray& m_s;
    qsizetype m_at;
    const QString& m_path;
};

// Reads through a record and its CONTINUE records as one, the way long texts are split across them:
// where a text's characters go on in the next record, that record begins with a new flags byte.
class Continued {
public:
    Continued(const QByteArray& stream, QVector<QPair<qsizetype, qsizetype>> parts, const QString& path)
        : m_s(stream), m_parts(std::move(parts)), m_at(m_parts.isEmpty() ? 0 : m_parts[0].first), m_path(path) {}

    quint8 byte() {
        if (!advance())
            damaged(m_path);
        return quint8(m_s[m_at++]);
    }
    quint16 word() {
        const quint16 low = byte();
        return quint16(low | byte() << 8);
    }
    quint32 dword() {
        const quint32 low = word();
        return low | quint32(word()) << 16;
    }
    void skip(quint64 bytes) {
        while (bytes > 0) {
            if (!advance())
                damaged(m_path);
            const quint64 here = std::min<quint64>(bytes, quint64(m_parts[m_part].second - m_at));
            m_at += qsizetype(here);
            bytes -= here;
        }
    }
    QString characters(int count, bool wide) {
        QString text;
        text.reserve(count);
        while (count > 0) {
            if (m_at == m_parts[m_part].second) {
                if (!advance())
                    damaged(m_path);
                wide = (byte() & 1) != 0;
                continue;
            }
            const qsizetype left = m_parts[m_part].second - m_at;
            const int width = wide ? 2 : 1;
            if (left < width)
                damaged(m_path);
            const int here = int(std::min<qsizetype>(count, left / width));
            if (wide) {
                for (int i = 0; i < here; ++i)
                    text += QChar(u16(m_s, m_at + 2 * i));
            } else {
                text += QString::fromLatin1(m_s.constData() + m_at, here);
            }
            m_at += qsizetype(here) * width;
            count -= here;
        }
        return text;
    }
    // A text with a 16-bit length and a flags byte (also rich and phonetic ones, whose extras are
    // skipped).
    QString text() {
        const int count = word();
        const quint8 flags = byte();
        const int runs = (flags & 0x08) ? word() : 0;
        const quint32 extra = (flags & 0x04) ? dword() : 0;
        QString value = characters(count, (flags & 1) != 0);
        skip(quint64(runs) * 4 + extra);
        return value;
    }

private:
    // Moves on to the next part when this one is used up; false when there is none.
    bool advance() {
        while (m_part < m_parts.size() && m_at >= m_parts[m_part].second) {
            if (++m_part < m_parts.size())
                m_at = m_parts[m_part].first;
        }
        return m_part < m_parts.size();
    }

    const QByteArray& m_s;
    QVector<QPair<qsizetype, qsizetype>> m_parts;
    qsizetype m_part = 0;
    qsizetype m_at;
    const QString& m_path;
};

// A text inside one record: 8- or 16-bit length, a flags byte, the characters.
QString recordText(const QByteArray& s, const Record& r, qsizetype offset, bool shortLength, const QString& path) {
    const qsizetype lengthBytes = shortLength ? 1 : 2;
    if (offset + lengthBytes + 1 > r.size)
        damaged(path);
    const int count = shortLength ? quint8(s[r.at + offset]) : u16(s, r.at + offset);
    const bool wide = (quint8(s[r.at + offset + lengthBytes]) & 1) != 0;
    const qsizetype from = r.at + offset + lengthBytes + 1;
    if (from + qsizetype(count) * (wide ? 2 : 1) > r.at + r.size)
        damaged(path);
    if (!wide)
        return QString::fromLatin1(s.constData() + from, count);
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i)
        text += QChar(u16(s, from + 2 * i));
    return text;
}

enum class Shown { Number, Date, Time, DateTime };

// What a number format code shows: a date, a time, both, or a number. Texts in quotes, escaped
// characters, fills, colours and the sections after the first do not count.
Shown shownBy(const QString& code) {
    QString plain;
    bool elapsed = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('"')) {
            i = code.indexOf(QLatin1Char('"'), i + 1);
            if (i < 0)
                break;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                break;
            const QString inner = code.mid(i + 1, end - i - 1).toLower();
            for (const char unit : {'h', 'm', 's'})
                elapsed = elapsed || (!inner.isEmpty() && inner.count(QLatin1Char(unit)) == inner.size());
            i = end;
        } else if (c == QLatin1Char(';')) {
            break;
        } else {
            plain += c.toLower();
        }
    }
    if (plain == QLatin1String("general") || plain == QLatin1String("standard") || plain.contains(QLatin1Char('#')) ||
        plain.contains(QLatin1Char('?')) || plain.contains(QLatin1Char('@')))
        return Shown::Number;
    const bool time = elapsed || plain.contains(QLatin1Char('h')) || plain.contains(QLatin1Char('s')) ||
                      plain.contains(QLatin1String("am/pm")) || plain.contains(QLatin1String("a/p"));
    if (plain.contains(QLatin1Char('0')) && !time)
        return Shown::Number;
    const bool date = plain.contains(QLatin1Char('d')) || plain.contains(QLatin1Char('y')) ||
                      (plain.contains(QLatin1Char('m')) && !time);
    if (date && time)
        return Shown::DateTime;
    if (date)
        return Shown::Date;
    return time ? Shown::Time : Shown::Number;
}

// The built-in formats that show dates and times.
Shown shownByBuiltIn(quint16 format) {
    if (format >= 14 && format <= 17)
        return Shown::Date;
    if ((format >= 18 && format <= 21) || (format >= 45 && format <= 47))
        return Shown::Time;
    if (format == 22)
        return Shown::DateTime;
    return Shown::Number;
}

QByteArray twoDigits(qint64 value) {
    return QByteArray::number(value).rightJustified(2, '0');
}

// A serial date as a German user sees it: DD.MM.YYYY, with the time where the format shows one.
QByteArray dateText(double value, Shown shown, bool from1904) {
    if (!std::isfinite(value) || value < 0 || value >= kLastSerial + 1)
        return germanNumberText(value);
    qint64 days = qint64(std::floor(value));
    qint64 seconds = std::llround((value - double(days)) * 86400.0);
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    const QByteArray time =
        twoDigits(seconds / 3600) + ':' + twoDigits(seconds / 60 % 60) + ':' + twoDigits(seconds % 60);
    if (shown == Shown::Time)
        return time;
    QByteArray date;
    if (from1904) {
        date = QDate(1904, 1, 1).addDays(days).toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
    } else if (days == 0) {
        date = "00.01.1900";
    } else if (days == 60) {
        // The day that the 1900 date system counts though it never was.
        date = "29.02.1900";
    } else {
        date = QDate(1899, 12, days < 60 ? 31 : 30).addDays(days).toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
    }
    if (shown == Shown::DateTime && seconds != 0)
        date += ' ' + time;
    return date;
}

struct Sheet {
    QString name;
    quint32 offset = 0;
};

// What the workbook's first substream says for all sheets.
struct Globals {
    QVector<Sheet> sheets;
    QVector<QByteArray> strings; // as UTF-8, each once however many cells show it
    QHash<quint16, QString> formats;
    QVector<quint16> cellFormats; // the number format of each cell format (XF), by index
    bool from1904 = false;

    QByteArray numberText(double value, quint16 xf) const {
        Shown shown = Shown::Number;
        if (xf < cellFormats.size()) {
            const quint16 format = cellFormats[xf];
            const auto code = formats.constFind(format);
            shown = code != formats.constEnd() ? shownBy(*code) : shownByBuiltIn(format);
        }
        return shown == Shown::Number ? germanNumberText(value) : dateText(value, shown, from1904);
    }
};

void readStrings(const QByteArray& s, Records& records, const Record& sst, Globals& globals, const QString& path) {
    Continued data(s, records.withContinues(sst), path);
    data.dword(); // the count of the cells that use them
    const quint32 unique = data.dword();
    // Each text takes three bytes at least: a count beyond what the records hold is damage.
    if (quint64(unique) * 3 > quint64(s.size()))
        damaged(path);
    globals.strings.reserve(qsizetype(unique));
    for (quint32 i = 0; i < unique; ++i)
        globals.strings << data.text().toUtf8();
}

Globals readGlobals(const QByteArray& s, const QString& path) {
    Records records(s, 0, path);
    Record r;
    if (!records.next(r) || r.type != kBof || r.size < 4)
        damaged(path);
    if (u16(s, r.at) == kBiff5)
        CDaoException::Throw(ErrWorkbookVersion, path, QStringLiteral("Excel 5.0/95"));
    if (u16(s, r.at) != kBiff8 || u16(s, r.at + 2) != kGlobals)
        damaged(path);
    Globals globals;
    while (records.next(r)) {
        switch (r.type) {
        case kEof:
            return globals;
        case kFilePass: // encrypted with a password: nothing of it can be read
            damaged(path);
        case kBoundSheet:
            if (r.size < 8)
                damaged(path);
            // Worksheets only; charts and macro sheets hold no table.
            if (quint8(s[r.at + 5]) == 0)
                globals.sheets << Sheet{recordText(s, r, 6, true, path), u32(s, r.at)};
            break;
        case kSst:
            readStrings(s, records, r, globals, path);
            break;
        case kFormat:
            if (r.size < 2)
                damaged(path);
            globals.formats.insert(u16(s, r.at), recordText(s, r, 2, false, path));
            break;
        case kXf:
            if (r.size < 4)
                damaged(path);
            globals.cellFormats << u16(s, r.at + 2);
            break;
        case kDateMode:
            if (r.size < 2)
                damaged(path);
            globals.from1904 = u16(s, r.at) != 0;
            break;
        default:
            break;
        }
    }
    damaged(path); // no end of the workbook's globals
}

WorksheetCells readSheet(const QByteArray& s, const Globals& globals, const Sheet& sheet, const QString& path) {
    WorksheetCells cells;
    cells.name = sheet.name;
    if (qint64(sheet.offset) >= s.size())
        damaged(path);
    Records records(s, qsizetype(sheet.offset), path);
    Record r;
    if (!records.next(r) || r.type != kBof || r.size < 4 || u16(s, r.at) != kBiff8)
        damaged(path);
    if (u16(s, r.at + 2) != kWorksheet)
        return cells;
    const auto put = [&](quint16 row, quint16 column, const QByteArray& value) {
        if (column >= kColumns)
            damaged(path);
        if (value.isEmpty())
            return;
        WorksheetCells::Cells& values = cells.rows[row];
        if (values.size() <= column)
            values.resize(column + 1);
        values[column] = value;
        cells.columnCount = std::max(cells.columnCount, column + 1);
    };
    const auto text = [](const QString& value) { return value.toUtf8(); };
    // A formula whose value is a text: the text follows in the next STRING record.
    bool textPending = false;
    quint16 pendingRow = 0;
    quint16 pendingColumn = 0;
    int depth = 1; // an embedded chart brings a substream of its own, from its BOF to its EOF
    while (records.next(r)) {
        if (r.type == kBof) {
            ++depth;
            continue;
        }
        if (r.type == kEof) {
            if (--depth == 0)
                return cells;
            continue;
        }
        if (depth > 1)
            continue;
        const bool cell = r.type == kLabelSst || r.type == kLabel || r.type == kRString || r.type == kNumber ||
                          r.type == kRk || r.type == kMulRk || r.type == kBoolErr || r.type == kFormula ||
                          r.type == kBlank || r.type == kMulBlank;
        if (cell) {
            textPending = false;
            if (r.size < 6)
                damaged(path);
        }
        const quint16 row = cell ? u16(s, r.at) : 0;
        const quint16 column = cell ? u16(s, r.at + 2) : 0;
        const quint16 xf = cell ? u16(s, r.at + 4) : 0;
        switch (r.type) {
        case kLabelSst: {
            if (r.size < 10)
                damaged(path);
            const quint32 index = u32(s, r.at + 6);
            if (index >= quint32(globals.strings.size()))
                damaged(path);
            put(row, column, globals.strings[qsizetype(index)]);
            break;
        }
        case kLabel:
        case kRString:
            put(row, column, text(recordText(s, r, 6, false, path)));
            break;
        case kNumber:
            if (r.size < 14)
                damaged(path);
            put(row, column, globals.numberText(f64(s, r.at + 6), xf));
            break;
        case kRk:
            if (r.size < 10)
                damaged(path);
            put(row, column, globals.numberText(rkValue(u32(s, r.at + 6)), xf));
            break;
        case kMulRk: {
            const int count = (r.size - 6) / 6;
            if (count < 1 || r.size != 6 + 6 * count || u16(s, r.at + r.size - 2) != column + count - 1)
                damaged(path);
            for (int i = 0; i < count; ++i) {
                const qsizetype at = r.at + 4 + 6 * i;
                put(row, quint16(column + i), globals.numberText(rkValue(u32(s, at + 2)), u16(s, at)));
            }
            break;
        }
        case kBoolErr:
            if (r.size < 8)
                damaged(path);
            // An error value (#DIV/0! and the like) is no value.
            if (s[r.at + 7] == 0)
                put(row, column, s[r.at + 6] ? "WAHR" : "FALSCH");
            break;
        case kFormula: {
            if (r.size < 20)
                damaged(path);
            if (u16(s, r.at + 12) != 0xFFFF) {
                put(row, column, globals.numberText(f64(s, r.at + 6), xf));
                break;
            }
            // Not a number: byte 0 tells the kind, 0 a text, 1 a boolean, 2 an error, 3 an empty text.
            const quint8 kind = quint8(s[r.at + 6]);
            if (kind == 0) {
                textPending = true;
                pendingRow = row;
                pendingColumn = column;
            } else if (kind == 1) {
                put(row, column, s[r.at + 8] ? "WAHR" : "FALSCH");
            }
            break;
        }
        case kString: {
            Continued data(s, records.withContinues(r), path);
            const QString value = data.text();
            if (textPending)
                put(pendingRow, pendingColumn, text(value));
            textPending = false;
            break;
        }
        default:
            break;
        }
    }
    damaged(path); // the sheet has no end
}

} // namespace

QVector<WorksheetCells> ReadBiffWorkbook(const QByteArray& file, const QString& path) {
    const std::optional<CompoundFile> compound = CompoundFile::open(file);
    if (!compound)
        damaged(path);
    const std::optional<QByteArray> stream = compound->stream(QStringLiteral("Workbook"));
    if (!stream) {
        if (compound->stream(QStringLiteral("Book")))
            CDaoException::Throw(ErrWorkbookVersion, path, QStringLiteral("Excel 5.0/95"));
        damaged(path);
    }
    const Globals globals = readGlobals(*stream, path);
    QVector<WorksheetCells> sheets;
    for (const Sheet& sheet : globals.sheets)
        sheets << readSheet(*stream, globals, sheet, path);
    return sheets;
}

} // namespace dao
