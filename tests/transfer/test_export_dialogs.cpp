/*
 * Drives the export dialogs through QtTest, including CExportAdressenBehoerde,
 * CExportAdressenKunde and CExpotExcel, which all serve as CExportTabelle. A BookFixture per test
 * scripts the save-file answers and message-box replies, and records the messages, requests and
 * help pages the dialogs produce. Tests find controls by object names of the form "id<number>".
 * The global CurrentBookPath/CurrentBookName and the fileio write hook are shared state: tests set
 * them before building a dialog and reset the hook after use so later cases write normally.
 */
#include "base/FileFaultHook.h"
#include "base/Globals.h"
#include "resources/StringTable.h"
#include "store/CWaffenDaten.h"
#include "tests/records/BookFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Waits.h"
#include "tests/transfer/NoFileOverride.h"
#include "transfer/CExportAdressenBehoerde.h"
#include "transfer/CExportAdressenKunde.h"
#include "transfer/CExpotExcel.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {

// A missing file yields the marker "<fehlt>" rather than empty bytes, so a comparison against
// expected content fails visibly.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<fehlt>");
}

// QVERIFY in this void helper returns only from the helper, so a missing button records a failure
// and the calling test continues.
void click(QWidget* dialog, int id) {
    auto* button = dialog->findChild<QPushButton*>(QStringLiteral("id%1").arg(id));
    QVERIFY(button);
    button->click();
}

// Finds the toolbar first and then the command button inside it, returning nullptr if either is
// absent; callers check the result.
QToolButton* exportTool(QWidget* dialog, int toolbarId, int command) {
    auto* toolbar = dialog->findChild<QToolBar*>(QStringLiteral("id%1").arg(toolbarId));
    return toolbar ? toolbar->findChild<QToolButton*>(QStringLiteral("id%1").arg(command)) : nullptr;
}

// The current year book with one entry.
QString registerWithOneEntry() {
    // The dialogs read these globals, so they must be set before a CExpotExcel is constructed or
    // exported.
    CurrentBookName = "Korvalisto 2026";
    CurrentBookPath = DataFolder + CurrentBookName + ".MDB";
    CWaffenDaten::CreateYearDatabase(CurrentBookPath);
    CWaffenDaten entry;
    entry.setValue(CWaffenDaten::Waffenart, "Büchse");
    // The remark holds CR LF so the export can be seen turning each break into a blank ("a  b").
    entry.setValue(CWaffenDaten::WaffeBemerkung, "a\r\nb");
    entry.Write(CurrentBookPath, -1, 1, 1, 1, 1, 1);
    return CurrentBookPath;
}

} // namespace

// Each private slot runs as one QtTest function, in declaration order.
class TestExportDialogs : public QObject {
    Q_OBJECT
private slots:
    // The three dialogs share one base and must differ only in the data listed per case: object
    // name, title, button text, database path, toolbar id and help page.
    void dialogsDifferOnlyByTheirTable() {
        BookFixture fx;
        CExportAdressenBehoerde behoerde;
        CExportAdressenKunde kunde;
        CExpotExcel waffen;
        behoerde.BookName = "Adresse_Behörde";
        kunde.BookName = "Adresse_Kunde";
        CurrentBookPath = DataFolder + "Korvalisto 2026.MDB";
        struct Case {
            CExportTabelle* dialog;
            QString name, title, button, path, help;
            int toolbar;
        };
        const QList<Case> cases = {
            {&behoerde, "id196", "Export Adressen Behörde", "&Daten  Exportieren", BookFixture::behoerdePath(),
             "Export_Behoerde.htm", 37},
            {&kunde, "id195", "Export Adressen Kunden", "&Daten  Exportieren", BookFixture::kundePath(),
             "Export_Kunden.htm", 39},
            {&waffen, "id169", "Datenexport", "&Daten  exportieren", CurrentBookPath, "ExportExcel.htm", 34},
        };
        for (const Case& c : cases) {
            QCOMPARE(c.dialog->objectName(), c.name);
            QCOMPARE(c.dialog->windowTitle(), c.title);
            // The register dialog's button text differs from the address dialogs' only by the
            // lowercase "exportieren".
            QCOMPARE(c.dialog->findChild<QPushButton*>("id1270")->text(), c.button);
            QCOMPARE(c.dialog->databasePath(), c.path);
            // The file-name edit is not enabled, so a path comes from the save dialog (button
            // 1269) or, in these tests, from setText.
            QVERIFY(!c.dialog->findChild<QLineEdit*>("id1273")->isEnabled());
            QToolButton* help = exportTool(c.dialog, c.toolbar, 1038);
            QVERIFY(help && exportTool(c.dialog, c.toolbar, 3333));
            // Clicking help records the page name in fx.helpPages; the last entry is the page for
            // this dialog.
            QTest::mouseClick(help, Qt::LeftButton);
            QCOMPARE(fx.helpPages.last(), c.help);
        }
    }

