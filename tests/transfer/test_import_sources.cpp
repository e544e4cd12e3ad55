#include "platform/dao/BiffWorkbook.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/IsolatedRead.h"
#include "platform/dbload/DbLoad.h"
#include "platform/dbload/DbfFile.h"
#include "resources/StringTable.h"
#include "tests/support/TempFolder.h"
#include "tests/transfer/ImportSamples.h"
#include "transfer/DatabaseSourceReader.h"
#include "transfer/ImportSource.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>
#include <vector>

#include <map>
#include <optional>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A chooser that remembers what it was offered and picks `table`.
struct Chooser {
    QString table;
    QStringList offered;
    transfer::TableChooser function() {
        return [this](CDaoDatabase& database) -> std::optional<QString> {
            offered = transfer::ChooserTableNames(database);
            return table.isNull() ? std::nullopt : std::optional<QString>(table);
        };
    }
};

// Every record of a source as "value|value|...", the fields as the source gives them.
QStringList recordsOf(int kind, const QString& path, const QString& table, const QStringList& fields) {
    transfer::ImportSource source;
    EXPECT_TRUE(source.open(kind, path, table)) << source.error().toStdString();
    QStringList records;
    while (source.next()) {
        QStringList values;
        for (const QString& field : fields)
            values << source.value(field);
        records << values.join(QLatin1Char('|'));
    }
    return records;
}

} // namespace

TEST(AccessSource, Jet4TablesFieldsAndUnicodeValues) {
    Chooser chooser{QStringLiteral("Adressen"), {}};
    const transfer::SourceFields result = transfer::ReadAccessSource(sample("Adressen.mdb"), chooser.function());
    EXPECT_EQ(chooser.offered, QStringList{QStringLiteral("Adressen")});
    ASSERT_EQ(result.result, 7) << result.message.toStdString();
    EXPECT_EQ(result.fieldNames, (QStringList{"ID", "FamilienName", "Vorname", "Strasse", "PLZ", "Ort", "Kommentar"}));
    EXPECT_EQ(result.sourcePath, sample("Adressen.mdb"));
    EXPECT_EQ(result.sourceTable, QStringLiteral("Adressen"));
    EXPECT_EQ(recordsOf(transfer::ImportSource::Access, result.sourcePath, result.sourceTable,
                        {"familienname", "Vorname", "Strasse", "PLZ", "Ort"}),
              (QStringList{"Maier|Markus|Teststraße 2|70000|Stuttgart", "Müller|Lisa|Neuerweg 4|80000|München"}));
}

TEST(AccessSource, Jet3CodePageDatesAndNumbers) {
    // Jet 3 keeps texts in the file's code page (Windows-1252): put umlauts into a value of a copy.
    TempFolder folder;
    QByteArray bytes = bytesOf(sample("testV1997.mdb"));
    ASSERT_TRUE(bytes.contains("hijklmnop"));
    bytes.replace("hijklmnop", "h\xe4\xf6\xfc\xdfklmn");
    const QString path = folder.write(QStringLiteral("jet3.mdb"), bytes);

    Chooser chooser{QStringLiteral("Table1"), {}};
    const transfer::SourceFields result = transfer::ReadAccessSource(path, chooser.function());
    EXPECT_EQ(chooser.offered, (QStringList{"Table1", "Table2", "Table3", "Table4"}));
    ASSERT_EQ(result.result, 9) << result.message.toStdString();
    EXPECT_EQ(recordsOf(transfer::ImportSource::Access, path, result.sourceTable, {"A", "B", "E", "F", "G", "H"}),
              (QStringList{"a|b|0|0|12.12.1981|0", "abcdefg|häöüßklmn|333333333|444,555|21.09.1974|3,5"}));
}

TEST(AccessSource, CancelledChooserAndMissingTable) {
    Chooser cancel{QString(), {}};
    transfer::SourceFields result = transfer::ReadAccessSource(sample("Adressen.mdb"), cancel.function());
    EXPECT_EQ(result.result, -1);
    EXPECT_TRUE(result.message.isEmpty());

    Chooser none{QStringLiteral(""), {}};
    result = transfer::ReadAccessSource(sample("Adressen.mdb"), none.function());
    EXPECT_EQ(result.result, -1);
    EXPECT_EQ(result.message, resources::LoadString(5268));

    // A file whose only table is one of the engine's own: named, and no empty chooser shown.
    TempFolder folder;
    QByteArray bytes = bytesOf(sample("Adressen.mdb"));
    bytes.replace(QByteArray("A\0d\0r\0e\0s\0s\0e\0n\0", 16), QByteArray("M\0S\0y\0s\0A\0d\0r\0e\0", 16));
    const QString path = folder.write(QStringLiteral("systables.mdb"), bytes);
    Chooser never{QStringLiteral("MSysAdre"), {}};
    result = transfer::ReadAccessSource(path, never.function());
    EXPECT_EQ(result.result, -1);
    EXPECT_EQ(result.message, resources::LoadString(5267).arg(path)) << result.message.toStdString();
    EXPECT_TRUE(never.offered.isEmpty());
}

