#include "platform/dbload/DbfFile.h"

#include "platform/dbload/OutsideText.h"
#include "resources/StringTable.h"

#include <shapefil.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// shapelib builds the file names itself (base name plus ".dbf" or ".DBF", ".cpg" or ".CPG"); the
// open hook maps them to the file the user chose and to its .cpg file in whatever case it has.
thread_local QByteArray t_dbfPath;
thread_local QByteArray t_cpgPath;

SAFile openHook(const char* name, const char* access) {
    const QByteArray requested(name);
    const QByteArray lower = requested.toLower();
    QByteArray actual;
    if (lower.endsWith(".dbf"))
        actual = t_dbfPath;
    else if (lower.endsWith(".cpg"))
        actual = std::exchange(t_cpgPath, QByteArray());
    if (actual.isEmpty())
        return nullptr;
    return reinterpret_cast<SAFile>(std::fopen(actual.constData(), access));
}

void quietErrorHook(const char*) {}

// A file beside `path` with the same base name and extension `suffix` in any case, or empty.
QString sibling(const QString& path, const QStringList& suffixes) {
    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& suffix : suffixes) {
        const QString wanted = info.completeBaseName() + QLatin1Char('.') + suffix;
        for (const QString& entry : entries) {
            if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
                return dir.filePath(entry);
        }
    }
    return {};
}

// The code page of a dBase language-driver byte (0 when the byte names none).
int codePageOfDriver(int driver) {
    struct Entry {
        int driver;
        int codePage;
    };
    static constexpr Entry table[] = {
        {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x04, 10000}, {0x08, 865},  {0x09, 437},  {0x0A, 850},  {0x0B, 437},
        {0x0D, 437},  {0x0E, 850},  {0x0F, 437},  {0x10, 850},   {0x11, 437},  {0x12, 850},  {0x13, 932},  {0x14, 850},
        {0x15, 437},  {0x16, 850},  {0x17, 865},  {0x18, 437},   {0x19, 437},  {0x1A, 850},  {0x1B, 437},  {0x1C, 863},
        {0x1D, 850},  {0x1F, 852},  {0x22, 852},  {0x23, 852},   {0x24, 860},  {0x25, 850},  {0x26, 866},  {0x37, 850},
        {0x40, 852},  {0x4D, 936},  {0x4E, 949},  {0x4F, 950},   {0x50, 874},  {0x57, 1252}, {0x58, 1252}, {0x59, 1252},
        {0x64, 852},  {0x65, 866},  {0x66, 865},  {0x67, 861},   {0x6A, 737},  {0x6B, 857},  {0x78, 950},  {0x79, 949},
        {0x7A, 936},  {0x7B, 932},  {0x7C, 874},  {0x7D, 1255},  {0x7E, 1256}, {0x86, 737},  {0x87, 852},  {0x88, 857},
        {0xC8, 1250}, {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253},  {0xCC, 1257},
    };
    for (const Entry& entry : table) {
        if (entry.driver == driver)
            return entry.codePage;
    }
    return 0;
}

// iconv's name for what shapelib reports: "LDID/<n>" for the language-driver byte, otherwise the text
// of the .cpg file ("UTF-8", "1252", "ANSI 1252", "ISO-8859-1", "88591", ...).
QByteArray codePageName(const char* reported) {
    const QByteArray text = QByteArray(reported ? reported : "").trimmed().toUpper();
    if (text.startsWith("LDID/")) {
        const int codePage = codePageOfDriver(text.mid(5).toInt());
        if (codePage == 10000)
            return "MACINTOSH";
        return codePage > 0 ? "CP" + QByteArray::number(codePage) : QByteArray("CP1252");
    }
    if (text.isEmpty())
        return "CP1252";
    if (text.contains("UTF-8") || text.contains("UTF8"))
        return "UTF-8";
    if (text.startsWith("8859"))
        return "ISO-" + text;
    if (text.startsWith("ISO"))
        return text;
    QByteArray digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    if (digits.startsWith("8859") && digits.size() > 4)
        return "ISO-8859-" + digits.mid(4);
    return digits.isEmpty() ? text : "CP" + digits;
}

