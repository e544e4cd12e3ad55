// The criteria evaluated inside SQLite must give exactly what the program's own evaluation gives.
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"
#include "platform/dao/DaoCriteria.h"
#include "platform/dao/DaoLiteral.h"
#include "platform/dao/SqlCipherCriteria.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>
#include <sqlite3.h>

namespace {

// The four text fields come first, then "Zahl" as a long, so field indexes are 0–3 for text and 4
// for Zahl.
const QStringList kTextFields = {QStringLiteral("Name"), QStringLiteral("Ort"), QStringLiteral("Datum"),
                                 QStringLiteral("Leer")};

struct Row {
    // `zahl` is empty for Null. Leer has no member here and is never written, so it is Null in
    // every row.
    const char *name, *ort, *datum; // nullptr: Null
    std::optional<long> zahl;
};

// Doubled quotes, umlauts in both cases, "ſ" and the Kelvin sign (which fold to "s" and "k"), Null and
// empty texts, "*" inside values, dates of every shape, numbers.
const Row kRows[] = {
    {"O'Neil", "Mönchengladbach", "31.12.2006", 5},
    {"o'neil", "MÖNCHENGLADBACH", "1.2.2006", std::nullopt},
    {nullptr, "", "", 0},
    {"", nullptr, nullptr, -3},
    {"Straße", "Köln", "2006", 12},
    {"STRASSE", "KÖLN", "5.2006", std::nullopt},
    {"\u017Ftraße", "Kelvin \u212A", " ", 7},
    {"Käse*", "köln*", "01.01.2007", std::nullopt},
    {"sk", "SK", "a.b.c.d", std::nullopt},
    {"\u017F\u212A", "mönchen", ".", 15},
    {"O'Neil ", "ÄÖÜ äöü", "12.11.2006", std::nullopt},
};

// Each text is evaluated both by the program's own DaoCriteria and inside SQLite. The results must
// agree on every table layout.
const char* const kCriteria[] = {
    // equality, doubled quotes, case
    "Name = 'O''Neil'", "Name = 'o''NEIL'", "[Name] = ''", "Name <> ''", "Name <> 'O''Neil'", "NOT Name = 'x'",
    "Name = \"O'Neil \"",
    // umlauts and the letters that other characters fold to
    "Ort = 'mönchengladbach'", "Ort = 'MÖNCHENGLADBACH'", "Ort = 'äöü ÄÖÜ'", "Ort = 'ÄÖÜ ÄÖÜ'", "Name = 'straße'",
    "Name = 'STRASSE'", "Name = 'ſtraße'", "Name = 'sk'", "Name = 'SK'", "Ort = 'kelvin k'", "Ort = 'sk'",
    "Name = 'Käse*'",
    // Like
    "Ort Like 'mön*'", "Ort Like '*GLAD*'", "Ort Like '*bach'", "Ort Like '*'", "Ort Like '**'", "Ort Like ''",
    "Ort Like 'k*n*'", "Ort Like '*ö*'", "Name Like 'käse*'", "Name Like '*e'", "Name Like '*'' *'", "Name Like 'ſ*'",
    "Name Like 's*'", "Ort Like '*k'", "Name Like '*O''N*'", "Leer Like '*'",
    // Null
    "Name Is Null", "Name Is Not Null", "NOT Ort Is Null", "Leer = ''", "NOT Leer = 'x'", "Leer <> 'x'",
    "Ort Is Null OR Ort = ''",
    // numbers
    "Zahl = 5", "Zahl = '5'", "Zahl <> 0", "Zahl = '-3'", "Zahl Like '1*'", "NOT Zahl = 7",
    // date keys
    "DateKey(Datum) Between '20060101' And '20061231'", "DateKey(Datum) Between '' And ''",
    "DateKey([Datum]) Between '2006' And '20065'", "DateKey(Datum) Between ' ' And 'z'",
    "DateKey(Datum) Between '200621' And '20070101'", "DateKey(Zahl) Between '0' And '9'",
    "DateKey(Leer) Between '' And 'z'", "NOT DateKey(Datum) Between '2006' And '20069'",
    // one key sought as such, and a second date term decided by the key the seek index carries
    "DateKey(Datum) Between '20061231' And '20061231'",
    "DateKey(Datum) Between '' And '' AND (Datum Is Null OR Datum = '')",
    "DateKey(Zahl) Between '0' And '9' AND DateKey(Datum) Between '20060101' And '20061231'",
    "DateKey(Zahl) Between '' And '' AND NOT DateKey(Datum) Between '2006' And '20069'",
    // AND / OR / NOT with unknowns
    "Name = 'x' OR Ort Like 'M*'", "Name = 'x' AND Ort Like 'M*'", "NOT (Name = 'x' OR Ort = 'köln')",
    "Name Like 'o*' AND NOT Ort Is Null", "(Leer = 'x' OR Name = 'sk') AND NOT Datum = '.'", "NOT NOT Ort = ''",
    "Name = 'O''Neil' OR Name Is Null OR Zahl = 12", "NOT (Ort = 'x' AND Name = 'y')",
    "[Name] Like '*N*' AND ([Ort] Like '*ö*' OR Datum Is Null) AND NOT Zahl = 1"};

// 0: the table alone; 1: a hidden covering index; 2: the seek indexes too (date keys, folded texts).
class CriteriaSqlTest : public ::testing::TestWithParam<int> {
protected:
    // Builds k.mdb with table "Fälle" and fills it from kRows. Parameter 1 adds a hidden covering
    // index, and parameter 2 adds folded and date-key seek indexes as well.
    void SetUp() override {
        m_path = m_folder.file(QStringLiteral("k.mdb"));
        CDaoDatabase db;
        db.Create(m_path);
        CDaoTableDef td(&db);
        td.Create(QStringLiteral("Fälle"));
        for (const QString& field : kTextFields)
            td.CreateField(field, dao::dbText, 255, dao::dbVariableField);
        td.CreateField(QStringLiteral("Zahl"), dao::dbLong, 4);
        td.Append();
        if (GetParam() >= 1) // the walks then read a hidden covering index instead of the table
            td.CreateScanIndex({QStringLiteral("Name"), QStringLiteral("Ort"), QStringLiteral("Datum"),
                                QStringLiteral("Leer"), QStringLiteral("Zahl")});
        // A folded seek index is created on every field, plus date-key indexes on Datum (also
        // carrying Datum and Name) and on Zahl.
        if (GetParam() >= 2) {
            for (const QString& field : kTextFields)
                td.CreateSeekIndex(field, dao::SeekIndex::Folded);
            td.CreateSeekIndex(QStringLiteral("Zahl"), dao::SeekIndex::Folded);
            // carrying fields changes no result
            td.CreateSeekIndex(QStringLiteral("Datum"), dao::SeekIndex::DateKey,
                               {QStringLiteral("Datum"), QStringLiteral("Name")});
            td.CreateSeekIndex(QStringLiteral("Zahl"), dao::SeekIndex::DateKey);
        }
        CDaoRecordset rs(&db);
        rs.Open(&td);
        for (const Row& row : kRows) {
            rs.AddNew();
            const char* texts[] = {row.name, row.ort, row.datum};
            // Only Name, Ort and Datum are written, each only when it is not null, so Leer stays
            // Null.
            for (int i = 0; i < 3; ++i) {
                if (texts[i])
                    rs.SetFieldValue(i, QString::fromUtf8(texts[i]));
            }
            if (row.zahl)
                rs.SetFieldValue(QStringLiteral("Zahl"), *row.zahl);
            rs.Update();
        }
        rs.Close();
        db.Close();
    }