// A table definition that cannot be true is damage: more fields than Jet allows (the definition then
// goes on over pages that are no part of it, and its fields are not read at all), or fields without
// names. The file is refused as damaged, not read as a table of nameless fields without records.
TEST(AccessSource, ADamagedTableDefinitionIsRefused) {
    TempFolder folder;
    QByteArray nameless = bytesOf(sample("Adressen.mdb"));
    nameless[49 * 4096 + 45] = char(0xFF); // 255 fields where there are 7
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"endlos.mdb", endlessAccessFile()},
        {"namenlos.mdb", nameless},
    };
    for (const auto& c : cases) {
        const QString path = folder.write(QString::fromLatin1(c.name), c.content);
        Chooser chooser{QStringLiteral("Adressen"), {}};
        const transfer::SourceFields result = transfer::ReadAccessSource(path, chooser.function());
        EXPECT_EQ(result.result, -1) << c.name;
        EXPECT_TRUE(chooser.offered.isEmpty()) << c.name;
        EXPECT_TRUE(result.message.endsWith(resources::LoadString(63274).arg(path)))
            << c.name << ": " << result.message.toStdString();
    }
}

TEST(AccessSource, EngineRefusesChanges) {
    CDaoDatabase database;
    database.Open(sample("Adressen.mdb"));
    CDaoRecordset records(&database);
    records.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Adressen"));
    EXPECT_EQ(records.GetRecordCount(), 2);
    records.AddNew();
    try {
        records.Update();
        FAIL() << "a change of an Access source was accepted";
    } catch (const CDaoException& e) {
        EXPECT_EQ(e.GetErrorCode(), dao::ErrReadOnly);
    }
    records.Close();
    database.Close();
}

TEST(ExcelSource, SheetsAreTablesWithTheFirstRowAsNames) {
    Chooser chooser{QStringLiteral("Sheet Number 2"), {}};
    const transfer::SourceFields result = transfer::ReadExcelSource(sample("SampleSS.xls"), chooser.function());
    EXPECT_EQ(chooser.offered, (QStringList{"First Sheet", "Sheet Number 2", "Sheet3"}));
    ASSERT_EQ(result.result, 4) << result.message.toStdString();
    EXPECT_EQ(result.fieldNames, (QStringList{"Start of 2nd sheet", "F2", "F3", "F4"}));
    EXPECT_EQ(result.sourcePath, sample("SampleSS.xls"));
    // Blank rows are no records; numbers come as the cells show them.
    EXPECT_EQ(recordsOf(transfer::ImportSource::Excel, result.sourcePath, result.sourceTable, result.fieldNames),
              (QStringList{"Sheet 2 row 2|||", "I'm in bold blue, on a yellow background|||", "cb=1|cb=10|cb=2|cb=sum",
                           "1|10|2|13"}));

    Chooser empty{QStringLiteral("Sheet3"), {}};
    const transfer::SourceFields none = transfer::ReadExcelSource(sample("SampleSS.xls"), empty.function());
    EXPECT_EQ(none.result, -1);
    EXPECT_EQ(none.message, resources::LoadString(5204).arg(QStringLiteral("Sheet3")));
}