    void chosenFileIsExportedAndReported() {
        BookFixture fx;
        registerWithOneEntry();
        CExpotExcel dialog;
        dialog.show();
        // The answer has no extension, and the dialog is expected to append ".CSV".
        const QString out = fx.temp.path() + "buch";
        fx.script.answerPath(out);
        click(&dialog, 1269);
        QCOMPARE(fx.script.requests().last().kind, ui::Request::SaveFile);
        QCOMPARE(fx.script.requests().last().filter, QString("CSV (*.csv);;Text (*.txt)"));
        QCOMPARE(dialog.findChild<QLineEdit*>("id1273")->text(), out + ".CSV");
        click(&dialog, 1270);
        // A successful export shows exactly one message, string 171.
        QCOMPARE(fx.script.messages(), QStringList{resources::LoadString(171)});
        const QByteArray written = contentOf(out + ".CSV");
        QVERIFY(written.startsWith("Eingangsdatum;Waffenart;"));
        QVERIFY(written.contains(";B\xc3\xbc"
                                 "chse;"));
        QVERIFY(written.contains(";a  b;"));
        QVERIFY(written.endsWith("; \r\n"));
        // Two CR LF mean a header line plus the one entry; the remark's own CR LF became blanks
        // and is not counted.
        QCOMPARE(written.count("\r\n"), 2);
        // After the export the progress bar stands at 0 again and no override cursor is left set.
        QCOMPARE(dialog.findChild<QProgressBar*>("id1088")->value(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    // An existing file is replaced only after a question: the save dialog asks about the name as typed, the
    // export dialog about the name with the extension it adds.
    void anExistingFileIsReplacedOnlyAfterAQuestion() {
        BookFixture fx;
        registerWithOneEntry();
        const QString out = fx.temp.write("buch.CSV", "alter Inhalt");
        struct Case {
            QString answered;
            int answer;
            QString edit;
        };
        // Full name: the export dialog asks nothing. Bare name: the dialog adds ".CSV", finds the
        // file and asks 5319; IDNO leaves the edit empty, IDYES takes the path.
        const QList<Case> cases = {
            {out, 0, out},
            {out.chopped(4), ui::IDNO, QString()},
            {out.chopped(4), ui::IDYES, out},
        };
        for (const Case& c : cases) {
            CExpotExcel dialog;
            fx.script.clear();
            fx.script.answerPath(c.answered);
            // A reply is queued only for cases that expect the question.
            if (c.answer)
                fx.script.answer(c.answer);
            click(&dialog, 1269);
            QCOMPARE(fx.script.messages(),
                     c.answer ? QStringList{resources::LoadString(5319).arg(out)} : QStringList());
            QCOMPARE(dialog.findChild<QLineEdit*>("id1273")->text(), c.edit);
        }
        // Only choosing a file happens here, never an export, so the old content must survive all
        // three cases.
        QCOMPARE(contentOf(out), QByteArray("alter Inhalt"));
    }

    void failuresShowTheirMessageThen172() {
        BookFixture fx;
        registerWithOneEntry();
        const QString fileNotFound = resources::LoadString(5300);
        const QString notSaved = resources::LoadString(172);
        struct Case {
            QString out;
            QString book;
            QStringList messages;
            QString caption;
        };
        const QString full = fx.temp.path() + "voll.csv";
        const QString readOnly = fx.temp.path() + "nurlesen";
        QDir().mkpath(readOnly);
        // Owner may read and enter but not write; permissions are restored at the end so the temp
        // folder can be removed.
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
        // Cases in order: empty path and missing folder (5300), missing database (the engine's own
        // text, caption "Zemrat"), refused writes (5302 with the path), read-only folder (5316
        // with the folder); each is followed by 172.
        const QList<Case> cases = {
            {QString(), CurrentBookPath, {fileNotFound, notSaved}, QApplication::applicationDisplayName()},
            {fx.temp.path() + "fehlt/x.csv",
             CurrentBookPath,
             {fileNotFound, notSaved},
             QApplication::applicationDisplayName()},
            {fx.temp.path() + "x.csv", DataFolder + "fehlt.MDB", {"", notSaved}, "Zemrat"},
            {full, CurrentBookPath, {resources::LoadString(5302).arg(full), notSaved}, resources::LoadString(1000)},
            {readOnly + "/x.csv",
             CurrentBookPath,
             {resources::LoadString(5316).arg(readOnly), notSaved},
             resources::LoadString(1000)},
        };
        for (const Case& c : cases) {
            CurrentBookPath = c.book;
            CExpotExcel dialog;
            dialog.findChild<QLineEdit*>("id1273")->setText(c.out);
            fx.script.clear();
            // The hook refuses every write, but only for the case that stands for a full disk.
            if (c.out == full)
                fileio::setWriteHook([](const QString&) { return false; });
            {
                NoFileOverride asTheDealer;
                click(&dialog, 1270);
            }
            // Cleared after each case so later cases and tests are not affected by the refusing
            // hook.
            fileio::setWriteHook({});
            QStringList shown = fx.script.messages();
            QCOMPARE(shown.size(), 2);
            if (c.messages[0].isEmpty())
                QVERIFY(!shown[0].isEmpty()); // the engine's own text
            else
                QCOMPARE(shown[0], c.messages[0]);
            QCOMPARE(shown[1], c.messages[1]);
            // The caption of the first message box shown.
            QCOMPARE(fx.script.requests().first().caption, c.caption);
            // A failed export leaves no file at the target; the empty path is exempt.
            QVERIFY(!QFile::exists(c.out) || c.out.isEmpty());
        }
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void addressBooksExportTheirOwnBook() {
        BookFixture fx;
        BookFixture::behoerden({{"Landratsamt", "Waffenrecht", "Am Markt 1", "12345", "Neustadt"}});
        BookFixture::kunden({{"Müller", "Anna", "", "Weg 1", "54321", "Altdorf", "W1", "", "LRA"}});
        const QString out = fx.temp.path() + "adressen.csv";
        auto check = [&](CAdressBuch* book, const char* exportClass, const QByteArray& header) {
            // onModal runs this callback on the export dialog the tool opens; reject() closes it
            // so the modal call returns and done is set.
            auto done = onModal<CExportTabelle>([&](CExportTabelle* dialog) {
                QCOMPARE(dialog->metaObject()->className(), exportClass);
                QCOMPARE(dialog->BookName, book->DatabaseName);
                dialog->findChild<QLineEdit*>("id1273")->setText(out);
                click(dialog, 1270);
                dialog->reject();
            });
            clickTool(book, 4444);
            // Waits for the modal callback to finish, up to the hang guard, before reading the
            // file.
            QTRY_VERIFY_WITH_TIMEOUT(*done, testwait::kHangGuardMs);
            QVERIFY(contentOf(out).startsWith(header));
        };
        auto behoerde = BookFixture::open<CAdr_Behoerde>();
        check(behoerde.get(), "CExportAdressenBehoerde", "Name;Abteilung;Strasse;PLZ;Ort;");
        auto kunde = BookFixture::open<CAdr_Kunde>();
        check(kunde.get(), "CExportAdressenKunde", "Vorname;Name;Geburtstag;");
        // One success message (171) per address book.
        QCOMPARE(fx.script.messages(), QStringList({resources::LoadString(171), resources::LoadString(171)}));
    }

    void snapshot() {
        // The register's export after a run, saved for a look (KORVALISTO_SNAPSHOT_DIR keeps it).
        BookFixture fx;
        // The environment variable, if set, replaces the temp folder that the fixture removes.
        const QString folder = qEnvironmentVariable("KORVALISTO_SNAPSHOT_DIR", fx.temp.path());
        registerWithOneEntry();
        CExpotExcel dialog;
        dialog.show();
        dialog.findChild<QLineEdit*>("id1273")->setText(fx.temp.path() + "buch.csv");
        click(&dialog, 1270);
        QVERIFY(dialog.grab().save(folder + "/datenexport.png"));
        CExportAdressenKunde kunde;
        kunde.show();
        QVERIFY(kunde.grab().save(folder + "/export_kunden.png"));
    }
};

// QTEST_MAIN builds the application object the widgets need and runs the slots.
QTEST_MAIN(TestExportDialogs)
#include "test_export_dialogs.moc"
