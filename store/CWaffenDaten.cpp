#include "store/CWaffenDaten.h"

#include "platform/dao/AttachedFile.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/DaoLiteral.h"
#include "store/StoreTable.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

const QString kWaffenTable = QStringLiteral("Waffen");
// Marks the row that AppendNew has just added, until it is found again and blanked.
const QString kMarker = QStringLiteral("~~xxyy1#");

const std::array<QString, CWaffenDaten::FieldCount> kColumns = {
    QStringLiteral("Eingangsdatum"),
    QStringLiteral("Waffenart"),
    QStringLiteral("Waffenkaliber"),
    QStringLiteral("Waffenhersteller"),
    QStringLiteral("Modellbezeichnung"),
    QStringLiteral("Waffennummer"),
    QStringLiteral("Waffe Bemerkung"),
    QStringLiteral("Waffe Bemerkung intern"),
    QStringLiteral("Vorbesitzer Anrede"),
    QStringLiteral("Vorbesitzer Name"),
    QStringLiteral("Vorbesitzer Vorname"),
    QStringLiteral("Vorbesitzer Strasse"),
    QStringLiteral("Vorbesitzer PLZ"),
    QStringLiteral("Vorbesitzer ORT"),
    QStringLiteral("Vorbesitzer WBK"),
    QStringLiteral("Vorbesitzer Lfd Nummer"),
    QStringLiteral("Vorbesitzer ausstellende Behörde"),
    QStringLiteral("Vorbesitzer Bemerkung"),
    QStringLiteral("Temp2"),
    QStringLiteral("Ausgangsdatum"),
    QStringLiteral("Austragung Anrede"),
    QStringLiteral("Austragung Name"),
    QStringLiteral("Austragung Vorname"),
    QStringLiteral("Austragung Geburtsdatum"),
    QStringLiteral("Austragung PLZ"),
    QStringLiteral("Austragung Ort"),
    QStringLiteral("Austragung Strasse"),
    QStringLiteral("Austragung WBK"),
    QStringLiteral("Austragung Gültigkeit EWB"),
    QStringLiteral("Austragung Lfd Nummer"),
    QStringLiteral("Austragung ausstellende Behörde"),
    QStringLiteral("Austragung Bemerkung"),
    QStringLiteral("Temp1"),
};

// The values of each block, in write order.
struct Block {
    int first;
    int last;
};
constexpr Block kWeapon{CWaffenDaten::Eingangsdatum, CWaffenDaten::WaffeBemerkungIntern};
constexpr Block kOwner{CWaffenDaten::VorbesitzerAnrede, CWaffenDaten::VorbesitzerBemerkung};
constexpr Block kRemoval{CWaffenDaten::Ausgangsdatum, CWaffenDaten::AustragungBemerkung};
constexpr Block kTemp2{CWaffenDaten::Temp2, CWaffenDaten::Temp2};
constexpr Block kTemp1{CWaffenDaten::Temp1, CWaffenDaten::Temp1};

long sizeOf(const QString& column) {
    if (column == QLatin1String("Eingangsdatum") || column == QLatin1String("Ausgangsdatum"))
        return 19;
    if (column == QLatin1String("Vorbesitzer PLZ"))
        return 9;
    if (column == QLatin1String("Austragung Geburtsdatum") || column == QStringLiteral("Austragung Gültigkeit EWB"))
        return 55;
    return 255;
}

// The previous owner's postcode column is narrower than the customer's, so a picked or carried code can
// be longer: the book's column is widened for it rather than refusing (or cutting) a value the program
// set itself. Books whose codes fit keep the narrow column.
void makeRoomForPostcode(CDaoTableDef& tableDef, const QString& postcode) {
    if (postcode.size() > sizeOf(QStringLiteral("Vorbesitzer PLZ")))
        tableDef.WidenTextField(QStringLiteral("Vorbesitzer PLZ"), sizeOf(QStringLiteral("Vorbesitzer ORT")));
}