// A workbook as LibreOffice Calc writes it (which FreeXL reads as one without sheets): four sheets with
// umlauts in their names, dates, formulas with their values, number formats and booleans, and on the last
// sheet so many texts that the shared strings go on in CONTINUE records, split inside a text once in
// 8-bit and once in 16-bit characters.
TEST(ExcelSource, CalcWorkbookWithUmlautsDatesAndFormulas) {
    const QString path = sample("Adressen_Calc.xls");
    Chooser chooser{QStringLiteral("Kunden"), {}};
    const transfer::SourceFields kunden = transfer::ReadExcelSource(path, chooser.function());
    EXPECT_EQ(chooser.offered, (QStringList{"Kunden", "Behörden", "Übersicht", "Liste äöü"}));
    ASSERT_EQ(kunden.result, 11) << kunden.message.toStdString();
    EXPECT_EQ(kunden.fieldNames, (QStringList{"Name", "Vorname", "Geburtstag", "Straße", "PLZ", "Ort", "WBK",
                                              "Gültigkeit EWB", "Behörde", "Alter", "Anschrift"}));
    EXPECT_EQ(
        recordsOf(transfer::ImportSource::Excel, path, kunden.sourceTable, kunden.fieldNames),
        (QStringList{
            "Müller|Jürgen|02.01.1980|Hauptstraße 5|10115|Köln|WBK 1/2|31.12.2030|LRA Köln|46|"
            "Hauptstraße 5, 10115 Köln",
            "Weiß|Grete|15.07.1975|Mühlenweg 12|80331|München|WBK 7|01.06.2029|KVR München|51|"
            "Mühlenweg 12, 80331 München",
            "Øberg|Łukasz|01.12.1990|Allee 5|1067|Dresden|||Stadt Dresden – Waffenbehörde|36|Allee 5, 1067 Dresden",
        }));

    const struct {
        const char* sheet;
        QStringList records;
    } sheets[] = {
        {"Behörden",
         {"Landratsamt Fürth|Öffentliche Sicherheit|Im Pinderpark 2|90513|Zirndorf",
          "Kreisverwaltungsreferat|Waffenrecht|Ruppertstraße 19|80337|München"}},
        // Text, whole number, fraction, percent, currency, boolean, a sum, a division by zero (no value).
        {"Übersicht",
         {"Zeile ä|42|1,5|0,125|1234,56|WAHR|43,5||1|2|3",
          "Zeile ö|-7|0,001|1|-0,5|FALSCH|-6,999||1000000|2,25|123456789"}},
    };
    for (const auto& c : sheets) {
        Chooser pick{QString::fromUtf8(c.sheet), {}};
        const transfer::SourceFields fields = transfer::ReadExcelSource(path, pick.function());
        ASSERT_GT(fields.result, 0) << c.sheet;
        EXPECT_EQ(recordsOf(transfer::ImportSource::Excel, path, fields.sourceTable, fields.fieldNames), c.records)
            << c.sheet;
    }

    Chooser list{QStringLiteral("Liste äöü"), {}};
    const transfer::SourceFields entries = transfer::ReadExcelSource(path, list.function());
    ASSERT_EQ(entries.result, 2);
    QStringList expected;
    for (int i = 1; i <= 400; ++i)
        expected << QStringLiteral("%1|Eintrag %1: Ölmühle Größe %2 %3").arg(i).arg(i * 7).arg(i % 3 == 0 ? "€" : "ß");
    EXPECT_EQ(recordsOf(transfer::ImportSource::Excel, path, entries.sourceTable, entries.fieldNames), expected);
}

// A sound workbook of 65,000 rows of 20 cells (about 30 MB, most cells texts of their own) is read
// whole: the reader's memory grows with the file, and a text shared by many cells is kept once.
TEST(ExcelSource, ALargeWorkbookIsReadWhole) {
    TempFolder folder;
    const QByteArray xls = biffWorkbook(65000, 20);
    const QString path = folder.write(QStringLiteral("gross.xls"), xls);
    Chooser chooser{QStringLiteral("Daten"), {}};
    const transfer::SourceFields result = transfer::ReadExcelSource(path, chooser.function());
    ASSERT_EQ(result.result, 20) << result.message.toStdString();
    EXPECT_EQ(result.fieldNames.first(), QStringLiteral("Feld1"));
    transfer::ImportSource source;
    ASSERT_TRUE(source.open(transfer::ImportSource::Excel, path, QStringLiteral("Daten")))
        << source.error().toStdString();
    int records = 0;
    QString last;
    while (source.next()) {
        ++records;
        last = source.value(QStringLiteral("Feld1")) + QLatin1Char('|') + source.value(QStringLiteral("Feld3")) +
               QLatin1Char('|') + source.value(QStringLiteral("Feld4"));
    }
    EXPECT_EQ(records, 65000);
    EXPECT_EQ(last, QStringLiteral("Z65000S0|Ort 0|16253"));
}

