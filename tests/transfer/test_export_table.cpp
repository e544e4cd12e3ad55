#include "base/FileFaultHook.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"
#include "store/CKundeDaten.h"
#include "store/CWaffenDaten.h"
#include "store/Passwords.h"
#include "tests/support/OwnerOnlyCheck.h"
#include "tests/support/TempFolder.h"
#include "tests/transfer/TempTableRows.h"
#include "transfer/ExportTable.h"
#include "transfer/TextSourceReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <iterator>
#include <optional>
#include <ostream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

// Texts in the failure messages as texts.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<fehlt>");
}

// The rows of a delimited text as a spreadsheet reads it: a value that begins with a double quote runs to the
// quote that closes it and may hold the separator, line breaks and doubled quotes ("" is one quote); a quote
// elsewhere is a plain character; a line ends at CR LF, CR or LF.
QList<QStringList> spreadsheetRows(const QByteArray& bytes, QChar separator) {
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> rows;
    QStringList row;
    QString value;
    bool quoted = false;
    bool valueStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"')
                value += c;
            else if (i + 1 < text.size() && text[i + 1] == u'"')
                value += text[++i];
            else
                quoted = false;
            continue;
        }
        if (c == u'"' && valueStart) {
            quoted = true;
            valueStart = false;
        } else if (c == separator || c == u'\r' || c == u'\n') {
            row << value;
            value.clear();
            valueStart = true;
            if (c != separator) {
                if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
                rows << row;
                row.clear();
            }
        } else {
            value += c;
            valueStart = false;
        }
    }
    if (!row.isEmpty() || !value.isEmpty())
        rows << (row << value);
    return rows;
}

// The rows of a delimited text file as Python's csv module reads it (separator ";", its default dialect
// otherwise); nothing when python3 (which the scripts install) is missing.
std::optional<QList<QStringList>> pythonCsvRows(const QString& path) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(python, {QStringLiteral("-c"),
                           QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                          "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n"),
                           path});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QList<QStringList>{
            {QStringLiteral("<python3 fehlgeschlagen>"), QString::fromUtf8(process.readAllStandardError())}};
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(process.readAllStandardOutput()).array()) {
        QStringList values;
        for (const QJsonValue& value : row.toArray())
            values << value.toString();
        rows << values;
    }
    return rows;
}

// The text import of `file` into `database` with the settings that read the export's files: ";" between
// the values, CR LF at the ends of the lines, the field names in the first line, "Anführungszeichen löschen".
transfer::SourceFields importAsExported(const QString& file, const QString& database) {
    transfer::TextImportOptions options;
    options.columnSeparator = 15;
    options.rowSeparator = 0;
    options.header = true;
    options.quotes = true;
    return transfer::ReadTextSource(file, options, database);
}

class ExportTableTest : public ::testing::Test {
protected:
    TempFolder temp;

    void SetUp() override {
        for (auto role : {store::PasswordRole::YearBook, store::PasswordRole::CustomerBook})
            store::SetPassword(role, store::RandomPassword());
    }

    transfer::ExportSource customers() const {
        return {temp.path() + "Adresse_Kunde.MDB", store::ConnectText(store::PasswordRole::CustomerBook), "Kunde"};
    }

    // Two customers: one without a birthday (Null), one whose street holds a line break.
    void writeCustomers() const {
        const QString path = customers().databasePath;
        CKundeDaten::CreateDatabase(path);
        CKundeDaten first;
        first.m_vorname = "Jörg";
        first.m_name = "Müßig";
        first.m_strasse = "Hauptstraße 1";
        first.m_ort = "Köln";
        ASSERT_EQ(first.Write(path, -1), 1);
        CKundeDaten second;
        second.m_name = "Weber";
        second.m_geburtstag = "01.02.1960";
        second.m_strasse = "Hof 2\r\nHinterhaus";
        ASSERT_EQ(second.Write(path, -1), 1);
        CDaoDatabase database;
        database.Open(path, false, false, store::ConnectText(store::PasswordRole::CustomerBook));
        CDaoRecordset set(&database);
        set.Open(dao::dbOpenDynaset, "Select * from Kunde");
        set.MoveFirst();
        set.Edit();
        set.SetFieldValueNull("Geburtstag");
        set.Update();
        set.Close();
        database.Close();
    }

