// The text import of 10,000 customers through the customer import dialog (offscreen), as the dealer
// works it, into a customer book that holds 18,000 addresses already: the source opened (open dialog and
// text options answered at once, the file read into the temporary database and its fields listed), and
// "Speichern" up to the closing message. The fields are assigned between the two, outside the timing.
#include "base/Globals.h"
#include "bench/WidgetBenchmarkMain.h"
#include "store/CKundeDaten.h"
#include "tests/support/Installation.h"
#include "tests/support/UiScript.h"
#include "transfer/CDBImportKunden.h"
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

#include <memory>

namespace {

constexpr int kLines = 10000;
constexpr int kBookRows = 18000;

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
    QString fullBook; // the book of 18,000 addresses, copied before each round

    ImportInstallation() {
        source = temp.write(QStringLiteral("kunden.csv"), customerText());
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

void BM_ImportDialogTextIntoFullBook(benchmark::State& state) {
    ImportInstallation& inst = installation();
    const QString book = DataFolder + QStringLiteral("Adresse_Kunde.MDB");
    const bool openToo = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(book);
        QFile::copy(inst.fullBook, book);
        CDBImportKunden dialog;
        dialog.TargetPath = book;
        dialog.show();
        QCoreApplication::processEvents();
        inst.script.clear();
        if (openToo)
            state.ResumeTiming();
        inst.script.answerPath(inst.source, 1);
        answerTextOptions();
        tool(&dialog, 1001)->click();
        if (openToo)
            state.PauseTiming();
        assignAll(dialog);
        state.ResumeTiming();

        tool(&dialog, 1000)->click();

        state.PauseTiming();
        const QStringList messages = inst.script.messages();
        if (messages.size() != 1 || !messages.first().contains(QString::number(kLines)))
            state.SkipWithError(messages.join(QLatin1Char(' ')).toStdString().c_str());
        dialog.close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
// 1: the source opened and saved; 0: "Speichern" alone.
BENCHMARK(BM_ImportDialogTextIntoFullBook)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv, [] { g_installation.reset(); });
}