// A text that the workbook shares among cells is held once for all of them, not once a cell.
TEST(ExcelSource, ASharedTextIsHeldOnce) {
    const QVector<dao::WorksheetCells> sheets = dao::ReadBiffWorkbook(biffWorkbook(120, 4), QStringLiteral("x.xls"));
    ASSERT_EQ(sheets.size(), 1);
    const auto& rows = sheets[0].rows;
    ASSERT_EQ(rows.size(), 121u);
    const auto cellOf = [&rows](quint32 row, int column) { return rows.at(row).value(column); };
    ASSERT_EQ(cellOf(1, 2), QByteArray("Ort 1"));
    ASSERT_EQ(cellOf(51, 2), QByteArray("Ort 1"));
    EXPECT_EQ(cellOf(1, 2)->constData(), cellOf(51, 2)->constData());
    EXPECT_EQ(cellOf(120, 0), QByteArray("Z120S0"));
    EXPECT_EQ(cellOf(120, 3), QByteArray("33"));
}

// The workbook reader takes outside bytes: whatever they are, it reads a workbook or refuses it (3274, or
// 3275 for another version), never reading outside the file. Damage is made here: cuts, scrambled bytes,
// and numbers in the container and the records that point outside them.
TEST(ExcelSource, DamagedWorkbooksAreRefusedByTheReader) {
    const QByteArray xls = bytesOf(sample("Adressen_Calc.xls"));
    ASSERT_FALSE(xls.isEmpty());
    const auto put32 = [](QByteArray bytes, qsizetype at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(value >> (8 * i));
        return bytes;
    };
    const qsizetype sst = xls.indexOf(QByteArray("\xFC\x00\x20\x20", 4));
    const qsizetype kunden = xls.indexOf(QByteArray("\x06\x00Kunden", 8));
    const qsizetype labelSst = xls.indexOf(QByteArray("\xFD\x00\x0A\x00", 4));
    ASSERT_GT(sst, 0);
    ASSERT_GT(kunden, 0);
    ASSERT_GT(labelSst, 0);
    const struct {
        const char* name;
        QByteArray content;
    } refused[] = {
        {"no container", QByteArray("\xD0\xCF\x11\xE0", 4) + QByteArray(600, '\0')},
        {"allocation table larger than the file", put32(xls, 44, 0xFFFF)},
        {"directory outside the file", put32(xls, 48, 0x7FFFFFF0)},
        {"first table sector outside the file", put32(xls, 76, 0x00FFFFFF)},
        {"more shared strings than bytes", put32(xls, sst + 8, 0xFFFFFFFF)},
        {"shared string longer than its records", put32(xls, sst + 12, 0x0001FFFF)},
        {"record longer than the stream", put32(xls, sst, 0xFFFF00FC)},
        {"sheet outside the stream", put32(xls, kunden - 6, 0x7FFFFFFF)},
        {"sheet inside a record", put32(xls, kunden - 6, 3)},
        {"shared string that is not there", put32(xls, labelSst + 10, 0x00FFFFFF)},
        {"cut in the records", xls.left(xls.size() - 9000)},
    };
    for (const auto& c : refused) {
        try {
            dao::ReadBiffWorkbook(c.content, QStringLiteral("x.xls"));
            ADD_FAILURE() << c.name << ": read";
        } catch (const CDaoException& e) {
            EXPECT_EQ(e.GetErrorCode(), dao::ErrExternalFormat) << c.name;
        }
    }
    // Cuts at every length and scrambled bytes at many places: read or refused, nothing else.
    QList<QByteArray> damaged;
    for (qsizetype size = 0; size < xls.size(); size += 509)
        damaged << xls.left(size);
    quint32 seed = 27;
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = xls;
        for (int i = 0; i < 1 + round % 6; ++i) {
            seed = seed * 1103515245u + 12345u;
            const qsizetype at = qsizetype(seed >> 8) % bytes.size();
            bytes[at] = char((seed >> 24) ^ (round % 3 == 0 ? 0xFF : 0x01));
        }
        damaged << bytes;
    }
    int read = 0;
    for (const QByteArray& bytes : std::as_const(damaged)) {
        try {
            dao::ReadBiffWorkbook(bytes, QStringLiteral("x.xls"));
            ++read;
        } catch (const CDaoException& e) {
            EXPECT_TRUE(e.GetErrorCode() == dao::ErrExternalFormat || e.GetErrorCode() == dao::ErrWorkbookVersion);
        }
    }
    // Most scrambled bytes hit texts and numbers, which do not hold the file together.
    EXPECT_GT(read, 100);
}