    // A year book with `entry` as its one entry; the export of its fields 1 to 31, line breaks as blanks.
    transfer::ExportSource yearBook(CWaffenDaten entry) const {
        const QString path = temp.path() + "Korvalisto 2026.MDB";
        CWaffenDaten::CreateYearDatabase(path);
        EXPECT_EQ(entry.Write(path, -1, 1, 1, 1, 1, 1), 1);
        return {path, store::ConnectText(store::PasswordRole::YearBook), "Waffen", 1, 31, true};
    }

    // A table of every value type, one row: 7, 2.5, yes, Null, a text.
    transfer::ExportSource typedTable() const {
        const QString path = temp.path() + "typen.mdb";
        CDaoDatabase database;
        database.Create(path + "",
                        ";LANGID=0x0409;CP=1252;COUNTRY=0;pwd=" + store::Password(store::PasswordRole::YearBook));
        CDaoTableDef def(&database);
        def.Create("Typen");
        def.CreateField("Anzahl", dao::dbLong, 4);
        def.CreateField("Preis", dao::dbDouble, 8);
        def.CreateField("Klein", dao::dbInteger, 2);
        def.CreateField("Aktiv", dao::dbBoolean, 1);
        def.CreateField("Leer", dao::dbDouble, 8);
        def.CreateField("Text", dao::dbText, 50);
        def.Append();
        CDaoRecordset set(&database);
        set.Open(dao::dbOpenDynaset, "Select * from Typen");
        set.AddNew();
        set.SetFieldValue("Anzahl", 7L);
        set.SetFieldValue("Preis", QString("2.5"));
        set.SetFieldValue("Klein", -3L);
        set.SetFieldValue("Aktiv", 1L);
        set.SetFieldValueNull("Leer");
        set.SetFieldValue("Text", QString("a;b"));
        set.Update();
        set.AddNew();
        set.SetFieldValue("Anzahl", 0L);
        set.SetFieldValue("Preis", QString("-1234567.891"));
        set.SetFieldValue("Klein", 0L);
        set.SetFieldValue("Aktiv", 0L);
        set.SetFieldValue("Leer", QString("0"));
        set.SetFieldValue("Text", QString(""));
        set.Update();
        set.Close();
        database.Close();
        return {path, store::ConnectText(store::PasswordRole::YearBook), "Typen"};
    }
};

