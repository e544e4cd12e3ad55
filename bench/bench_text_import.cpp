// The text import of a customer file of 10,000 lines (quoted values, umlauts, CR LF line ends) into the
// temporary database, the same file read back through the import source as the save reads it, and the
// whole import as the dealer runs it: the file read and its customers saved into the customer book.
#include "store/CKundeDaten.h"
#include "store/Passwords.h"
#include "transfer/AddressImport.h"
#include "transfer/ImportSource.h"
#include "transfer/TextSourceReader.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

constexpr int kLines = 10000;

QString writeCustomers(const QTemporaryDir& dir) {
    QByteArray text = "Name;Vorname;Geburtstag;Strasse;PLZ;Ort;WBK;Gültigkeit EWB;Behörde\r\n";
    for (int i = 0; i < kLines; ++i) {
        text += "\"Müller-" + QByteArray::number(i) + "\";\"Hans; Peter\";01.02.19" + QByteArray::number(50 + i % 50) +
                ";Hauptstraße " + QByteArray::number(i % 200) + ";" + QByteArray::number(10000 + i % 89999) +
                ";Köln;WBK-" + QByteArray::number(i) + "/2020;31.12.2030;Landratsamt Düren\r\n";
    }
    const QString path = dir.filePath(QStringLiteral("kunden.csv"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

// A fresh set of options is built on each call. The header and quotes flags match a file that has
// a header line and a quoted value containing the separator.
transfer::TextImportOptions customerOptions() {
    transfer::TextImportOptions options;
    options.columnSeparator = 15; // ";"
    options.rowSeparator = 0;
    options.header = true;
    options.quotes = true;
    return options;
}

void BM_ReadTextSource(benchmark::State& state) {
    QTemporaryDir dir;
    const QString source = writeCustomers(dir);
    const QString temp = transfer::TempDatabasePath(dir.path());
    // Each iteration reads the whole file into the same temporary database again.
    for (auto _ : state) {
        const transfer::SourceFields result = transfer::ReadTextSource(source, customerOptions(), temp);
        if (result.result != 9)
            state.SkipWithError("the text import failed");
    }
    // Items are counted per line, so three iterations report 30,000 items.
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadTextSource)->Unit(benchmark::kMillisecond);

void BM_ReadTempRecords(benchmark::State& state) {
    QTemporaryDir dir;
    const QString source = writeCustomers(dir);
    const QString temp = transfer::TempDatabasePath(dir.path());
    // The temporary database is filled once before timing, so the loop measures only reading it
    // back.
    transfer::ReadTextSource(source, customerOptions(), temp);
    for (auto _ : state) {
        transfer::ImportSource records;
        records.open(transfer::ImportSource::Text, temp, QStringLiteral("Temp"));
        int count = 0;
        // Counts records with a non-empty Name. Every line has one, so any count below 10,000
        // means records went missing.
        while (records.next())
            count += records.value(QStringLiteral("Name")).isEmpty() ? 0 : 1;
        if (count != kLines)
            state.SkipWithError("records missing");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadTempRecords)->Unit(benchmark::kMillisecond);

// Read and save, into a new customer book each round (the book's file is made outside the timing).
void BM_ReadAndImportCustomers(benchmark::State& state) {
    QTemporaryDir dir;
    const QString source = writeCustomers(dir);
    const QString temp = transfer::TempDatabasePath(dir.path() + QLatin1Char('/'));
    // A random customer-book password is set once, before the first book file is created.
    store::SetPassword(store::PasswordRole::CustomerBook, store::RandomPassword());
    // Each of the nine file columns is assigned to the field of the same name.
    const QList<transfer::FieldAssignment> assignments = {{"Name", "Name"},
                                                          {"Vorname", "Vorname"},
                                                          {"Geburtstag", "Geburtstag"},
                                                          {"Strasse", "Strasse"},
                                                          {"PLZ", "PLZ"},
                                                          {"Ort", "Ort"},
                                                          {"WBK", "WBK"},
                                                          {"Gültigkeit EWB", "Gültigkeit EWB"},
                                                          {"Behörde", "Behörde"}};
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // round++ gives each iteration its own file (Adresse_Kunde_0.MDB, then _1, and so on), so
        // no round appends to the rows of an earlier one.
        const QString book = dir.filePath(QStringLiteral("Adresse_Kunde_%1.MDB").arg(round++));
        CKundeDaten::CreateDatabase(book);
        state.ResumeTiming();

        // The timed part reads the file into the temporary database, walks its records into a
        // batch and appends the batch to the new book.
        const transfer::SourceFields fields = transfer::ReadTextSource(source, customerOptions(), temp);
        transfer::ImportSource records;
        records.open(transfer::ImportSource::Text, fields.sourcePath, fields.sourceTable);
        transfer::AddressBatchOf<CKundeDaten> batch;
        int cut = 0;
        transfer::CollectAddresses(records, assignments, batch, cut);
        records.close();
        batch.appendTo(book, {});

        state.PauseTiming();
        // The count runs with timing paused; fewer than 10,000 customers fails the run.
        if (CKundeDaten::Count(book) != kLines)
            state.SkipWithError("customers missing");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadAndImportCustomers)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