TEST(ExcelSource, OtherExcelVersionsAreNamed) {
    TempFolder folder;
    // An Excel 5.0/95 workbook has the same container as Excel 97, its records in a stream "Book".
    QByteArray biff5 = bytesOf(sample("SampleSS.xls"));
    const QByteArray workbook("W\0o\0r\0k\0b\0o\0o\0k\0\0\0", 18);
    const qsizetype entry = biff5.indexOf(workbook);
    ASSERT_GT(entry, 0);
    biff5.replace(entry, 18, QByteArray("B\0o\0o\0k\0\0\0", 10) + QByteArray(8, '\0'));
    biff5[entry + 64] = 10;
    const struct {
        const char* name;
        QByteArray content;
        const char* expected;
    } cases[] = {
        {"excel5.xls", biff5, "Excel 5.0/95"},
        {"new.xls", QByteArray("PK\x03\x04", 4) + QByteArray(200, 'z'), ".xlsx"},
    };
    for (const auto& c : cases) {
        const QString path = folder.write(QString::fromLatin1(c.name), c.content);
        Chooser chooser{QStringLiteral("First Sheet"), {}};
        const transfer::SourceFields result = transfer::ReadExcelSource(path, chooser.function());
        EXPECT_EQ(result.result, -1) << c.name;
        EXPECT_TRUE(result.message.contains(QLatin1String(c.expected)))
            << c.name << ": " << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(QLatin1String("Excel 97 bis 2003"))) << c.name;
    }
}

TEST(DbaseSource, DbaseThreeFieldsAndRecords) {
    EXPECT_EQ(dbf_test_auf_dbf(sample("people.dbf")), 2);
    QString name;
    int status = 1;
    EXPECT_EQ(dbf_get_feldname(1, sample("people.dbf"), name, &status), 1);
    EXPECT_EQ(name, QStringLiteral("BIRTHDATE"));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dbf_get_feldname(2, sample("people.dbf"), name, &status), 0);
    EXPECT_EQ(status, -1);

    const transfer::SourceFields result = transfer::ReadDbaseSource(sample("people.dbf"));
    ASSERT_EQ(result.result, 2);
    EXPECT_EQ(result.fieldNames, (QStringList{"NAME", "BIRTHDATE"}));
    EXPECT_TRUE(result.sourceTable.isEmpty());
    // The deleted record is left out.
    EXPECT_EQ(recordsOf(transfer::ImportSource::Dbase, result.sourcePath, {}, result.fieldNames),
              (QStringList{"Alice|01.03.1987", "Bob|12.11.1980"}));
}

TEST(DbaseSource, VisualFoxProWithMemoFileInOtherCase) {
    const transfer::SourceFields result = transfer::ReadDbaseSource(sample("contacts.dbf"));
    ASSERT_EQ(result.result, 29) << result.message.toStdString();
    EXPECT_TRUE(result.message.isEmpty()) << result.message.toStdString();
    EXPECT_EQ(result.fieldNames.mid(0, 3), (QStringList{"CONTACT_ID", "FIRST_NAME", "LAST_NAME"}));
    const QStringList records = recordsOf(transfer::ImportSource::Dbase, result.sourcePath, {},
                                          {"FIRST_NAME", "LAST_NAME", "ADDRESS", "CITY", "BIRTHDATE"});
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(records[0].toStdString(), "Nancy|Davolio|507 - 20th Ave. E.\r\nApt. 2A|Seattle|08.04.1963");

    DbfFile file;
    ASSERT_TRUE(file.open(sample("contacts.dbf")));
    int notes = -1;
    for (int i = 0; i < file.fields().size(); ++i) {
        if (file.fields()[i].name == QLatin1String("NOTES"))
            notes = i;
    }
    ASSERT_GE(notes, 0);
    bool anyMemo = false;
    QStringList values;
    for (int r = 0; r < file.recordCount(); ++r) {
        ASSERT_TRUE(file.readRecord(r, values));
        anyMemo = anyMemo || !values[notes].isEmpty();
    }
    EXPECT_TRUE(anyMemo);
}

TEST(DbaseSource, MissingMemoFileIsNamed) {
    TempFolder folder;
    const QString path = folder.write(QStringLiteral("contacts.dbf"), bytesOf(sample("contacts.dbf")));
    const transfer::SourceFields result = transfer::ReadDbaseSource(path);
    EXPECT_EQ(result.result, 29);
    EXPECT_EQ(result.message, resources::LoadString(5212).arg(path));
    EXPECT_EQ(recordsOf(transfer::ImportSource::Dbase, path, {}, {QStringLiteral("LAST_NAME")}).size(), 5);
}