quint32 littleEndian32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

quint32 bigEndian32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[3]) | quint32(u[2]) << 8 | quint32(u[1]) << 16 | quint32(u[0]) << 24;
}

// A number text as a German user writes it.
QString germanNumber(QString text) {
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString germanReal(double value) {
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return germanNumber(text);
}

bool isVisualFoxPro(unsigned char version) {
    return version == 0x30 || version == 0x31 || version == 0x32;
}

// The version bytes of the dBase family: dBase III to V, FoxBASE, FoxPro, Visual FoxPro, Clipper.
bool isDbaseVersion(unsigned char version) {
    static constexpr unsigned char versions[] = {0x02, 0x03, 0x04, 0x05, 0x30, 0x31, 0x32, 0x43, 0x63,
                                                 0x7B, 0x83, 0x8B, 0x8E, 0xCB, 0xE5, 0xF5, 0xFB};
    return std::find(std::begin(versions), std::end(versions), version) != std::end(versions);
}

// Whether the first bytes of a file of `size` bytes are the header of a dBase table: the version byte, a
// date of the last change, field descriptions of known types ending with CR within the header length,
// fields that fit into the record length, and a header that fits into the file. 0 when they are, else
// the string that says what the file is: 5262 no dBase file at all, 5210 a dBase file cut off in its
// header.
int headerProblem(const QByteArray& head, qint64 size) {
    if (head.size() < 32)
        return 5262;
    const auto byte = [&](int i) { return quint8(head[i]); };
    if (!isDbaseVersion(byte(0)) || byte(2) > 12 || byte(3) > 31)
        return 5262;
    const int headerLength = byte(8) | byte(9) << 8;
    const int recordLength = byte(10) | byte(11) << 8;
    if (headerLength < 32 + 32 + 1 || recordLength < 2)
        return 5262;
    int widths = 0;
    int at = 32;
    for (;; at += 32) {
        if (at >= head.size())
            return 5210;
        if (byte(at) == 0x0D)
            break;
        if (at + 32 >= headerLength)
            return 5262; // no end of the field descriptions within the header
        if (at + 32 > head.size())
            return 5210;
        static constexpr char types[] = "CNFDLMBGPIYTO+@0VWQ";
        if (byte(at) < 0x20 || !std::strchr(types, head[at + 11]) || head[at + 11] == '\0')
            return 5262;
        widths += byte(at + 16);
    }
    // Character fields of some writers take a second width byte; the bytes above count only for them.
    if (widths + 1 > recordLength)
        return 5262;
    if (size < headerLength)
        return 5210;
    return 0;
}

} // namespace

DbfFile::DbfFile() = default;

DbfFile::~DbfFile() {
    close();
}

void DbfFile::close() {
    if (m_dbf)
        DBFClose(static_cast<DBFHandle>(m_dbf));
    m_dbf = nullptr;
    m_fields.clear();
    m_recordCount = 0;
    m_missingRecords = 0;
    m_memo.clear();
    m_memoBlock = 0;
}

