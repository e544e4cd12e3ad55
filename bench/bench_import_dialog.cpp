// The text import of 10,000 customers through the customer import dialog (offscreen), as the dealer
// works it, into a customer book that holds 18,000 addresses already: the source opened (open dialog and
// text options answered at once, the file read into the temporary database and its fields listed), and
// "Speichern" up to the closing message. The fields are assigned between the two, outside the timing.
// Likewise a workbook of 65,000 rows of 20 columns (21 MB) into an empty customer book, read by the
// program's own reader process.
#include "base/Globals.h"
#include "bench/WidgetBenchmarkMain.h"
#include "platform/dao/IsolatedRead.h"
#include "store/CKundeDaten.h"
#include "tests/support/Installation.h"
#include "tests/support/UiScript.h"
#include "tests/transfer/ImportSamples.h"
#include "transfer/CDBImportKunden.h"
#include "transfer/CTabelleSelect.h"
#include "transfer/CText_Import.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 10000;
constexpr int kBookRows = 18000;
constexpr int kWorkbookRows = 65000;
constexpr int kWorkbookColumns = 20;

QByteArray customerText() {
    QByteArray text = "Name;Vorname;Geburtstag;Strasse;PLZ;Ort;WBK;Gültigkeit EWB;Behörde\r\n";
    for (int i = 0; i < kLines; ++i) {
        text += "\"Müller-" + QByteArray::number(i) + "\";\"Hans; Peter\";01.02.19" + QByteArray::number(50 + i % 50) +
                ";Hauptstraße " + QByteArray::number(i % 200) + ";" + QByteArray::number(10000 + i % 89999) +
                ";Köln;WBK-" + QByteArray::number(i) + "/2020;31.12.2030;Landratsamt Düren\r\n";
    }
    return text;
}

struct ImportInstallation : Installation {
    UiScript script;
    QString source;
    QString workbook;
    QString fullBook; // the book of 18,000 addresses, copied before each round

    ImportInstallation() {
        source = temp.write(QStringLiteral("kunden.csv"), customerText());
        workbook = temp.write(QStringLiteral("kunden.xls"), biffWorkbook(kWorkbookRows, kWorkbookColumns));
        fullBook = temp.file(QStringLiteral("Adresse_Kunde_voll.MDB"));
        CKundeDaten::CreateDatabase(fullBook);
        std::vector<CKundeDaten> rows(kBookRows);
        for (int i = 0; i < kBookRows; ++i) {
            rows[size_t(i)].m_name = QStringLiteral("Altkunde %1").arg(i);
            rows[size_t(i)].m_vorname = QStringLiteral("Jürgen");
            rows[size_t(i)].m_ort = QStringLiteral("München");
            rows[size_t(i)].m_plz = QString::number(80000 + i % 999);
        }
        CKundeDaten::AppendAll(fullBook, rows);
    }
};

std::unique_ptr<ImportInstallation> g_installation;

ImportInstallation& installation() {
    if (!g_installation)
        g_installation = std::make_unique<ImportInstallation>();
    return *g_installation;
}

QToolButton* tool(QWidget* dialog, int command) {
    auto* toolbar = dialog->findChild<QToolBar*>(QStringLiteral("id22"));
    return toolbar ? toolbar->findChild<QToolButton*>(QStringLiteral("id%1").arg(command)) : nullptr;
}

// Answers the text options with OK (quotes taken off) as soon as they are shown.
void answerTextOptions() {
    QTimer::singleShot(0, [] {
        auto* options = qobject_cast<CText_Import*>(QApplication::activeModalWidget());
        if (!options)
            return answerTextOptions();
        options->findChild<QCheckBox*>(QStringLiteral("id1026"))->click();
        options->findChild<QPushButton*>(QStringLiteral("id1"))->click();
    });
}

// Picks the workbook's sheet as soon as the chooser is shown (the read window may come first).
void answerSheet() {
    QTimer::singleShot(0, [] {
        auto* select = qobject_cast<CTabelleSelect*>(QApplication::activeModalWidget());
        if (!select)
            return answerSheet();
        auto* sheets = select->findChild<QListWidget*>(QStringLiteral("id1084"));
        sheets->setCurrentRow(0);
        select->findChild<QPushButton*>(QStringLiteral("id100"))->click();
    });
}

// Every field of the book from the source field of the same name.
void assignAll(CDBImportKunden& dialog) {
    auto* targets = dialog.findChild<QTableWidget*>(QStringLiteral("id1186"));
    auto* fields = dialog.findChild<QListWidget*>(QStringLiteral("id1084"));
    for (int row = 0; row < targets->rowCount(); ++row) {
        const QList<QListWidgetItem*> found = fields->findItems(targets->item(row, 0)->text(), Qt::MatchExactly);
        if (!found.isEmpty())
            targets->item(row, 1)->setText(found.first()->text());
    }
}

// One import as the benchmarks time it: how the source is opened (`openSource` answers what it asks),
// how its fields are assigned, and how many records the closing message is to count. The book starts as
// `startBook` (empty when that is empty). Range 1: the source opened and saved; 0: "Speichern" alone.
struct ImportRound {
    QString startBook;
    std::function<void(ImportInstallation&)> openSource;
    std::function<void(CDBImportKunden&)> assign;
    int records = 0;
};

void runImports(benchmark::State& state, const ImportRound& round) {
    ImportInstallation& inst = installation();
    const QString book = DataFolder + QStringLiteral("Adresse_Kunde.MDB");
    const bool openToo = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(book);
        if (!round.startBook.isEmpty())
            QFile::copy(round.startBook, book);
        CDBImportKunden dialog;
        dialog.TargetPath = book;
        dialog.show();
        QCoreApplication::processEvents();
        inst.script.clear();
        if (openToo)
            state.ResumeTiming();
        round.openSource(inst);
        tool(&dialog, 1001)->click();
        if (openToo)
            state.PauseTiming();
        round.assign(dialog);
        state.ResumeTiming();

        tool(&dialog, 1000)->click();

        state.PauseTiming();
        const QStringList messages = inst.script.messages();
        if (messages.size() != 1 || !messages.first().contains(QString::number(round.records)))
            state.SkipWithError(messages.join(QLatin1Char(' ')).toStdString().c_str());
        dialog.close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * round.records);
}

void BM_ImportDialogTextIntoFullBook(benchmark::State& state) {
    runImports(state, {installation().fullBook,
                       [](ImportInstallation& inst) {
                           inst.script.answerPath(inst.source, 1);
                           answerTextOptions();
                       },
                       assignAll, kLines});
}
BENCHMARK(BM_ImportDialogTextIntoFullBook)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// The workbook's columns Feld1, Feld2, ... to the book's fields in their order.
void assignInOrder(CDBImportKunden& dialog) {
    auto* targets = dialog.findChild<QTableWidget*>(QStringLiteral("id1186"));
    for (int row = 0; row < targets->rowCount(); ++row)
        targets->item(row, 1)->setText(QStringLiteral("Feld%1").arg(row + 1));
}

void BM_ImportDialogWorkbook(benchmark::State& state) {
    runImports(state, {QString(),
                       [](ImportInstallation& inst) {
                           inst.script.answerPath(inst.workbook, 4);
                           answerSheet();
                       },
                       assignInOrder, kWorkbookRows});
}
BENCHMARK(BM_ImportDialogWorkbook)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    // The outside files are read by the program's reader, as at the dealer's.
    dao::SetReaderProgram(QStringLiteral(KORVALISTO_PROGRAM));
    return RunWidgetBenchmarks(argc, argv, [] { g_installation.reset(); });
}