TEST(DbaseSource, CodePagesAndFieldNames) {
    TempFolder folder;
    const struct {
        const char* name;
        char driver;
        QByteArray value;
        const char* cpg;
        QString expected;
    } cases[] = {
        {"dos850.dbf", 0x02, "M\x81ller", nullptr, QStringLiteral("Müller")},
        {"ansi.dbf", 0x57, "M\xfcller", nullptr, QStringLiteral("Müller")},
        {"none.dbf", 0x00, "K\xf6ln", nullptr, QStringLiteral("Köln")},
        {"utf8.dbf", 0x00, "K\xc3\xb6ln", "UTF-8", QStringLiteral("Köln")},
    };
    for (const auto& c : cases) {
        const QString path = folder.write(QString::fromLatin1(c.name), dbaseFile(c.driver, {c.value}));
        if (c.cpg)
            folder.write(QString::fromLatin1(c.name).replace(QLatin1String(".dbf"), QLatin1String(".CPG")), c.cpg);
        const transfer::SourceFields result = transfer::ReadDbaseSource(path);
        ASSERT_EQ(result.result, 1) << c.name << result.message.toStdString();
        // The name ends at its zero byte.
        EXPECT_EQ(result.fieldNames, QStringList{QStringLiteral("NAME")}) << c.name;
        EXPECT_EQ(recordsOf(transfer::ImportSource::Dbase, path, {}, {QStringLiteral("NAME")}), QStringList{c.expected})
            << c.name;
    }
}

TEST(DbaseSource, TruncatedFileKeepsItsWholeRecords) {
    TempFolder folder;
    QByteArray bytes = dbaseFile(0x03, {"Eins", "Zwei", "Drei"});
    bytes.chop(1 + 5); // the end mark and half of the last record
    const QString path = folder.write(QStringLiteral("cut.dbf"), bytes);
    const transfer::SourceFields result = transfer::ReadDbaseSource(path);
    EXPECT_EQ(result.result, 1);
    EXPECT_EQ(result.message, resources::LoadString(5211).arg(path).arg(2).arg(3));
    EXPECT_EQ(recordsOf(transfer::ImportSource::Dbase, path, {}, {QStringLiteral("NAME")}),
              (QStringList{"Eins", "Zwei"}));
}

// A file longer than its header says (bytes put in after the header) would give junk records: refused.
// The end mark and less than a record beyond the records are no damage.
TEST(DbaseSource, AFileLongerThanItsHeaderSaysIsRefused) {
    TempFolder folder;
    const QByteArray good = dbaseFile(0x03, {"Eins", "Zwei", "Drei"});
    const qsizetype header = 32 + 32 + 1;
    const QString longer =
        folder.write(QStringLiteral("lang.dbf"), good.left(header) + QByteArray(512, 'Q') + good.mid(header));
    transfer::SourceFields result = transfer::ReadDbaseSource(longer);
    EXPECT_EQ(result.result, -1);
    EXPECT_EQ(result.message, resources::LoadString(5272).arg(longer).arg(3).arg(512 + 1));
    const QString rest = folder.write(QStringLiteral("rest.dbf"), good + "abc");
    result = transfer::ReadDbaseSource(rest);
    EXPECT_EQ(result.result, 1) << result.message.toStdString();
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(recordsOf(transfer::ImportSource::Dbase, rest, {}, {QStringLiteral("NAME")}),
              (QStringList{"Eins", "Zwei", "Drei"}));
}