bool DbfFile::open(const QString& path) {
    close();
    m_path = path;
    m_error.clear();
    const QString notDbase = resources::LoadString(5210).arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = notDbase;
        return false;
    }
    const qint64 size = file.size();
    const QByteArray head = file.read(65535 + 1);
    file.close();
    if (const int problem = headerProblem(head, size)) {
        m_error = resources::LoadString(problem).arg(path);
        return false;
    }

    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = openHook;
    hooks.Error = quietErrorHook;
    t_dbfPath = QFile::encodeName(path);
    t_cpgPath = QFile::encodeName(sibling(path, {QStringLiteral("cpg")}));
    // shapelib strips the extension itself; a name without one must not lose its last dotted part.
    const QByteArray name = QFile::encodeName(path) + ".dbf";
    DBFHandle dbf = DBFOpenLL(name.constData(), "rb", &hooks);
    t_dbfPath.clear();
    t_cpgPath.clear();
    if (!dbf) {
        m_error = notDbase;
        return false;
    }
    m_dbf = dbf;
    m_version = quint8(head[0]);
    m_codePage = codePageName(DBFGetCodePage(dbf));
    m_recordLength = dbf->nRecordLength;
    const qint64 whole = (size - dbf->nHeaderLength) / std::max(1, dbf->nRecordLength);
    m_recordCount = int(std::min<qint64>(dbf->nRecords, whole));
    m_missingRecords = dbf->nRecords - m_recordCount;
    if (m_missingRecords > 0)
        m_error = resources::LoadString(5211).arg(path).arg(m_recordCount).arg(dbf->nRecords);
    // Beyond the records the header counts there is room for the end mark and less than a record. More
    // is damage: the records do not begin where the header says (bytes put in after the header) or the
    // count is wrong, and reading on would give junk records.
    const qint64 beyond = size - dbf->nHeaderLength - qint64(dbf->nRecords) * dbf->nRecordLength;
    if (beyond > std::max(1, dbf->nRecordLength)) {
        m_error = resources::LoadString(5272).arg(path).arg(dbf->nRecords).arg(beyond);
        close();
        return false;
    }

    bool hasMemo = false;
    for (int i = 0; i < DBFGetFieldCount(dbf); ++i) {
        char rawName[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        DBFGetFieldInfo(dbf, i, rawName, &width, &decimals);
        Field field;
        field.type = DBFGetNativeFieldType(dbf, i);
        // Visual FoxPro's hidden field of null flags is no field of the user's.
        if (field.type == '0')
            continue;
        // The name ends at its first zero byte; what follows it is left-over junk of the writer.
        field.name =
            dbload::decodeCodePage(QByteArray(rawName, int(strnlen(rawName, sizeof rawName))), m_codePage).trimmed();
        field.width = width;
        field.decimals = decimals;
        field.offset = dbf->panFieldOffset[i];
        if (field.offset < 0 || field.width < 0 || field.offset + field.width > m_recordLength)
            continue;
        hasMemo = hasMemo || field.type == 'M';
        m_fields << field;
    }
    if (m_fields.isEmpty()) {
        close();
        m_error = notDbase;
        return false;
    }
    if (hasMemo) {
        const QString memo = sibling(path, {QStringLiteral("fpt"), QStringLiteral("dbt")});
        if (memo.isEmpty())
            m_error = resources::LoadString(5212).arg(path);
        else
            loadMemoFile(memo);
    }
    return true;
}

void DbfFile::loadMemoFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > (qint64(1) << 30))
        return;
    m_memo = file.readAll();
    if (m_memo.size() < 512) {
        m_memo.clear();
        return;
    }
    m_foxMemo = path.endsWith(QLatin1String("fpt"), Qt::CaseInsensitive);
    if (m_foxMemo) {
        m_memoBlock = quint8(m_memo[6]) << 8 | quint8(m_memo[7]);
    } else {
        // dBase III has blocks of 512 bytes; dBase IV gives its block size in the header.
        const int size = quint8(m_memo[20]) | quint8(m_memo[21]) << 8;
        m_memoBlock = m_version == 0x83 || size == 0 ? 512 : size;
    }
    if (m_memoBlock <= 0)
        m_memo.clear();
}

