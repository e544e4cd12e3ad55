// Store operations on a year book of 10,000 entries, and a full walk through the engine's record set
// beside the same walk with plain SQLite calls on an unkeyed copy of the book.
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/DaoKeyCache.h"
#include "store/CWaffenDaten.h"
#include "store/Passwords.h"
#include "tests/support/Installation.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

#include <sqlite3.h>

namespace {

constexpr int kEntries = 10000;

// The same eight columns in the same order serve the record-set walk and the plain SQL query, so
// both walks read the same data.
const QStringList kDisplayFields = {QStringLiteral("Waffenart"),        QStringLiteral("Waffenkaliber"),
                                    QStringLiteral("Waffenhersteller"), QStringLiteral("Modellbezeichnung"),
                                    QStringLiteral("Waffennummer"),     QStringLiteral("Eingangsdatum"),
                                    QStringLiteral("Ausgangsdatum"),    QStringLiteral("Waffe Bemerkung")};

// Members are constructed in declaration order, so installation exists before the three paths are
// set inside its data folder.
struct Books {
    Installation installation;
    QString keyed;   // the book the store operations read
    QString growing; // a copy that AppendNew and Write change
    QString unkeyed; // a copy without password for the plain walk
};

// Day and month both cycle with i: i = 13 gives 14.02 and i = 30 gives 03.07.
QString date(int i, int year) {
    return QStringLiteral("%1.%2.%3")
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
        .arg(year);
}

// The book must already exist with its key; books() calls CreateYearDatabase and EnsureKey before
// calling this.
void fill(const QString& path) {
    static const char* kinds[] = {"Pistole", "Revolver", "Repetierbüchse", "Flinte", "Bockbüchsflinte"};
    static const char* calibres[] = {"9 mm Luger", ".22 lfB", "8x57 IS", "12/70", ".308 Win."};
    static const char* makers[] = {"Walther", "Sauer", "Merkel", "Beretta", "Heckler & Koch"};
    CDaoDatabase db;
    db.Open(path, false, false, store::ConnectText(store::PasswordRole::YearBook));
    CDaoRecordset rs(&db);
    rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Waffen"));
    for (int i = 0; i < kEntries; ++i) {
        rs.AddNew();
        // ID runs from 1 to 10,000 in insert order.
        rs.SetFieldValue(QStringLiteral("ID"), long(i + 1));
        rs.SetFieldValue(QStringLiteral("Eingangsdatum"), date(i, 2006));
        rs.SetFieldValue(QStringLiteral("Waffenart"), QString::fromUtf8(kinds[i % 5]));
        rs.SetFieldValue(QStringLiteral("Waffenkaliber"), QString::fromUtf8(calibres[(i / 5) % 5]));
        // Calibres change every 5 entries; makers change every 25 entries and cycle through all
        // five every 125.
        rs.SetFieldValue(QStringLiteral("Waffenhersteller"), QString::fromUtf8(makers[(i / 25) % 5]));
        rs.SetFieldValue(QStringLiteral("Modellbezeichnung"), QStringLiteral("Modell %1").arg(i % 97));
        rs.SetFieldValue(QStringLiteral("Waffennummer"), QStringLiteral("SN%1").arg(100000 + i));
        rs.SetFieldValue(QStringLiteral("Vorbesitzer Name"), QStringLiteral("Mustermann %1").arg(i % 500));
        rs.SetFieldValue(QStringLiteral("Vorbesitzer Vorname"), QStringLiteral("Erika"));
        // Since i < 10,000, i % 89999 is just i, so PLZ runs from 10000 to 19999 and always has
        // five digits.
        rs.SetFieldValue(QStringLiteral("Vorbesitzer PLZ"), QStringLiteral("%1").arg(10000 + i % 89999));
        rs.SetFieldValue(QStringLiteral("Vorbesitzer ORT"), QStringLiteral("Musterstadt"));
        // Odd entries get a removal, so exactly 5,000 of the 10,000 rows have Ausgangsdatum set.
        // plainScan's check relies on this count.
        if (i % 2 == 1) {
            rs.SetFieldValue(QStringLiteral("Ausgangsdatum"), date(i, 2007));
            rs.SetFieldValue(QStringLiteral("Austragung Name"), QStringLiteral("Käufer %1").arg(i % 300));
            rs.SetFieldValue(QStringLiteral("Austragung Ort"), QStringLiteral("Köln"));
        }
        rs.Update();
    }
    rs.Close();
    db.Close();
}

Books& books() {
    // Built once, on the first call from main before any benchmark runs. Both copies are made
    // after fill, so they also hold all 10,000 rows.
    static Books* b = [] {
        auto* made = new Books;
        made->keyed = made->installation.data + QStringLiteral("Korvalisto 2006.MDB");
        CWaffenDaten::CreateYearDatabase(made->keyed);
        CWaffenDaten::EnsureKey(made->keyed);
        fill(made->keyed);
        made->growing = made->installation.data + QStringLiteral("Kopie.MDB");
        made->unkeyed = made->installation.data + QStringLiteral("Offen.MDB");
        QFile::copy(made->keyed, made->growing);
        QFile::copy(made->keyed, made->unkeyed);
        CWaffenDaten::SetPassword(made->unkeyed, store::Password(store::PasswordRole::YearBook), QString());
        return made;
    }();
    return *b;
}

// books() is already built by main, so each iteration times only the store call.
void BM_Count(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(CWaffenDaten::Count(books().keyed));
}

void BM_ReadMiddle(benchmark::State& state) {
    // The same entry object is reused, and row 5,000 in the middle of the book is read on every
    // iteration.
    CWaffenDaten entry;
    for (auto _ : state)
        benchmark::DoNotOptimize(entry.Read(books().keyed, kEntries / 2));
}

void BM_WriteRemovalBlock(benchmark::State& state) {
    CWaffenDaten entry;
    // Row 5,000 is read once, outside timing, so the entry holds that row's stored fields; only
    // Ausgangsdatum is changed by the loop.
    entry.Read(books().growing, kEntries / 2);
    bool other = false;
    for (auto _ : state) {
        // A different date each time, so that every write changes the row.
        entry.setValue(CWaffenDaten::Ausgangsdatum,
                       other ? QStringLiteral("24.12.2006") : QStringLiteral("27.12.2006"));
        other = !other;
        benchmark::DoNotOptimize(entry.Write(books().growing, kEntries / 2, 0, 0, 1, 0, 0));
    }
}

// The floor of every write on this disk: plain SQLite (no key) opens a file of one small table,
// changes one value and commits with its default journal and synchronous mode, then closes.
void BM_MinimalDurableCommit(benchmark::State& state) {
    // Klein.db is a separate file in the data folder, created once with one table and one row
    // before timing starts.
    const QByteArray path = QFile::encodeName(books().installation.data + QStringLiteral("Klein.db"));
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(db, "CREATE TABLE t (a); INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    for (auto _ : state) {
        sqlite3* db = nullptr;
        // Without SQLITE_OPEN_CREATE, the open fails if the file is missing rather than making a
        // new, empty one.
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // BEGIN IMMEDIATE takes the write lock at once, so each iteration pays for one lock, one
        // update and one commit.
        sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE t SET a = a + 1; COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}

void BM_AppendNew(benchmark::State& state) {
    // Each call works on growing. Because this benchmark is registered after BM_WriteRemovalBlock,
    // the write benchmark sees the book before any append.
    for (auto _ : state)
        benchmark::DoNotOptimize(CWaffenDaten::AppendNew(books().growing));
}

void BM_CountCurrent(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(CWaffenDaten::CountCurrent(books().keyed));
}

void BM_IndexOfCurrent(benchmark::State& state) {
    // The index looked up is kEntries / 2 - 1, which is 4,999.
    for (auto _ : state)
        benchmark::DoNotOptimize(CWaffenDaten::IndexOfCurrent(books().keyed, kEntries / 2 - 1));
}

void BM_IndexInPeriodLast(benchmark::State& state) {
    // Uses the same period and the same final argument, 3, as BM_CountInPeriod, and looks up the
    // value 4,000 within it.
    for (auto _ : state)
        benchmark::DoNotOptimize(CWaffenDaten::IndexInPeriod(books().keyed, 4000, QStringLiteral("01.03.2006"),
                                                             QStringLiteral("30.06.2007"), 3));
}

void BM_CountInPeriod(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CWaffenDaten::CountInPeriod(books().keyed, QStringLiteral("01.03.2006"), QStringLiteral("30.06.2007"), 3));
}

void BM_FindDuplicateMissing(benchmark::State& state) {
    // The serial SN-fehlt is none of the stored serials, which run from SN100000 to SN109999.
    for (auto _ : state)
        benchmark::DoNotOptimize(CWaffenDaten::FindDuplicate(books().keyed, QStringLiteral("SN-fehlt"),
                                                             QStringLiteral("Walther"), QStringLiteral(".22 lfB"),
                                                             QStringLiteral("Mustermann 1")));
}

// The main list's walk: every row, the eight display fields and the position.
int walkDao(const QString& path, const QString& connect) {
    // Opens its own database on each call, so every measured walk includes the database open and
    // the dynaset open. connect is the year-book text, or empty for the unkeyed copy.
    CDaoDatabase db;
    db.Open(path, false, false, connect);
    CDaoRecordset rs(&db);
    rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Waffen"));
    qsizetype total = 0;
    // For each row it adds the text lengths of the eight fields and the absolute position, so
    // every value is really fetched. The sum only keeps the work from being optimised away.
    for (; !rs.IsEOF(); rs.MoveNext()) {
        for (const QString& field : kDisplayFields)
            total += rs.GetFieldValueText(field).size();
        total += rs.GetAbsolutePosition();
    }
    db.Close();
    return int(total);
}

void BM_WalkDao(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(walkDao(books().keyed, store::ConnectText(store::PasswordRole::YearBook)));
}

void BM_WalkDaoUnkeyed(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(walkDao(books().unkeyed, QString()));
}

void BM_WalkPlainSqlite(benchmark::State& state) {
    // The query is built once, before timing, as SELECT __seq followed by the eight quoted field
    // names. The quotes keep names that contain a space, such as Waffe Bemerkung, valid SQL.
    QByteArray sql = "SELECT __seq";
    for (const QString& field : kDisplayFields)
        sql += ", \"" + field.toUtf8() + '"';
    sql += " FROM \"Waffen\" ORDER BY __seq";
    const QByteArray path = QFile::encodeName(books().unkeyed);
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // The whole read runs inside one transaction, which is ended by COMMIT after the statement
        // is finalized.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
        qsizetype total = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // Columns 1 to 8 are the display fields in kDisplayFields order. sqlite3_column_bytes
            // is called after sqlite3_column_text, so the length matches the UTF-8 text. A NULL
            // Ausgangsdatum gives a null pointer and 0 bytes, which adds 0.
            for (int c = 1; c <= kDisplayFields.size(); ++c)
                total += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                           sqlite3_column_bytes(stmt, c))
                             .size();
            // Column 0, __seq, takes the place of the position that walkDao adds.
            total += sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(BM_Count)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteRemovalBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinimalDurableCommit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendNew)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountCurrent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountInPeriod)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexOfCurrent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexInPeriodLast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindDuplicateMissing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkDao)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkDaoUnkeyed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkPlainSqlite)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {
// Measures only opening and closing the keyed book with its connect text.
void BM_OpenClose(benchmark::State& state) {
    for (auto _ : state) {
        CDaoDatabase db;
        db.Open(books().keyed, false, false, store::ConnectText(store::PasswordRole::YearBook));
        db.Close();
    }
}
void BM_OpenCloseUnkeyed(benchmark::State& state) {
    for (auto _ : state) {
        CDaoDatabase db;
        // Uses empty connect text for the copy whose password was removed.
        db.Open(books().unkeyed, false, false, QString());
        db.Close();
    }
}
// Adds the opening of a dynaset over Waffen to the cost measured by BM_OpenClose.
void BM_OpenRecordset(benchmark::State& state) {
    for (auto _ : state) {
        CDaoDatabase db;
        db.Open(books().keyed, false, false, store::ConnectText(store::PasswordRole::YearBook));
        CDaoRecordset rs(&db);
        rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Waffen"));
        db.Close();
    }
}
BENCHMARK(BM_OpenClose)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCloseUnkeyed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenRecordset)->Unit(benchmark::kMicrosecond);
} // namespace
namespace {
void plainScan(benchmark::State& state, const QString& file, const QByteArray& key) {
    const QByteArray path = QFile::encodeName(file);
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (!key.isEmpty()) {
            sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr);
            sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
        }
        sqlite3_stmt* stmt = nullptr;
        // coalesce turns NULL into '', so NULL and empty values are both counted.
        sqlite3_prepare_v2(db, "SELECT count(*) FROM Waffen WHERE coalesce(Ausgangsdatum, '') = ''", -1, &stmt,
                           nullptr);
        int n = 0;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        benchmark::DoNotOptimize(n);
        // Any count other than the 5,000 even entries that fill leaves without a removal date
        // marks the run as failed.
        if (n != 5000)
            state.SkipWithError("wrong count");
    }
}
void BM_SqlScanUnkeyed(benchmark::State& state) {
    plainScan(state, books().unkeyed, {});
}
void BM_SqlScanKeyed(benchmark::State& state) {
    plainScan(state, books().keyed,
              "PRAGMA key = \"" + dao::DaoKeyCache::rawKeyText(store::Password(store::PasswordRole::YearBook)) + "\"");
}
BENCHMARK(BM_SqlScanUnkeyed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqlScanKeyed)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds all books before the first benchmark runs, outside timing.
    books();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