// A file of another kind chosen under the dBase filter is named as no dBase file, not read as one with
// junk field names; a dBase file cut off in its header is named as damaged.
TEST(DbaseSource, HeaderIsCheckedBeforeTheFileIsRead) {
    TempFolder folder;
    const QByteArray good = dbaseFile(0x03, {"Eins", "Zwei"});
    QByteArray badVersion = good;
    badVersion[0] = 0x00;
    QByteArray badMonth = good;
    badMonth[2] = 13;
    QByteArray shortRecord = good;
    shortRecord[10] = 5; // the field of 10 characters does not fit
    QByteArray noEnd = good;
    noEnd[64] = 'X'; // no CR after the field descriptions
    QByteArray badType = good;
    badType[32 + 11] = 'Z';
    const struct {
        const char* name;
        QByteArray content;
        int message; // 0: read
    } cases[] = {
        {"good.dbf", good, 0},
        {"access.dbf", bytesOf(sample("Adressen.mdb")), 5262},
        {"jet3.dbf", bytesOf(sample("testV1997.mdb")), 5262},
        {"text.dbf", "Name;Vorname;Ort\r\nMeier;Hans;Bonn\r\n", 5262},
        {"digits.dbf", QByteArray("0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19\r\n").repeated(4), 5262},
        {"sheet.dbf", bytesOf(sample("SampleSS.xls")), 5262},
        {"version.dbf", badVersion, 5262},
        {"month.dbf", badMonth, 5262},
        {"record.dbf", shortRecord, 5262},
        {"noend.dbf", noEnd, 5262},
        {"type.dbf", badType, 5262},
        {"empty.dbf", "", 5262},
        {"head.dbf", good.left(40), 5210},
        {"fields.dbf", good.left(64), 5210},
    };
    for (const auto& c : cases) {
        const QString path = folder.write(QString::fromLatin1(c.name), c.content);
        const transfer::SourceFields result = transfer::ReadDbaseSource(path);
        if (c.message == 0) {
            EXPECT_EQ(result.result, 1) << c.name << ": " << result.message.toStdString();
            EXPECT_EQ(dbf_test_auf_dbf(path), 1) << c.name;
            continue;
        }
        EXPECT_EQ(result.result, -1) << c.name;
        EXPECT_EQ(result.message, resources::LoadString(c.message).arg(path)) << c.name;
        EXPECT_EQ(dbf_test_auf_dbf(path), 0) << c.name;
    }
}

// Damaged files and files that are not what their filter says: a message, never a crash.
TEST(ImportSources, BadFilesGiveAMessage) {
    TempFolder folder;
    const QByteArray mdb = bytesOf(sample("Adressen.mdb"));
    const QByteArray jet3 = bytesOf(sample("testV1997.mdb"));
    const QByteArray xls = bytesOf(sample("SampleSS.xls"));
    const QByteArray dbf = bytesOf(sample("contacts.dbf"));
    QByteArray scrambledXls = xls;
    for (int i = 512; i < scrambledXls.size(); i += 7)
        scrambledXls[i] = char(scrambledXls[i] ^ 0x5A);
    QByteArray scrambledMdb = mdb;
    for (int i = 4096; i < scrambledMdb.size(); i += 5)
        scrambledMdb[i] = char(scrambledMdb[i] ^ 0xA5);
    const struct {
        const char* name;
        int kind;
        QByteArray content;
    } cases[] = {
        {"half.mdb", 2, mdb.left(mdb.size() / 2 + 100)},
        {"pages.mdb", 2, mdb.left(4096 * 3)},
        {"jet3pages.mdb", 2, jet3.left(2048 * 3)},
        {"scrambled.mdb", 2, scrambledMdb},
        {"text.mdb", 2, "Name;Ort\r\nMeier;Bonn\r\n"},
        {"empty.mdb", 2, ""},
        {"half.xls", 4, xls.left(xls.size() / 2)},
        {"head.xls", 4, xls.left(600)},
        {"scrambled.xls", 4, scrambledXls},
        {"access.xls", 4, mdb.left(8192)},
        {"empty.xls", 4, ""},
        {"head.dbf", 3, dbf.left(40)},
        {"text.dbf", 3, "Name;Ort\r\nMeier;Bonn\r\n"},
        {"sheet.dbf", 3, xls},
        {"empty.dbf", 3, ""},
    };
    for (const auto& c : cases) {
        const QString path = folder.write(QString::fromLatin1(c.name), c.content);
        Chooser chooser{QStringLiteral("Adressen"), {}};
        transfer::SourceFields result;
        if (c.kind == 2)
            result = transfer::ReadAccessSource(path, chooser.function());
        else if (c.kind == 4)
            result = transfer::ReadExcelSource(path, chooser.function());
        else
            result = transfer::ReadDbaseSource(path);
        // A damaged file may still give its readable part; then the records must be readable too.
        if (result.result > 0) {
            transfer::ImportSource source;
            if (source.open(c.kind, result.sourcePath, result.sourceTable)) {
                while (source.next()) {
                }
            }
            continue;
        }
        EXPECT_EQ(result.result, -1) << c.name;
        EXPECT_FALSE(result.message.isEmpty()) << c.name;
    }
}