QString quotedLiteral(QString text) {
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// The engine's criteria of the entries in stock: an empty Ausgangsdatum (Null counts as empty). Both have
// the empty date key, which the first term states so that the engine can seek the candidates by it.
QString stockCriteria() {
    return QStringLiteral("DateKey([%1]) Between '' And '' AND ([%1] Is Null OR [%1] = '')")
        .arg(kColumns[CWaffenDaten::Ausgangsdatum]);
}

// The criteria of the entries of a period: the date keys of Eingangsdatum (mode 1), Ausgangsdatum
// (mode 2) or both (mode 3) between the keys of `from` and `to`, both included; empty for any other mode,
// which matches nothing.
QString periodCriteria(const QString& from, const QString& to, int mode) {
    const QString bounds = QStringLiteral(" Between ") + quotedLiteral(CWaffenDaten::DateKey(from)) +
                           QStringLiteral(" And ") + quotedLiteral(CWaffenDaten::DateKey(to));
    const QString in =
        QStringLiteral("DateKey([") + kColumns[CWaffenDaten::Eingangsdatum] + QStringLiteral("])") + bounds;
    const QString out =
        QStringLiteral("DateKey([") + kColumns[CWaffenDaten::Ausgangsdatum] + QStringLiteral("])") + bounds;
    switch (mode) {
    case 1:
        return in;
    case 2:
        return out;
    case 3:
        // The removal date first: the engine seeks candidates by the first term it can, and no entry in
        // stock has a removal date in any period.
        return out + QStringLiteral(" AND ") + in;
    default:
        return {};
    }
}

// Counts the rows that match `criteria` (n < 0) or gives the position of the n-th of them (-1 when there
// is none). The engine evaluates the criteria itself; an empty book gives 0 or -1, and so does an empty
// criteria (nothing matches), after the book has been opened as usual.
int scan(const QString& path, int n, const QString& criteria) {
    StoreTable table(path, store::PasswordRole::YearBook, kWaffenTable);
    CDaoRecordset& rs = table.recordset();
    int result = n < 0 ? 0 : -1;
    if (!rs.IsEOF() && !criteria.isEmpty()) {
        if (n < 0)
            result = int(rs.CountMatching(criteria));
        else if (rs.FindNth(criteria, n))
            result = int(rs.GetAbsolutePosition());
    }
    table.close();
    return result;
}

// The carry-over's duplicate test: an entry with the same serial number, maker, calibre and previous owner.
QString duplicateCriteria(const QString& waffennummer, const QString& waffenhersteller, const QString& waffenkaliber,
                          const QString& vorbesitzerName) {
    return QStringLiteral("[%1] = %2 AND [%3] = %4 AND [%5] = %6 AND [%7] = %8")
        .arg(kColumns[CWaffenDaten::Waffennummer], quotedLiteral(waffennummer),
             kColumns[CWaffenDaten::Waffenhersteller], quotedLiteral(waffenhersteller),
             kColumns[CWaffenDaten::Waffenkaliber], quotedLiteral(waffenkaliber),
             kColumns[CWaffenDaten::VorbesitzerName], quotedLiteral(vorbesitzerName));
}

// Walks the book once and gives the positions of the rows whose Eingangsdatum and Ausgangsdatum pass `test`.
QVector<int> positionsWhere(const QString& path, const std::function<bool(const QString&, const QString&)>& test) {
    StoreTable table(path, store::PasswordRole::YearBook, kWaffenTable);
    CDaoRecordset& rs = table.recordset();
    QVector<int> positions;
    if (!rs.IsEOF()) {
        const int count = int(rs.GetRecordCount());
        rs.MoveFirst();
        for (int position = 0; position < count && !rs.IsEOF(); ++position) {
            if (test(rs.GetFieldValueText(kColumns[CWaffenDaten::Eingangsdatum]),
                     rs.GetFieldValueText(kColumns[CWaffenDaten::Ausgangsdatum])))
                positions << position;
            rs.MoveNext();
        }
    }
    table.close();
    return positions;
}

// Date keys compare as texts, byte by byte.
bool keyWithin(const QByteArray& from, const QString& date, const QByteArray& to) {
    const QByteArray key = CWaffenDaten::DateKey(date).toUtf8();
    return from <= key && key <= to;
}

} // namespace

CWaffenDaten::CWaffenDaten() = default;

int CWaffenDaten::FieldSize(Field field) {
    return int(sizeOf(ColumnName(field)));
}

QString CWaffenDaten::ColumnName(Field field) {
    return kColumns.at(size_t(field));
}

QString CWaffenDaten::value(const QString& column) const {
    for (size_t i = 0; i < kColumns.size(); ++i) {
        if (kColumns[i] == column)
            return m_values[i];
    }
    return {};
}

void CWaffenDaten::setValue(const QString& column, const QString& text) {
    for (size_t i = 0; i < kColumns.size(); ++i) {
        if (kColumns[i] == column)
            m_values[i] = text;
    }
}

QString CWaffenDaten::DateKey(const QString& date) {
    return dao::dateKey(date);
}