    // The positions of the rows that match, by the program's own evaluation.
    QList<int> reference(CDaoRecordset& rs, const QString& criteria) {
        // Field info comes from the open recordset itself, so the names and order match its
        // "Select *".
        QVector<CDaoFieldInfo> fields;
        for (int i = 0; i < rs.GetFieldCount(); ++i) {
            CDaoFieldInfo info;
            rs.GetFieldInfo(i, info);
            fields << info;
        }
        const dao::DaoCriteria parsed(criteria, fields);
        QList<int> positions;
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            // Value.text points into these arrays, so they are kept for the whole row while
            // `values` is evaluated.
            QList<QByteArray> utf8;
            QVector<dao::Value> values;
            for (int i = 0; i < fields.size(); ++i) {
                const QVariant v = rs.GetFieldValue(i);
                utf8 << v.toString().toUtf8();
                dao::Value value;
                // A non-null string becomes Text, and any other non-null value becomes Integer
                // through toLongLong. Null keeps the default Value.
                if (!v.isNull() && v.typeId() == QMetaType::QString) {
                    value.kind = dao::Value::Text;
                    value.text = utf8.last().constData();
                    value.length = int(utf8.last().size());
                } else if (!v.isNull()) {
                    value.kind = dao::Value::Integer;
                    value.integer = v.toLongLong();
                }
                values << value;
            }
            if (parsed.matches([&](int field) { return values[field]; }))
                positions << int(rs.GetAbsolutePosition());
        }
        return positions;
    }

