// The main list on a year book of 10,000 entries (offscreen): the reload that reads the book in one walk and
// applies the stored sort, and header clicks that sort the listed rows by a text and by a date column.
#include "base/Globals.h"
#include "bench/WidgetBenchmarkMain.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"
#include "records/WaffenListModel.h"
#include "shell/CKorvalistoView.h"
#include "store/CWaffenDaten.h"
#include "store/Passwords.h"
#include "tests/support/Installation.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

// The row count of the test book; BM_ReloadList checks that the list shows exactly this many rows.
constexpr int kEntries = 10000;

// The day cycles every 28 steps and the month every 336 (28 × 12). So i = 30 gives 03.02, and i =
// 336 gives 01.01 again.
QString date(int i, int year) {
    return QStringLiteral("%1.%2.%3")
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
        .arg(1 + (i / 28) % 12, 2, 10, QLatin1Char('0'))
        .arg(year);
}

void fill(const QString& path) {
    static const char* kinds[] = {"Pistole", "Revolver", "Repetierbüchse", "Flinte", "Bockbüchsflinte"};
    static const char* calibres[] = {"9 mm Luger", ".22 lfB", "8x57 IS", "12/70", ".308 Win."};
    static const char* makers[] = {"Walther", "Sauer", "Merkel", "Beretta", "Heckler & Koch", "Anschütz"};
    CWaffenDaten::CreateYearDatabase(path);
    CDaoDatabase db;
    db.Open(path, false, false, store::ConnectText(store::PasswordRole::YearBook));
    CDaoRecordset rs(&db);
    rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Waffen"));
    for (int i = 0; i < kEntries; ++i) {
        rs.AddNew();
        // i * 7919 % kEntries scatters the entry dates, so rows are not already in date order.
        // Because 7919 shares no factor with 10,000, each index from 0 to 9,999 is hit exactly
        // once.
        rs.SetFieldValue(QStringLiteral("Eingangsdatum"), date(i * 7919 % kEntries, 2006));
        // Kinds cycle with every entry and calibres every five entries. (i * 31) % 6 equals i % 6,
        // since 31 leaves 1 mod 6, so sorts by these columns meet many equal keys.
        rs.SetFieldValue(QStringLiteral("Waffenart"), QString::fromUtf8(kinds[i % 5]));
        rs.SetFieldValue(QStringLiteral("Waffenkaliber"), QString::fromUtf8(calibres[(i / 5) % 5]));
        rs.SetFieldValue(QStringLiteral("Waffenhersteller"), QString::fromUtf8(makers[(i * 31) % 6]));
        rs.SetFieldValue(QStringLiteral("Modellbezeichnung"), QStringLiteral("Modell %1").arg(i * 37 % 997));
        rs.SetFieldValue(QStringLiteral("Waffennummer"), QStringLiteral("SN%1").arg(100000 + i * 7 % kEntries));
        // Every third entry, starting with entry 0, gets a 2007 removal date; the others keep the
        // field empty.
        if (i % 3 == 0)
            rs.SetFieldValue(QStringLiteral("Ausgangsdatum"), date(i, 2007));
        rs.SetFieldValue(QStringLiteral("Waffe Bemerkung"), QStringLiteral("Bemerkung %1").arg(i % 13));
        rs.Update();
    }
    rs.Close();
    db.Close();
}

// Builds on the shared test Installation, then adds the current year book inside DataFolder and a
// 1200 × 800 view over it.
struct ListInstallation : Installation {
    std::unique_ptr<CKorvalistoView> view;

    ListInstallation() {
        // The global book name and path are set, and the book filled, before the view is
        // constructed.
        CurrentBookName = QStringLiteral("Korvalisto 2006");
        CurrentBookPath = DataFolder + CurrentBookName + QStringLiteral(".MDB");
        fill(CurrentBookPath);
        view = std::make_unique<CKorvalistoView>(nullptr);
        view->resize(1200, 800);
        // Called once during setup, outside any timed loop.
        view->OnUpdate();
        view->OnTabelleAnzeigen();
    }
};

// Made on first use, gone before the application object.
std::unique_ptr<ListInstallation> g_installation;

// Built on the first call, which each benchmark makes before its timed loop, so construction is
// never timed.
ListInstallation& installation() {
    if (!g_installation)
        g_installation = std::make_unique<ListInstallation>();
    return *g_installation;
}

void BM_ReloadList(benchmark::State& state) {
    CKorvalistoView& view = *installation().view;
    for (auto _ : state) {
        // Each iteration reloads the whole book; rowCount goes to DoNotOptimize so the result is
        // used.
        view.RefreshList();
        benchmark::DoNotOptimize(view.model()->rowCount());
    }
    // Checked once after the loop, so the check adds nothing to the timing; a list short of 10,000
    // rows fails the run.
    if (view.model()->rowCount() != kEntries)
        state.SkipWithError("not every entry listed");
}
BENCHMARK(BM_ReloadList)->Unit(benchmark::kMillisecond);

void BM_ReloadAndSortByMaker(benchmark::State& state) {
    CKorvalistoView& view = *installation().view;
    for (auto _ : state) {
        view.RefreshList();
        view.OnColumnClick(4);
        // processEvents lets events queued by the click run inside the timed part as well.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ReloadAndSortByMaker)->Unit(benchmark::kMillisecond);

void BM_SortColumn(benchmark::State& state) {
    CKorvalistoView& view = *installation().view;
    // One reload happens before timing, so only repeated clicks on the same column are measured.
    view.RefreshList();
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state)
        view.OnColumnClick(column);
}
// Runs once for each of columns 4, 6, 7 and 1.
BENCHMARK(BM_SortColumn)->Arg(4)->Arg(6)->Arg(7)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The reset is passed to RunWidgetBenchmarks as its cleanup step.
    return RunWidgetBenchmarks(argc, argv, [] { g_installation.reset(); });
}