int CWaffenDaten::Count(const QString& path) {
    return StoreTable::count(path, store::PasswordRole::YearBook, kWaffenTable, true);
}

int CWaffenDaten::Read(const QString& path, int position) {
    StoreTable table(path, store::PasswordRole::YearBook, kWaffenTable);
    if (!table.placeForRead(position))
        return 0;
    std::array<QString, FieldCount> read;
    for (size_t i = 0; i < kColumns.size(); ++i)
        read[i] = table.recordset().GetFieldValueText(kColumns[i]);
    table.close();
    m_values = read;
    return 1;
}

int CWaffenDaten::Write(const QString& path, int position, int weapon, int owner, int removal, int temp2, int temp1) {
    StoreTable table(path, store::PasswordRole::YearBook, kWaffenTable, false, true);
    if (owner == 1)
        makeRoomForPostcode(table.tableDef(), m_values[VorbesitzerPlz]);
    table.openRecordset();
    if (!table.placeForWrite(position))
        return 0;
    CDaoRecordset& rs = table.recordset();
    const std::array<std::pair<int, Block>, 5> blocks = {
        {{weapon, kWeapon}, {owner, kOwner}, {removal, kRemoval}, {temp2, kTemp2}, {temp1, kTemp1}}};
    // All blocks of one write go into the row in one update; a failing value stores nothing.
    for (const auto& [flag, block] : blocks) {
        if (flag != 1)
            continue;
        for (int i = block.first; i <= block.last; ++i)
            rs.SetFieldValue(kColumns[size_t(i)], m_values[size_t(i)]);
    }
    rs.Update();
    table.close();
    return 1;
}

namespace {

// The ID of a new row after `rows` rows. In a book only this program wrote, the IDs are the positions counted
// from 1, and the new row takes the number of rows plus 1. Whenever that cannot be shown to be free (another
// program gave a row a higher ID, or this program numbered rows that are gone), the new row takes the next ID
// above every ID the book holds, which the engine's counter keeps whoever wrote them. An ID beyond the
// field's limit is refused by name before anything is written.
long nextId(const QString& path, CDaoRecordset& rs, int rows) {
    const qint64 id = std::max<qint64>(rows + 1, rs.GetNextCounter(QStringLiteral("ID")));
    if (id > std::numeric_limits<qint32>::max())
        CDaoException::Throw(dao::ErrIdLimit, path);
    return long(id);
}

} // namespace

int CWaffenDaten::AppendNew(const QString& path) {
    // The key step, the append and the hand-out of the marked row are one open and one transaction. A
    // missing file raises the engine's error at the open, as the key step skips it.
    StoreTable table(path, store::PasswordRole::YearBook, kWaffenTable, false, true);
    StoreTable::ensureKey(table.tableDef());
    table.openRecordset();
    CDaoRecordset& rs = table.recordset();
    // A row still marked by an append that never finished is handed out before the new one, which
    // then keeps the mark; otherwise the new row is handed out, blank from the start, so the common
    // case writes the row once.
    int marked = -1;
    int appended = 0;
    if (!rs.IsEOF()) {
        if (rs.FindFirst(QStringLiteral("%1 = %2").arg(kColumns[Eingangsdatum], quotedLiteral(kMarker))))
            marked = int(rs.GetAbsolutePosition());
        rs.MoveLast();
        appended = int(rs.GetAbsolutePosition()) + 1;
    }
    const long id = nextId(path, rs, appended);
    rs.AddNew();
    rs.SetFieldValue(QStringLiteral("ID"), id);
    rs.SetFieldValue(kColumns[Eingangsdatum], marked >= 0 ? kMarker : QStringLiteral(" "));
    rs.Update();
    if (marked >= 0) {
        rs.SetAbsolutePosition(marked);
        rs.Edit();
        rs.SetFieldValue(kColumns[Eingangsdatum], QStringLiteral(" "));
        rs.Update();
    }
    table.close();
    return marked >= 0 ? marked : appended;
}