QString DbfFile::memoText(const char* raw, int width) {
    if (m_memo.isEmpty() || m_memoBlock <= 0)
        return {};
    qint64 block = 0;
    if (width == 4) {
        block = littleEndian32(raw);
    } else {
        block = QByteArray(raw, width).trimmed().toLongLong();
    }
    const qint64 start = block * m_memoBlock;
    if (block <= 0 || start >= m_memo.size())
        return {};
    const char* data = m_memo.constData();
    const qint64 available = m_memo.size() - start;
    QByteArray text;
    if (m_foxMemo) {
        if (available < 8)
            return {};
        const qint64 length = std::min<qint64>(bigEndian32(data + start + 4), available - 8);
        text = QByteArray(data + start + 8, int(length));
    } else if (available >= 8 && quint8(data[start]) == 0xFF && quint8(data[start + 1]) == 0xFF) {
        const qint64 length = std::min<qint64>(qint64(littleEndian32(data + start + 4)) - 8, available - 8);
        text = length > 0 ? QByteArray(data + start + 8, int(length)) : QByteArray();
    } else {
        const QByteArray rest = QByteArray::fromRawData(data + start, int(std::min<qint64>(available, 1 << 20)));
        const int end = rest.indexOf('\x1A');
        text = QByteArray(rest.constData(), end < 0 ? rest.size() : end);
    }
    while (text.endsWith('\0') || text.endsWith(' ') || text.endsWith('\r') || text.endsWith('\n'))
        text.chop(1);
    return dbload::decodeCodePage(text, m_codePage);
}

QString DbfFile::fieldText(const Field& field, const char* raw) {
    const QByteArray bytes(raw, field.width);
    switch (field.type) {
    case 'C': {
        QByteArray text = bytes;
        while (text.endsWith(' ') || text.endsWith('\0'))
            text.chop(1);
        return dbload::decodeCodePage(text, m_codePage);
    }
    case 'N':
    case 'F': {
        const QString text = QString::fromLatin1(bytes).trimmed();
        return text.startsWith(QLatin1Char('*')) ? QString() : germanNumber(text);
    }
    case 'D': {
        const QDate date = QDate::fromString(QString::fromLatin1(bytes).trimmed(), QStringLiteral("yyyyMMdd"));
        return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    }
    case 'L': {
        const char c = bytes.isEmpty() ? ' ' : bytes[0];
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y' || c == 'J' || c == 'j')
            return QStringLiteral("Ja");
        if (c == 'F' || c == 'f' || c == 'N' || c == 'n')
            return QStringLiteral("Nein");
        return {};
    }
    case 'I':
    case '+':
        return field.width == 4 ? QString::number(qint32(littleEndian32(raw))) : QString();
    case 'Y':
        if (field.width == 8) {
            qint64 value = 0;
            std::memcpy(&value, raw, 8);
            return germanReal(double(value) / 10000.0);
        }
        return {};
    case 'B':
        if (isVisualFoxPro(m_version) && field.width == 8) {
            double value = 0;
            std::memcpy(&value, raw, 8);
            return germanReal(value);
        }
        return memoText(raw, field.width);
    case 'T':
        if (field.width == 8) {
            const qint32 day = qint32(littleEndian32(raw));
            const qint32 ms = qint32(littleEndian32(raw + 4));
            if (day <= 0)
                return {};
            const QDate date = QDate::fromJulianDay(day);
            QString text = date.toString(QStringLiteral("dd.MM.yyyy"));
            if (ms > 0 && ms < 86400000)
                text += QLatin1Char(' ') + QTime::fromMSecsSinceStartOfDay(ms).toString(QStringLiteral("HH:mm:ss"));
            return text;
        }
        return {};
    case 'M':
        return memoText(raw, field.width);
    default:
        // Pictures, OLE objects and binary fields hold no text.
        return {};
    }
}

bool DbfFile::readRecord(int record, QStringList& values, bool* deleted) {
    values.clear();
    if (!m_dbf || record < 0 || record >= m_recordCount)
        return false;
    const char* raw = DBFReadTuple(static_cast<DBFHandle>(m_dbf), record);
    if (!raw)
        return false;
    if (deleted)
        *deleted = raw[0] == '*';
    for (const Field& field : std::as_const(m_fields))
        values << fieldText(field, raw + field.offset);
    return true;
}