    TempFolder m_folder;
    QString m_path;
};

// For each criteria text, three methods must all give the reference result: the count, the
// FindFirst/FindNext walk and the FindNth walk.
TEST_P(CriteriaSqlTest, SqliteFindsWhatTheProgramsEvaluationFinds) {
    CDaoDatabase db;
    db.Open(m_path, false, true);
    CDaoRecordset rs(&db);
    rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Fälle"));
    int matchedSomething = 0;
    for (const char* text : kCriteria) {
        const QString criteria = QString::fromUtf8(text);
        const QList<int> expected = reference(rs, criteria);
        // Counts the criteria that match at least one row, so the test fails if nearly every
        // criteria matches nothing.
        matchedSomething += expected.isEmpty() ? 0 : 1;
        EXPECT_EQ(rs.CountMatching(criteria), expected.size()) << text;
        QList<int> found;
        // The walk stops at the first FindNext that finds no further match.
        for (bool more = rs.FindFirst(criteria); more; more = rs.FindNext(criteria))
            found << int(rs.GetAbsolutePosition());
        EXPECT_EQ(found, expected) << text;
        QList<int> nth;
        // FindNth is asked for n = 0, 1, … until it fails. It must visit the same positions in the
        // same order.
        for (long n = 0; rs.FindNth(criteria, n); ++n)
            nth << int(rs.GetAbsolutePosition());
        EXPECT_EQ(nth, expected) << text;
    }
    EXPECT_GT(matchedSomething, 40); // the cases are not all empty
}

// Runs the comparison on the bare table, with the covering index, and with the seek indexes as
// well.
INSTANTIATE_TEST_SUITE_P(TableAndScanIndex, CriteriaSqlTest, ::testing::Values(0, 1, 2));

TEST(CriteriaSql, SampleResultsAreAsTheEngineDefinesThem) {
    // A few answers spelled out, so that both evaluations cannot be wrong in the same way.
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("s.mdb"));
    CDaoDatabase db;
    db.Create(path);
    CDaoTableDef td(&db);
    td.Create(QStringLiteral("T"));
    td.CreateField(QStringLiteral("A"), dao::dbText, 255, dao::dbVariableField);
    td.Append();
    CDaoRecordset rs(&db);
    rs.Open(&td);
    // The six values are long s with the Kelvin sign, "SK", "Müller", Null, an empty text and
    // "MÜLLER".
    for (const char* a : std::initializer_list<const char*>{"\u017F\u212A", "SK", "Müller", nullptr, "", "MÜLLER"}) {
        rs.AddNew();
        if (a)
            rs.SetFieldValue(0, QString::fromUtf8(a));
        rs.Update();
    }
    // Worked counts follow. 'sk' matches the first two rows, because long s and Kelvin fold to s
    // and k. "A <> ''" gives 4, since Null and the empty text are excluded. "Like '*'" gives 5,
    // every row except Null. The doubled-quote case is one literal text that matches no row.
    // 'mueller' gives 0, because ü is not expanded.
    const std::pair<const char*, long> cases[] = {
        {"A = 'sk'", 2},      {"A = 'müller'", 2}, {"A Like 'm*R'", 2}, {"A Is Null OR A = ''", 2},
        {"NOT A = 'SK'", 3},  {"A <> ''", 4},      {"A Like '*'", 5},   {"A = 'O'' OR ''1''=''1'", 0},
        {"A = 'mueller'", 0},
    };
    for (const auto& [criteria, count] : cases)
        EXPECT_EQ(rs.CountMatching(QString::fromUtf8(criteria)), count) << criteria;
    db.Close();
}

TEST(CriteriaSql, OnlyLongSAndTheKelvinSignFoldIntoAscii) {
    // The ASCII shortcut of the equality (SQLite's NOCASE) relies on this.
    QStringList found;
    // Runs through every code point from 0x80 up, skipping surrogates. It records each one whose
    // case folding contains an ASCII character, written as "hex>folded".
    for (char32_t c = 0x80; c < 0x110000; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const QString folded = QString::fromUcs4(&c, 1).toCaseFolded();
        for (QChar q : folded) {
            if (q.unicode() < 0x80)
                found << QString::number(uint(c), 16) + QLatin1Char('>') + folded;
        }
    }
    EXPECT_EQ(found, QStringList({QStringLiteral("17f>s"), QStringLiteral("212a>k")}));
}

} // namespace