TEST(IsolatedRead, CrashesHangsAndErrorsOfTheParserStayInTheReader) {
    const auto tables = dao::IsolatedRead(QStringLiteral("x.mdb"), QStringLiteral("tables"));
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0].name, QStringLiteral("Kunden"));
    EXPECT_EQ(tables[0].fields[0].m_strName, QStringLiteral("Name"));
    ASSERT_EQ(tables[0].rows.size(), 2);
    EXPECT_EQ(tables[0].rows[0][0], QByteArray("Müller"));
    EXPECT_FALSE(tables[0].rows[1][0]);

    // A reader that waits for nothing ends by the clock's guard; one that loops by its processor time,
    // however long the machine takes to give it that time.
    const struct {
        const char* reader;
        long error;
        dao::ReadLimits limits;
        int seconds; // in the message
    } cases[] = {
        {"crash", dao::ErrExternalFormat, {600, 600, 64 << 20}, 0},
        {"hang", dao::ErrReadTimeLimit, {600, 1, 64 << 20}, 1},
        {"loop", dao::ErrReadTimeLimit, {1, 600, 64 << 20}, 1},
        {"memory", dao::ErrReadMemoryLimit, {600, 600, 64 << 20}, 0},
        {"error", dao::ErrWorkbookVersion, {600, 600, 64 << 20}, 0},
    };
    for (const auto& c : cases) {
        try {
            dao::IsolatedRead(QStringLiteral("x.mdb"), QString::fromLatin1(c.reader), c.limits);
            ADD_FAILURE() << c.reader;
        } catch (const CDaoException& e) {
            EXPECT_EQ(e.GetErrorCode(), c.error) << c.reader;
            EXPECT_FALSE(e.GetDescription().isEmpty()) << c.reader;
            if (c.error == dao::ErrReadTimeLimit) {
                EXPECT_EQ(e.GetDescription(), resources::LoadString(63910).arg("x.mdb").arg(c.seconds)) << c.reader;
            }
            if (c.error == dao::ErrReadMemoryLimit) {
                EXPECT_EQ(e.GetDescription(), resources::LoadString(63911).arg("x.mdb").arg(64)) << c.reader;
            }
        }
    }
}

// The reader is a program started anew, not a copy of the test program with its threads.
TEST(IsolatedRead, TheReaderIsAFreshProcess) {
    const auto tables = dao::IsolatedRead(QStringLiteral("x.mdb"), QStringLiteral("process"));
    ASSERT_EQ(tables.size(), 1);
    ASSERT_EQ(tables[0].rows.size(), 2);
    EXPECT_EQ(tables[0].rows[0][0], QByteArray::number(::getpid()));
    EXPECT_EQ(tables[0].rows[0][1], QFile::encodeName(QFileInfo(dao::ReaderProgram()).canonicalFilePath()));
    EXPECT_NE(tables[0].rows[0][1], QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))));

    // The register program is its own reader.
    const QString before = dao::ReaderProgram();
    dao::SetReaderProgram(QStringLiteral(KORVALISTO_PROGRAM));
    Chooser chooser{QStringLiteral("Adressen"), {}};
    const transfer::SourceFields result = transfer::ReadAccessSource(sample("Adressen.mdb"), chooser.function());
    dao::SetReaderProgram(before);
    EXPECT_EQ(result.result, 7) << result.message.toStdString();
}

TEST(IsolatedRead, TheLimitsGrowWithTheFile) {
    const dao::ReadLimits small = dao::ReadLimitsFor(1000);
    EXPECT_EQ(small.seconds, 7);
    EXPECT_GE(small.wallSeconds, 60);
    EXPECT_GE(small.memoryBytes, qint64(256) << 20);
    const dao::ReadLimits large = dao::ReadLimitsFor(qint64(21) << 20);
    EXPECT_EQ(large.seconds, 5 + 2 * 21);
    EXPECT_GT(large.wallSeconds, large.seconds);
    EXPECT_GE(large.memoryBytes, small.memoryBytes + (qint64(21) << 20) * 8);
}

TEST(IsolatedRead, TheWatcherIsAskedAndCanStopTheRead) {
    int asked = 0;
    {
        const dao::ScopedReadWatcher watcher([&asked] { return ++asked < 3; });
        try {
            dao::IsolatedRead(QStringLiteral("x.mdb"), QStringLiteral("hang"), dao::ReadLimits{600, 600, 128 << 20});
            ADD_FAILURE() << "the read was not stopped";
        } catch (const CDaoException& e) {
            EXPECT_EQ(e.GetErrorCode(), dao::ErrCancelled);
            EXPECT_EQ(e.GetDescription(), resources::LoadString(63059).arg(QStringLiteral("x.mdb")));
        }
    }
    EXPECT_EQ(asked, 3);
    // Gone with its scope: a read that finishes is not asked about.
    EXPECT_EQ(dao::IsolatedRead(QStringLiteral("x.mdb"), QStringLiteral("tables")).size(), 1);
    EXPECT_EQ(asked, 3);
}