TEST_F(ExportTableTest, AddressBookIsWrittenByteForByte) {
    writeCustomers();
    const QString out = temp.path() + "kunden.csv";
    QList<std::pair<int, int>> steps;
    const auto outcome = transfer::ExportTable(customers(), out, true, 15, 0, [&](int done, int total) {
        steps.append({done, total});
    });
    ASSERT_TRUE(outcome.ok()) << outcome.engineText.toStdString();
    const QByteArray expected =
        "Vorname;Name;Geburtstag;Strasse;PLZ;Ort;WBK;G\xc3\xbcltigkeit EWB;Beh\xc3\xb6rde;ID;\r\n"
        "J\xc3\xb6rg;M\xc3\xbc\xc3\x9fig; ;Hauptstra\xc3\x9f"
        "e 1;;K\xc3\xb6ln;;;;1; \r\n"
        ";Weber;01.02.1960;\"Hof 2\r\nHinterhaus\";;;;;;2; \r\n";
    EXPECT_EQ(contentOf(out), expected);
    EXPECT_EQ(steps, (QList<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
}

// The addresses in the clear are the dealer's alone, a new file and one written over alike.
TEST_F(ExportTableTest, TheExportIsTheOwnersAloneWhateverTheUmask) {
    const ScopedUmask umask(022);
    writeCustomers();
    const QString fresh = temp.path() + "neu.csv";
    const QString over = temp.write("alt.csv", "vorher");
    ASSERT_EQ(permissionsOf(over), 0644);
    for (const QString& out : {fresh, over}) {
        ASSERT_TRUE(transfer::ExportTable(customers(), out, true, 15, 0, {}).ok());
        EXPECT_EQ(permissionsOf(out), 0600) << out.toStdString();
    }
}

TEST_F(ExportTableTest, ValuesAreWrittenByTheirType) {
    const QString out = temp.path() + "typen.csv";
    ASSERT_TRUE(transfer::ExportTable(typedTable(), out, true, 15, 0).ok());
    EXPECT_EQ(contentOf(out), QByteArray("Anzahl;Preis;Klein;Aktiv;Leer;Text;\r\n"
                                         "7;      2.50;-3;TRUE; ;\"a;b\"; \r\n"
                                         "0;-1234567.89;0;FALSE;      0.00;; \r\n"));
}

TEST_F(ExportTableTest, HeaderFlagAndSeparatorsAreTaken) {
    const QString out = temp.path() + "typen.txt";
    ASSERT_TRUE(transfer::ExportTable(typedTable(), out, false, 1, 29).ok());
    EXPECT_EQ(contentOf(out),
              QByteArray("7\t      2.50\t-3\tTRUE\t \ta;b\t |0\t-1234567.89\t0\tFALSE\t      0.00\t\t |"));
}

TEST_F(ExportTableTest, FieldValueTextByType) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        QVariant value;
        short type;
        QString text;
    };
    const QList<Case> cases = {
        {QVariant(), dao::dbText, " "},
        {QVariant(7), dao::dbLong, "7"},
        {QVariant(2.5), dao::dbSingle, "      2.50"},
        {QVariant(true), dao::dbBoolean, "TRUE"},
        {QVariant(false), dao::dbBoolean, "FALSE"},
        {QVariant(QString("Zeile\r\n")), dao::dbMemo, "Zeile\r\n"},
        {QVariant(QString("15.12.2026")), dao::dbDate, "15.12.26"},
        {QVariant(46371.5), dao::dbDate, "15.12.26 12:00"},
        {QVariant(QString("kein Datum")), dao::dbDate, "Invalid DateTime"},
        {QVariant(12.5), dao::dbCurrency, QLocale().toCurrencyString(12.5)},
        {QVariant(QByteArray("x")), dao::dbLongBinary, "Unk type 11"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transfer::FieldValueText(c.value, c.type), c.text) << c.text.toStdString();
    QLocale::setDefault(QLocale::system());
}

TEST_F(ExportTableTest, RegisterExportsFieldsOneToThirtyOneOnOneLine) {
    CWaffenDaten entry;
    entry.setValue(CWaffenDaten::Eingangsdatum, "15.12.2026");
    entry.setValue(CWaffenDaten::Waffenhersteller, "Büchsenmacher & Söhne");
    entry.setValue(CWaffenDaten::WaffeBemerkung, "Kratzer\r\nam Lauf\tlinks");
    entry.setValue(CWaffenDaten::AustragungBemerkung, "Ende");
    entry.setValue(CWaffenDaten::Temp1, "nicht exportiert");

    const QString out = temp.path() + "buch.csv";
    ASSERT_TRUE(transfer::ExportTable(yearBook(entry), out, true, 15, 0).ok());

    QByteArray header;
    QByteArray line;
    for (int f = CWaffenDaten::Eingangsdatum; f <= CWaffenDaten::AustragungBemerkung; ++f) {
        if (f == CWaffenDaten::Temp2)
            continue;
        header += CWaffenDaten::ColumnName(CWaffenDaten::Field(f)).toUtf8() + ";";
        QString value = entry.value(CWaffenDaten::Field(f));
        value.replace('\r', ' ').replace('\n', ' ').replace('\t', ' ');
        line += value.toUtf8() + ";";
    }
    EXPECT_EQ(header.count(';'), 31);
    EXPECT_TRUE(line.contains("Kratzer  am Lauf links;"));
    EXPECT_TRUE(line.contains("B\xc3\xbc"
                              "chsenmacher & S\xc3\xb6hne;"));
    EXPECT_EQ(contentOf(out), header + "\r\n" + line + " \r\n");
}

// Values that hold the separator, line breaks or quotes come back whole, in their own columns, when a
// spreadsheet reads the file and when the text import reads it; values without them are written unchanged.
TEST_F(ExportTableTest, ValuesWithSeparatorsQuotesAndLineBreaksReadBackWhole) {
    const QString path = customers().databasePath;
    CKundeDaten::CreateDatabase(path);
    // Each customer: Vorname, Name, Strasse, Ort, Behörde; and what the file holds for the line.
    const struct {
        QStringList values;
        QByteArray line;
    } cases[] = {
        {{"Jörg", "Weber", "Hauptstraße 1", "Öhringen", "Landratsamt Öhringen; \"Waffen\""},
         "J\xc3\xb6rg;Weber;;Hauptstra\xc3\x9f"
         "e 1;;\xc3\x96hringen;;;\"Landratsamt \xc3\x96hringen; \"\"Waffen\"\"\";1; \r\n"},
        {{"\"Jo\"", "Kurz", "Hof 2\r\nHinterhaus", "Bad \"Ems\"", "a;b;c"},
         "\"\"\"Jo\"\"\";Kurz;;\"Hof 2\r\nHinterhaus\";;Bad \"Ems\";;;\"a;b;c\";2; \r\n"},
        {{"Ute", "Lang", "nur\nLF", "nur\rCR", "12\" Lauf"}, "Ute;Lang;;\"nur\nLF\";;\"nur\rCR\";;;12\" Lauf;3; \r\n"},
    };
    QByteArray expected = "Vorname;Name;Geburtstag;Strasse;PLZ;Ort;WBK;G\xc3\xbcltigkeit EWB;Beh\xc3\xb6rde;ID;\r\n";
    QList<QStringList> rows = {
        {"Vorname", "Name", "Geburtstag", "Strasse", "PLZ", "Ort", "WBK", "Gültigkeit EWB", "Behörde", "ID", ""}};
    QList<QStringList> importedRows;
    for (const auto& c : cases) {
        CKundeDaten customer;
        customer.m_vorname = c.values[0];
        customer.m_name = c.values[1];
        customer.m_strasse = c.values[2];
        customer.m_ort = c.values[3];
        customer.m_behoerde = c.values[4];
        ASSERT_EQ(customer.Write(path, -1), 1);
        expected += c.line;
        QStringList row = {c.values[0], c.values[1], "", c.values[2], "",
                           c.values[3], "",          "", c.values[4], QString::number(rows.size()),
                           " "};
        rows.append(row);
        for (QString& value : row)
            value = value.isEmpty() ? QStringLiteral("<null>") : value;
        importedRows.append(row);
    }
    const QString out = temp.path() + "kunden.csv";
    ASSERT_TRUE(transfer::ExportTable(customers(), out, true, 15, 0).ok());
    const QByteArray written = contentOf(out);
    EXPECT_EQ(written, expected);
    // A spreadsheet gets every value in its column, the header's eleven columns on every line.
    EXPECT_EQ(spreadsheetRows(written, u';'), rows);

    // The text import, with "Anführungszeichen löschen", reads the same values, a quote inside one included;
    // its last column (the blank after the last separator) it names "Leer". Empty values it stores as Null.
    const QString database = transfer::TempDatabasePath(temp.path());
    const transfer::SourceFields imported = importAsExported(out, database);
    ASSERT_TRUE(imported.message.isEmpty()) << imported.message.toStdString();
    QStringList names = rows.front();
    names.last() = "Leer";
    EXPECT_EQ(imported.fieldNames, names);
    EXPECT_EQ(tempRows(database), importedRows);

    // The register export turns line breaks into blanks; a separator or a leading quote still asks for quotes.
    CWaffenDaten entry;
    entry.setValue(CWaffenDaten::Waffenhersteller, "\"Berkel\" & Söhne");
    entry.setValue(CWaffenDaten::WaffeBemerkung, "Kratzer; \"alt\"\r\nam Lauf");
    entry.setValue(CWaffenDaten::Modellbezeichnung, "P \"30\"");
    ASSERT_TRUE(transfer::ExportTable(yearBook(entry), out, true, 15, 0).ok());
    const QList<QStringList> registerRows = spreadsheetRows(contentOf(out), u';');
    ASSERT_EQ(registerRows.size(), 2);
    ASSERT_EQ(registerRows[1].size(), registerRows[0].size());
    const auto valueOf = [&](CWaffenDaten::Field field) {
        return registerRows[1][registerRows[0].indexOf(CWaffenDaten::ColumnName(field))];
    };
    EXPECT_EQ(valueOf(CWaffenDaten::Waffenhersteller), "\"Berkel\" & Söhne");
    EXPECT_EQ(valueOf(CWaffenDaten::WaffeBemerkung), "Kratzer; \"alt\"  am Lauf");
    EXPECT_EQ(valueOf(CWaffenDaten::Modellbezeichnung), "P \"30\"");
    EXPECT_TRUE(contentOf(out).contains(";P \"30\";"));
}

// What the export writes, the program's own text import reads back with "Anführungszeichen löschen", value for
// value and byte for byte, and so do a spreadsheet's reader and Python's csv module: a quote at any place, the
// separator, a line break and umlauts. Only a value that holds the separator or a line break, or begins with a
// quote, is written in quotes; every other one as it is, its quotes included.
TEST_F(ExportTableTest, TheTextImportReadsBackEveryValueTheExportWrote) {
    const struct {
        QString value;
        QByteArray written; // how the value stands in the file
    } cases[] = {
        {"12\" Lauf", "12\" Lauf"},
        {"Kal. .22\"", "Kal. .22\""},
        {"a\"b\"c", "a\"b\"c"},
        {" \"x\" y", " \"x\" y"},
        {"\"Hauptstr. 1; Hinterhaus\"", "\"\"\"Hauptstr. 1; Hinterhaus\"\"\""},
        {"\"Waffen\" Meier", "\"\"\"Waffen\"\" Meier\""},
        {"\"", "\"\"\"\""},
        {"x\"\"y", "x\"\"y"},
        {";", "\";\""},
        {"Hof 2\r\nHinterhaus", "\"Hof 2\r\nHinterhaus\""},
        {"Zeile\r\n\"zwei\"", "\"Zeile\r\n\"\"zwei\"\"\""},
        {"Jörg Müßig, Öhringen", "J\xc3\xb6rg M\xc3\xbc\xc3\x9fig, \xc3\x96hringen"},
    };
    const QString path = customers().databasePath;
    CKundeDaten::CreateDatabase(path);
    // Each value once as the name, once as the town of one customer, with a plain value beside it.
    for (const auto& c : cases) {
        CKundeDaten customer;
        customer.m_vorname = "Ute";
        customer.m_name = c.value;
        customer.m_ort = c.value;
        ASSERT_EQ(customer.Write(path, -1), 1);
    }
    const QString out = temp.path() + "kunden.csv";
    ASSERT_TRUE(transfer::ExportTable(customers(), out, true, 15, 0).ok());
    const QByteArray written = contentOf(out);
    QByteArray expected = "Vorname;Name;Geburtstag;Strasse;PLZ;Ort;WBK;G\xc3\xbcltigkeit EWB;Beh\xc3\xb6rde;ID;\r\n";
    for (int i = 0; i < int(std::size(cases)); ++i)
        expected +=
            "Ute;" + cases[i].written + ";;;;" + cases[i].written + ";;;;" + QByteArray::number(i + 1) + "; \r\n";
    EXPECT_EQ(written, expected);

    const QString database = transfer::TempDatabasePath(temp.path());
    const transfer::SourceFields imported = importAsExported(out, database);
    ASSERT_TRUE(imported.message.isEmpty()) << imported.message.toStdString();
    const QList<QStringList> importedRows = tempRows(database);
    ASSERT_EQ(importedRows.size(), qsizetype(std::size(cases)));
    const std::optional<QList<QStringList>> python = pythonCsvRows(out);
    ASSERT_TRUE(python) << "python3 not found (scripts/install-deps.sh installs it)";
    const QList<QStringList> spreadsheet = spreadsheetRows(written, u';');
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QByteArray value = cases[i].value.toUtf8();
        EXPECT_EQ(importedRows[i][1].toUtf8(), value) << "text import, Name of " << value.constData();
        EXPECT_EQ(importedRows[i][5].toUtf8(), value) << "text import, Ort of " << value.constData();
        EXPECT_EQ(importedRows[i][0], "Ute") << value.constData();
        for (const auto& [reader, rows] :
             {std::pair{"RFC 4180", spreadsheet}, std::pair{"Python", python.value_or(spreadsheet)}}) {
            ASSERT_EQ(rows.size(), qsizetype(std::size(cases)) + 1) << reader;
            ASSERT_EQ(rows[i + 1].size(), 11) << reader << ": " << value.constData();
            EXPECT_EQ(rows[i + 1][1].toUtf8(), value) << reader;
            EXPECT_EQ(rows[i + 1][5].toUtf8(), value) << reader;
        }
    }
}