int CWaffenDaten::AppendEntry(const QString& path) const {
    StoreTable table(path, store::PasswordRole::YearBook, kWaffenTable, false, true);
    StoreTable::ensureKey(table.tableDef());
    makeRoomForPostcode(table.tableDef(), m_values[VorbesitzerPlz]);
    table.openRecordset();
    CDaoRecordset& rs = table.recordset();
    // A row still marked by an append that never finished is the entry's row; otherwise a new one.
    int position = 0;
    bool marked = false;
    if (!rs.IsEOF()) {
        marked = rs.FindFirst(QStringLiteral("%1 = %2").arg(kColumns[Eingangsdatum], quotedLiteral(kMarker)));
        if (marked) {
            position = int(rs.GetAbsolutePosition());
        } else {
            rs.MoveLast();
            position = int(rs.GetAbsolutePosition()) + 1;
        }
    }
    if (marked) {
        rs.Edit();
    } else {
        const long id = nextId(path, rs, position);
        rs.AddNew();
        rs.SetFieldValue(QStringLiteral("ID"), id);
    }
    for (const Block& block : {kWeapon, kOwner}) {
        for (int i = block.first; i <= block.last; ++i)
            rs.SetFieldValue(kColumns[size_t(i)], m_values[size_t(i)]);
    }
    rs.Update();
    table.close();
    return position;
}

int CWaffenDaten::FindDuplicate(const QString& path, const QString& waffennummer, const QString& waffenhersteller,
                                const QString& waffenkaliber, const QString& vorbesitzerName) {
    StoreTable table(path, store::PasswordRole::YearBook, kWaffenTable);
    CDaoRecordset& rs = table.recordset();
    int found = 0;
    if (!rs.IsEOF()) {
        found = rs.FindFirst(duplicateCriteria(waffennummer, waffenhersteller, waffenkaliber, vorbesitzerName)) ? 1 : 0;
    }
    table.close();
    return found;
}

void CWaffenDaten::EnsureKey(const QString& path) {
    if (!QFileInfo::exists(path))
        return;
    StoreTable table(path, store::PasswordRole::YearBook, kWaffenTable, false, true);
    StoreTable::ensureKey(table.tableDef());
    table.close();
}

void CWaffenDaten::SetPassword(const QString& path, const QString& oldPassword, const QString& newPassword) {
    StoreTable::setPassword(path, oldPassword, newPassword);
}

void CWaffenDaten::CreateYearDatabase(const QString& path) {
    QVector<CDaoFieldInfo> fields;
    CDaoFieldInfo id = StoreTable::textField(QStringLiteral("ID"));
    id.m_nType = dao::dbLong;
    id.m_lSize = 4;
    id.m_lAttributes = dao::dbFixedField | dao::dbAutoIncrField;
    fields << id;
    const std::array<Block, 3> order = {kWeapon, kOwner, kRemoval};
    for (const Block& block : order) {
        for (int i = block.first; i <= block.last; ++i)
            fields << StoreTable::textField(kColumns[size_t(i)], sizeOf(kColumns[size_t(i)]));
    }
    for (const char* temp : {"Temp1", "Temp2", "Temp3", "Temp4"})
        fields << StoreTable::textField(QString::fromLatin1(temp));
    // The stock and period queries and the append read the two dates of every row, the carry-over's
    // duplicate test four values: hidden covering indexes keep those walks to a fraction of the file.
    const QList<QStringList> scans = {
        {kColumns[Eingangsdatum], kColumns[Ausgangsdatum]},
        {kColumns[Waffennummer], kColumns[Waffenhersteller], kColumns[Waffenkaliber], kColumns[VorbesitzerName]}};
    // The period queries seek the date key of a date; the indexes carry both dates, so a period that
    // holds most of the book still reads no row of the table. The append's marker find and the
    // duplicate test seek the folded entry date and serial number, so neither walks the book.
    const QStringList dates = {kColumns[Eingangsdatum], kColumns[Ausgangsdatum]};
    const QList<StoreTable::SeekFields> seeks = {{kColumns[Eingangsdatum], dao::SeekIndex::DateKey, dates},
                                                 {kColumns[Ausgangsdatum], dao::SeekIndex::DateKey, dates},
                                                 {kColumns[Eingangsdatum], dao::SeekIndex::Folded},
                                                 {kColumns[Waffennummer], dao::SeekIndex::Folded}};
    StoreTable::createDatabase(path, kWaffenTable, fields, store::PasswordRole::YearBook, scans, seeks);
}

int CWaffenDaten::CountCurrent(const QString& path) {
    return scan(path, -1, stockCriteria());
}

int CWaffenDaten::IndexOfCurrent(const QString& path, int n) {
    return n < 0 ? -1 : scan(path, n, stockCriteria());
}

int CWaffenDaten::CountInPeriod(const QString& path, const QString& from, const QString& to, int periodMode) {
    return scan(path, -1, periodCriteria(from, to, periodMode));
}

int CWaffenDaten::IndexInPeriod(const QString& path, int n, const QString& from, const QString& to, int periodMode) {
    return n < 0 ? -1 : scan(path, n, periodCriteria(from, to, periodMode));
}