namespace {

// The key a statement of SQLite's own functions gives for `value` (bound as text, or as the number).
class BuiltinKey {
public:
    // Prepares "SELECT <expression>" on an in-memory database, where the expression is builtinKey
    // for the kind and applies to parameter ?1.
    explicit BuiltinKey(dao::SeekIndex::Kind kind) {
        sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray sql = "SELECT " + dao::SqlCipherCriteria::builtinKey(kind, "?1");
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.constData(), -1, &m_stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db);
    }
    ~BuiltinKey() {
        sqlite3_finalize(m_stmt);
        sqlite3_close(m_db);
    }
    // Reset lets one prepared statement be reused for every value. No row, or an SQL NULL result,
    // is reported as "<null>".
    template <typename Bind> QString of(Bind bind) {
        sqlite3_reset(m_stmt);
        bind(m_stmt);
        if (sqlite3_step(m_stmt) != SQLITE_ROW || sqlite3_column_type(m_stmt, 0) == SQLITE_NULL)
            return QStringLiteral("<null>");
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, 0)));
    }
    QString of(const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        return of(
            [&](sqlite3_stmt* s) { sqlite3_bind_text(s, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT); });
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

TEST(CriteriaSql, TheFilesFoldedKeyOfEveryCharacterThatFoldsIntoAsciiOrAGermanLetterIsItsFolding) {
    // Such a text is sought by this key: every text equal to it without regard to case must have it.
    BuiltinKey key(dao::SeekIndex::Folded);
    QString beyondAscii;
    // Runs through every code point except surrogates. Only characters that builtinFoldDecides
    // accepts are checked, and their key must equal Qt's case folding.
    for (char32_t c = 1; c < 0x110000; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const QString text = QString::fromUcs4(&c, 1);
        if (!dao::SqlCipherCriteria::builtinFoldDecides(text))
            continue;
        if (c >= 0x80)
            beyondAscii += text;
        EXPECT_EQ(key.of(text), text.toCaseFolded()) << std::hex << uint(c);
    }
    // The accepted characters beyond ASCII must be exactly these ten, in code point order.
    EXPECT_EQ(beyondAscii, QStringLiteral("ÄÖÜßäöüſẞ\u212A"));
    // A mixed text folds as a whole, with ẞ becoming ß and capitals becoming lower case.
    EXPECT_EQ(key.of(QStringLiteral("Müller-ẞTRASSE K")), QStringLiteral("müller-ßtrasse k"));
    EXPECT_EQ(key.of([](sqlite3_stmt* s) { sqlite3_bind_null(s, 1); }), QStringLiteral("<null>"));
    // Characters outside that set are not decided by the built-in fold.
    for (const char* other : {"Ωmega", "René", "Ørsted"})
        EXPECT_FALSE(dao::SqlCipherCriteria::builtinFoldDecides(QString::fromUtf8(other))) << other;
}

TEST(CriteriaSql, TheFilesDateKeyIsTheEnginesForEveryValue) {
    BuiltinKey key(dao::SeekIndex::DateKey);
    // For each text, including empty, blank, dotted and non-date shapes, the SQL expression must
    // give the same key as dao::dateKey.
    for (const char* date : {"31.12.2006", "1.2.2006", "01.02", "5.2006", "2006", "", " ", ".", "..", "...", "a.b.c.d",
                             "31.12.", ".12.2006", "1.2.3.4.5", "ä.ö.ü", "Straße 1.ü", "12..2006"}) {
        const QString text = QString::fromUtf8(date);
        EXPECT_EQ(key.of(text), dao::dateKey(text)) << date;
    }
    // Numbers and Null, as another tool may store them: the engine's function gives what the file keeps.
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
    ASSERT_EQ(dao::SqlCipherCriteria::registerFunctions(db), SQLITE_OK);
    // Compares the registered dao_datekey with the built-in expression over seven values: NULL,
    // integers, reals and a blob. IS counts NULL IS NULL as true, so the sum counts the rows where
    // both agree.
    const QByteArray sql = "SELECT count(*), sum(dao_datekey(v) IS " +
                           dao::SqlCipherCriteria::builtinKey(dao::SeekIndex::DateKey, "v") +
                           ") FROM (SELECT NULL AS v UNION ALL SELECT 5 UNION ALL SELECT 5.0 UNION ALL SELECT 20061231"
                           " UNION ALL SELECT 1.5e10 UNION ALL SELECT -0.25 UNION ALL SELECT X'312E322E33')";
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // There are seven rows, and all seven must agree.
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 7);
    EXPECT_EQ(sqlite3_column_int(stmt, 1), 7);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

} // namespace
