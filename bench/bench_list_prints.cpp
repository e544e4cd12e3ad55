// The list prints on large books: one list page drawn on the recording device with its database reads, a
// stock list of 1,000 pages printed to a PDF file, and the year-end carry-over of a 10,000-entry book with
// 5,000 weapons in stock.
#include "base/Globals.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/gdi/CRecordingDC.h"
#include "printing/CAktulleWaffenlDrucken.h"
#include "printing/ListBooks.h"
#include "printing/ListPage.h"
#include "printing/PagePrinter.h"
#include "printing/PrintTarget.h"
#include "store/CEigentuemerDaten.h"
#include "store/CWaffenDaten.h"
#include "store/Passwords.h"
#include "store/StoreTable.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <vector>

namespace {

// A book of `entries` weapons, every other one (or every one) still in stock.
void fill(const QString& path, int entries, bool allInStock) {
    // The book is set up by CreateYearDatabase and then opened with the year-book connect text.
    // Rows are added one by one through a dynaset over the whole Waffen table.
    CWaffenDaten::CreateYearDatabase(path);
    CDaoDatabase db;
    db.Open(path, false, false, store::ConnectText(store::PasswordRole::YearBook));
    CDaoRecordset rs(&db);
    rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Waffen"));
    for (int i = 0; i < entries; ++i) {
        rs.AddNew();
        // The day cycles through 1..28 with zero padding, so entry 0 gets 01.03.2006 and entry 30
        // gets 03.03.2006 (30 % 28 = 2, plus 1).
        rs.SetFieldValue(QStringLiteral("Eingangsdatum"),
                         QStringLiteral("%1.03.2006").arg(1 + i % 28, 2, 10, QChar(u'0')));
        rs.SetFieldValue(QStringLiteral("Waffenart"), QStringLiteral("Pistole"));
        rs.SetFieldValue(QStringLiteral("Waffenkaliber"), QStringLiteral("9 mm Luger"));
        // Makers repeat every 7 entries, models every 97 and prior owners every 500, while the
        // serial SN100000+i differs for every entry.
        rs.SetFieldValue(QStringLiteral("Waffenhersteller"), QStringLiteral("Hersteller %1").arg(i % 7));
        rs.SetFieldValue(QStringLiteral("Modellbezeichnung"), QStringLiteral("Modell %1").arg(i % 97));
        rs.SetFieldValue(QStringLiteral("Waffennummer"), QStringLiteral("SN%1").arg(100000 + i));
        rs.SetFieldValue(QStringLiteral("Vorbesitzer Name"), QStringLiteral("Mustermann %1").arg(i % 500));
        rs.SetFieldValue(QStringLiteral("Vorbesitzer Vorname"), QStringLiteral("Erika"));
        // When allInStock is false, every odd entry gets a removal date and a buyer. That leaves
        // 10,000 entries with 5,000 lacking Ausgangsdatum, the count the carry-over benchmark
        // checks.
        if (!allInStock && i % 2 == 1) {
            rs.SetFieldValue(QStringLiteral("Ausgangsdatum"), QStringLiteral("01.06.2006"));
            rs.SetFieldValue(QStringLiteral("Austragung Name"), QStringLiteral("Käufer %1").arg(i));
        }
        // Each AddNew is paired with one Update, so each pass of the loop adds exactly one row.
        rs.Update();
    }
    rs.Close();
    db.Close();
}

// Holds the test data for every benchmark in the process: the temporary folder that DataFolder
// points to, with the owner book, the layout book and both year books.
struct Installation {
    QTemporaryDir dir;
    QString big;   // 10,000 entries, 5,000 in stock
    QString stock; // 1,000 entries, all in stock
};

Installation& installation() {
    // Built once, on the first call, by a lambda that initialises the static. The object is
    // allocated with new and never deleted, so the folder and its books last until the process
    // ends.
    static Installation* made = [] {
        auto* i = new Installation;
        // Every password role below None gets a fresh random password before any book is made,
        // since each database here is created or opened with one of these roles.
        for (int role = 0; role < int(store::PasswordRole::None); ++role)
            store::SetPassword(store::PasswordRole(role), store::RandomPassword());
        // DataFolder is a global that ends in a slash, so file names are appended to it directly.
        DataFolder = i->dir.path() + QStringLiteral("/");
        QVector<CDaoFieldInfo> owner;
        for (const QString& column : CEigentuemerDaten::EigentuemerColumns())
            owner << StoreTable::textField(column);
        StoreTable::createDatabase(DataFolder + QStringLiteral("eigentum.mdb"), QStringLiteral("Eigentümer"), owner,
                                   store::PasswordRole::YearBook);
        // Only fields 0, 1 and 6 of the owner record are set; the rest stay as the Eigentuemer
        // type leaves them.
        CEigentuemerDaten::Eigentuemer dealer;
        dealer[0] = QStringLiteral("Hallmann");
        dealer[1] = QStringLiteral("Ute");
        dealer[6] = QStringLiteral("Lindenallee 4");
        CEigentuemerDaten::WriteEigentuemer(DataFolder + QStringLiteral("eigentum.mdb"), dealer, -1);
        QVector<CDaoFieldInfo> layout;
        for (const char* column :
             {"Text", "Pos_X", "Pos_Y", "Breite", "Hoehe", "Font", "FontSize", "FontEigenschaften"})
            layout << StoreTable::textField(QString::fromLatin1(column));
        // The layout book p1.mdb gets a Journal table whose eight columns are all text fields.
        StoreTable::createDatabase(DataFolder + QStringLiteral("p1.mdb"), QStringLiteral("Journal"), layout,
                                   store::PasswordRole::Layout);
        i->big = DataFolder + QStringLiteral("Korvalisto 2006.MDB");
        i->stock = DataFolder + QStringLiteral("Bestand.MDB");
        // Both year books are filled here, once, so no timed loop ever pays for making them.
        fill(i->big, 10000, false);
        fill(i->stock, 1000, true);
        return i;
    }();
    return *made;
}

// One journal page of the large book, drawn on the recording device with every read it makes.
void BM_ListPageOnRecordingDevice(benchmark::State& state) {
    Installation& in = installation();
    // JournalBookPath and JournalBookName are globals set before the loop; the form below also
    // carries the same path and title.
    JournalBookPath = in.big;
    JournalBookName = QStringLiteral("Korvalisto 2006");
    int page = 0;
    for (auto _ : state) {
        // A new recording device is made in each iteration, so recorded texts never pile up across
        // iterations.
        gdi::CRecordingDC dc(600);
        printing::ListPageForm form;
        form.bookPath = in.big;
        // Row, page and running number all derive from page; the running number counts from 1, so
        // page 0 shows number 1.
        form.row = page;
        form.runningNumber = page + 1;
        form.page = page;
        form.entryCount = 10000;
        form.title = JournalBookName;
        printing::ListPage list;
        // 600 / 25.4 is about 23.6, turning 600 units per inch into units per millimetre.
        list.DrawPrintPage(dc, form, 0, 0, 600 / 25.4, 0);
        // Using the number of recorded texts keeps the drawing from being optimised away.
        benchmark::DoNotOptimize(dc.texts().size());
        // Stepping by 997, which shares no factor with 10,000, visits pages spread across the book
        // rather than neighbours. The sequence runs 0, 997, 1994, …, and the eleventh step, 10967,
        // wraps to 967.
        page = (page + 997) % 10000;
    }
}
BENCHMARK(BM_ListPageOnRecordingDevice)->Unit(benchmark::kMillisecond);

// The stock list of 1,000 pages printed to a PDF file, as "Drucken" of the stock print does it.
void BM_StockListOf1000PagesToPdf(benchmark::State& state) {
    Installation& in = installation();
    StockBookPath = in.stock;
    StockBookName = QStringLiteral("Bestand");
    const QString pdf = in.dir.path() + QStringLiteral("/bestand.pdf");
    for (auto _ : state) {
        // The positions of the in-stock rows are read inside the timed loop, so finding the 1,000
        // rows counts toward the print time.
        const QVector<int> rows = CWaffenDaten::PositionsOfCurrent(in.stock);
        CAktulleWaffenlDrucken stock;
        stock.EntryCount = int(rows.size());
        std::unique_ptr<printing::PrintTarget> target = printing::PrintTarget::pdfFile(pdf, 600);
        // PrintPages hands the lambda the device, offset, scale and page index. rows.value(page,
        // -1) yields -1 for an index past the list instead of reading out of range.
        const bool ok =
            printing::PrintPages(*target, stock.EntryCount, [&](gdi::CDC& dc, int x, int y, double scale, int page) {
                stock.DrawPrintPage(dc, x, y, scale, 0, rows.value(page, -1), page);
            });
        // A failed print, or any count other than 1,000 rows, marks the run as an error instead of
        // reporting a time.
        if (!ok || rows.size() != 1000)
            state.SkipWithError("print failed");
    }
}
BENCHMARK(BM_StockListOf1000PagesToPdf)->Unit(benchmark::kSecond)->Iterations(1);

// The carry-over of the 10,000-entry book with 5,000 weapons in stock into a new book.
void BM_CarryOverOf10000Entries(benchmark::State& state) {
    Installation& in = installation();
    const QString source = in.dir.path() + QStringLiteral("/Quelle.MDB");
    const QString target = in.dir.path() + QStringLiteral("/Ziel.MDB");
    for (auto _ : state) {
        // The fresh copy of the large book is made with timing paused, so only CarryOver is
        // measured. Removing the target first means each round starts with no target file.
        state.PauseTiming();
        QFile::remove(source);
        QFile::remove(target);
        QFile::copy(in.big, source);
        state.ResumeTiming();
        const int copied =
            CWaffenDaten::CarryOver(source, target, QStringLiteral("Korvalisto 2007"), QStringLiteral("31.12.2006"));
        // Half of the large book, 5,000 entries, has no removal date; any other count returned
        // fails the run.
        if (copied != 5000)
            state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_CarryOverOf10000Entries)->Unit(benchmark::kSecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the benchmark run without a display; it must be set before
    // QApplication is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds the books before any benchmark starts, so no measured iteration includes making them.
    installation();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