QVector<int> CWaffenDaten::PositionsOfCurrent(const QString& path) {
    return positionsWhere(path, [](const QString&, const QString& out) { return out.isEmpty(); });
}

QVector<int> CWaffenDaten::PositionsInPeriod(const QString& path, const QString& from, const QString& to,
                                             int periodMode) {
    const QByteArray fromKey = DateKey(from).toUtf8();
    const QByteArray toKey = DateKey(to).toUtf8();
    if (periodMode < 1 || periodMode > 3) {
        // Matches nothing, after the book has been opened as the count does.
        positionsWhere(path, [](const QString&, const QString&) { return false; });
        return {};
    }
    return positionsWhere(path, [&](const QString& in, const QString& out) {
        const bool inPeriod = periodMode == 2 || keyWithin(fromKey, in, toKey);
        const bool outPeriod = periodMode == 1 || keyWithin(fromKey, out, toKey);
        return inPeriod && outPeriod;
    });
}

int CWaffenDaten::CarryOver(const QString& sourcePath, const QString& targetPath, const QString& targetName,
                            const QString& today, const std::function<void(int done, int total)>& progress,
                            int* alreadyThere) {
    if (!QFileInfo::exists(targetPath))
        CreateYearDatabase(targetPath);
    store::RequirePassword(store::PasswordRole::YearBook, targetPath);
    // The target is the engine's own open, so its appends get their numbers and keys as every append does;
    // the source joins its transaction, and the Close below commits both books in one step.
    CDaoDatabase database;
    store::OpenKeyed(database, targetPath, false, false, store::PasswordRole::YearBook);
    dao::AttachedFile source(database, sourcePath, store::ConnectText(store::PasswordRole::YearBook));
    const QStringList columns(kColumns.begin(), kColumns.end());
    const QList<QStringList> entries = source.readRows(kWaffenTable, columns);
    {
        CDaoTableDef targetTable(&database);
        targetTable.Open(kWaffenTable);
        for (const QStringList& entry : entries) {
            if (entry[Ausgangsdatum].isEmpty() && entry[AustragungName].isEmpty())
                makeRoomForPostcode(targetTable, entry[VorbesitzerPlz]);
        }
    }
    CDaoRecordset target(&database);
    target.Open(dao::dbOpenDynaset, QStringLiteral("Select * from ") + kWaffenTable);
    bool targetHasRows = !target.IsEOF();

    // What the mark writes: the removal date, the buyer and a blank in each other empty buyer value
    // (Austragung Bemerkung stays as it is).
    const std::array<Field, 10> blanked = {
        AustragungAnrede,  AustragungVorname, AustragungGeburtsdatum,   AustragungPlz,       AustragungOrt,
        AustragungStrasse, AustragungWbk,     AustragungGueltigkeitEwb, AustragungLfdNummer, AustragungBehoerde};
    const int total = int(entries.size());
    int copied = 0;
    int present = 0;
    for (int i = 0; i < total; ++i) {
        if (progress)
            progress(i + 1, total);
        const QStringList& entry = entries[i];
        if (!entry[Ausgangsdatum].isEmpty() || !entry[AustragungName].isEmpty())
            continue;
        // A weapon the target holds already is marked all the same: left unmarked it would be in stock in
        // both books.
        const bool inTarget =
            targetHasRows && target.FindFirst(duplicateCriteria(entry[Waffennummer], entry[Waffenhersteller],
                                                                entry[Waffenkaliber], entry[VorbesitzerName]));
        if (!inTarget) {
            target.AddNew();
            for (const Block& block : {kWeapon, kOwner, kRemoval}) {
                for (int f = block.first; f <= block.last; ++f) {
                    const bool salutation = f == VorbesitzerAnrede || f == AustragungAnrede;
                    target.SetFieldValue(kColumns[size_t(f)], salutation ? QStringLiteral("") : entry[f]);
                }
            }
            target.Update();
            targetHasRows = true;
        }

        QStringList markColumns = {kColumns[Ausgangsdatum], kColumns[AustragungName]};
        QStringList markValues = {today, targetName};
        for (Field f : blanked) {
            if (entry[f].isEmpty()) {
                markColumns << kColumns[f];
                markValues << QStringLiteral(" ");
            }
        }
        source.updateRow(kWaffenTable, i, markColumns, markValues);
        ++(inTarget ? present : copied);
    }
    target.Close();
    database.Close();
    if (alreadyThere)
        *alreadyThere = present;
    return copied;
}