TEST_F(ExportTableTest, EmptyTableGivesTheHeaderAndSucceeds) {
    CKundeDaten::CreateDatabase(customers().databasePath);
    const QString out = temp.path() + "leer.csv";
    const auto outcome = transfer::ExportTable(customers(), out, true, 15, 0);
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(contentOf(out), QByteArray("Vorname;Name;Geburtstag;Strasse;PLZ;Ort;WBK;G\xc3\xbcltigkeit EWB;"
                                         "Beh\xc3\xb6rde;\r\n"));
}

TEST_F(ExportTableTest, UnreadableValueIsWrittenEmpty) {
    const QByteArray line = transfer::RecordLine(
        3,
        [](int field) -> QString {
            if (field == 1)
                CDaoException::Throw(dao::ErrIoError, "x");
            return field == 0 ? QString("eins") : QString("drei\r\n");
        },
        true, ";", "\r\n");
    EXPECT_EQ(line, QByteArray("eins;;drei  ; \r\n"));
}

TEST_F(ExportTableTest, FailuresLeaveNoFileAndAnExistingOneUnchanged) {
    writeCustomers();
    struct Case {
        QString out;
        transfer::ExportOutcome::Status status;
    };
    const QString existing = temp.write("alt.csv", "alter Inhalt");
    const QString notAFolder = temp.write("datei", "x");
    // The third write (the second record line) fails as on a full disk.
    int writes = 0;
    fileio::setWriteHook([&](const QString&) { return ++writes < 3; });
    const QList<Case> cases = {
        {existing, transfer::ExportOutcome::WriteFailed},
        {temp.path() + "fehlt/x.csv", transfer::ExportOutcome::FileNotCreated},
        {notAFolder + "/x.csv", transfer::ExportOutcome::FileNotCreated},
        {QString(), transfer::ExportOutcome::FileNotCreated},
    };
    for (const Case& c : cases) {
        writes = 0;
        EXPECT_EQ(transfer::ExportTable(customers(), c.out, true, 15, 0).status, c.status) << c.out.toStdString();
    }
    fileio::setWriteHook({});
    EXPECT_EQ(contentOf(existing), QByteArray("alter Inhalt"));
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Adresse_Kunde.MDB", "alt.csv", "datei"}));
}

// A file system that runs full, for real: the export runs in a child process whose files may not grow
// beyond `limit` bytes (SIGXFSZ ignored, so the write that goes beyond fails with EFBIG instead of ending
// the process). The exit code is the export's status.
TEST_F(ExportTableTest, AFileSystemThatRunsFullIsAFailureAndKeepsTheOldFile) {
    writeCustomers();
    CKundeDaten many;
    many.m_name = "Mustermann";
    many.m_strasse = "Lange Straße mit vielen Buchstaben 123";
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(many.Write(customers().databasePath, -1), 1);
    struct Case {
        rlim_t limit;
        transfer::ExportOutcome::Status status;
    };
    // 1,000 bytes stop the export midway; at 0 bytes not even the first line goes in.
    for (const Case& c :
         {Case{1000, transfer::ExportOutcome::WriteFailed}, Case{0, transfer::ExportOutcome::WriteFailed},
          Case{RLIM_INFINITY, transfer::ExportOutcome::Written}}) {
        const QString out = temp.write("alt.csv", "alter Inhalt");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{c.limit, c.limit};
            setrlimit(RLIMIT_FSIZE, &limit);
            _exit(transfer::ExportTable(customers(), out, true, 15, 0).status);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << c.limit;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.limit;
        if (c.status == transfer::ExportOutcome::Written)
            EXPECT_EQ(contentOf(out).count("Mustermann"), 40);
        else
            EXPECT_EQ(contentOf(out), QByteArray("alter Inhalt")) << c.limit;
        // No temporary file is left beside it.
        EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({"Adresse_Kunde.MDB", "alt.csv"}));
    }
}

TEST_F(ExportTableTest, EngineErrorsAreReportedWithTheirText) {
    writeCustomers();
    transfer::ExportSource wrongKey = customers();
    wrongKey.connect = ";PWD=falsch";
    transfer::ExportSource missing = customers();
    missing.databasePath = temp.path() + "fehlt.MDB";
    transfer::ExportSource noTable = customers();
    noTable.table = "Waffen";
    for (const auto& source : {wrongKey, missing, noTable}) {
        const auto outcome = transfer::ExportTable(source, temp.path() + "x.csv", true, 15, 0);
        EXPECT_EQ(outcome.status, transfer::ExportOutcome::EngineError);
        EXPECT_FALSE(outcome.engineText.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(temp.path() + "x.csv"));
}

} // namespace
