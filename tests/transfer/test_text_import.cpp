/*
 * GoogleTest cases for the text import: the separator list helpers, ReadTextSource, the UTF-8
 * check, the DAO helper routines, the chooser's table list and the private temporary folder. Each
 * reader test follows the same steps. It writes the input into a fresh TempFolder, derives the
 * database path with TempDatabasePath and calls ReadTextSource. It then checks the returned
 * SourceFields and reads table Temp back with tempRows. A result of -1 comes with a message, and
 * the failure cases also check that no temporary database is left. The last test points TMPDIR at
 * a test folder for the whole process and restores it at its end.
 */
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"
#include "platform/dbload/OutsideText.h"
#include "resources/StringTable.h"
#include "tests/support/TempFolder.h"
#include "tests/transfer/TempTableRows.h"
#include "transfer/DaoRoutines.h"
#include "transfer/DatabaseSourceReader.h"
#include "transfer/ImportSource.h"
#include "transfer/ImportTempFolder.h"
#include "transfer/SeparatorList.h"
#include "transfer/TextSourceReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using transfer::TextImportOptions;

namespace {

// Index of ';' in the separator list, as SeparatorByte(15) below confirms; the tests pass indices,
// never characters.
constexpr int kSemicolon = 15;
// Index the guess test expects where "," wins over ";" on equal counts.
constexpr int kComma = 2;

// The text as Windows writes "Unicode" text: UTF-16 with its byte-order mark.
QByteArray utf16(const QString& text, bool littleEndian = true) {
    // The two byte-order-mark bytes come first; then each 16-bit code unit is split into its two
    // bytes, low byte first for little endian. 'A' (0x0041) becomes 41 00, or 00 41 for big
    // endian.
    QByteArray bytes = littleEndian ? QByteArray("\xff\xfe") : QByteArray("\xfe\xff");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

// Row separator 0 is Return, since SeparatorByte(0) is '\r' below; 254 is also what
// ParseMaxFieldLength falls back to.
TextImportOptions options(int column, bool header, bool quotes = false, int maxLength = 254) {
    TextImportOptions result;
    result.columnSeparator = column;
    result.rowSeparator = 0;
    result.header = header;
    result.quotes = quotes;
    result.maxFieldLength = maxLength;
    return result;
}

QByteArray bytesOfSample(const char* name) {
    // A sample that cannot be opened gives empty bytes, which the reader then treats like an empty
    // file.
    QFile file(QStringLiteral(IMPORT_TEST_DATA) + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SeparatorList, BytesAndTextsByIndex) {
    // Separators are looked up by their list index; the bytes and display texts checked here fix
    // the order the other tests rely on.
    EXPECT_EQ(transfer::SeparatorByte(0), '\r');
    EXPECT_EQ(transfer::SeparatorByte(1), '\t');
    EXPECT_EQ(transfer::SeparatorByte(24), ' ');
    EXPECT_EQ(transfer::SeparatorByte(15), ';');
    EXPECT_EQ(transfer::SeparatorByte(31), '#');
    // Indices 32 and -1 lie outside the list and give a zero byte, which the reader reports with
    // its own message (the 40 case below).
    EXPECT_FALSE(transfer::SeparatorByte(32));
    EXPECT_FALSE(transfer::SeparatorByte(-1));
    EXPECT_EQ(transfer::SeparatorText(0), QStringLiteral("Return  ¶"));
    EXPECT_EQ(transfer::SeparatorText(1), QStringLiteral("Tab     »"));
    EXPECT_EQ(transfer::SeparatorText(24), QStringLiteral("Leerzeichen ' '"));
}

TEST(SeparatorList, GuessesTheCommonestCountedCharacter) {
    // Each case is a file head and the list index GuessColumnSeparator should return for it.
    const struct {
        const char* head;
        int expected;
    } cases[] = {
        {"a;b;c\r\n1;2;3\r\n4;5;6\r\n", kSemicolon},
        {"a;b\r\n1;2\r\n", 0},              // as many CR LF pairs as semicolons: the lower index
        {"Name\r\nMeier\r\nSchulz\r\n", 0}, // one column: the line breaks win
        {"a,b;c,d;e", kComma},              // equal counts: "," before ";"
        {"a b c d.e.f!g-h-i", 1},           // blank, point, "!" and "-" never count: the Tab preset
        {"", 1},
        {"x\ty\tz\r\n", 1},
        {"a|b|c", 29},
    };
    // The head is streamed into the failure output, so a failing case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(transfer::GuessColumnSeparator(QByteArray(c.head)), c.expected) << c.head;
    // Without the row separator (Return, 0) among the candidates.
    EXPECT_EQ(transfer::GuessColumnSeparator("a;b\r\n1;2\r\n", 0), kSemicolon);
    // With Return excluded, a one-column file has no counted character at all and falls back to
    // index 1, the Tab preset.
    EXPECT_EQ(transfer::GuessColumnSeparator("Name\r\nMeier\r\nSchulz\r\n", 0), 1);
}

TEST(SeparatorList, MaximumFieldLength) {
    // Input text and the length it must parse to. Zero, empty, non-numeric and negative input give
    // 254. Values above 1024 are clamped to 1024, and leading digits are read up to the first
    // non-digit ("12abc" gives 12).
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"0", 254},   {"", 254},     {"abc", 254}, {"5000", 1024}, {"1024", 1024},
                 {"100", 100}, {"12abc", 12}, {"-5", 254},  {"1", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(transfer::ParseMaxFieldLength(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(SeparatorList, PreviewMarksTabsAndLineEnds) {
    // A tab becomes » and a CR LF gets ¶ before it. A byte that is not valid UTF-8 (\xfc) is read
    // as Windows-1252, which is why the second call still yields "Müller".
    EXPECT_EQ(transfer::PreviewText("a\tb\r\nM\xc3\xbcller"), QStringLiteral("a»b¶\r\nMüller"));
    EXPECT_EQ(transfer::PreviewText("M\xfcller\r\n"), QStringLiteral("Müller¶\r\n"));
    // A head cut inside a UTF-8 sequence is still read as UTF-8.
    EXPECT_EQ(transfer::PreviewText("\xc3\xa4\xc3"), QStringLiteral("ä"));
    // A long head is cut to PreviewMaxCharacters characters, here from 2000 'x' bytes.
    EXPECT_EQ(transfer::PreviewText(QByteArray(2000, 'x')).size(), transfer::PreviewMaxCharacters);
    // With a byte-order mark the bytes are decoded as UTF-16 before tabs and line ends are marked.
    EXPECT_EQ(transfer::PreviewText(utf16(QStringLiteral("Name\tOrt\r\nMüller"))),
              QStringLiteral("Name»Ort¶\r\nMüller"));
    // The guess counts characters after decoding, so the zero high bytes of UTF-16 do not hide the
    // semicolons.
    EXPECT_EQ(transfer::GuessColumnSeparator(utf16(QStringLiteral("a;b;c\r\n1;2;3\r\n"))), kSemicolon);
    // Three CR LF pairs against three semicolons is a tie, and the tie goes to the lower index, 0.
    EXPECT_EQ(transfer::GuessColumnSeparator(utf16(QStringLiteral("a;b\r\n1;2\r\n3;4\r\n"), false)), 0);
}

// The reader's rules, each a file, its options and what table Temp holds afterwards.
TEST(TextSourceReader, ReadsFilesIntoTheTemporaryDatabase) {
    // One case per reader rule. It holds the file bytes, the options, the column names expected
    // back and the rows of Temp, with "<null>" standing for a null value as tempRows renders it.
    const struct {
        const char* name;
        QByteArray content;
        TextImportOptions options;
        QStringList fields;
        QList<QStringList> rows;
    } cases[] = {
        {"no header",
         "x;y;z\r\n1;2;3\r\n",
         options(kSemicolon, false),
         {"A", "B", "C"},
         {{"x", "y", "z"}, {"1", "2", "3"}}},
        {"header", "x;y;z\r\n1;2;3\r\n", options(kSemicolon, true), {"x", "y", "z"}, {{"1", "2", "3"}}},
        {"empty value stays empty",
         "a;b;c\r\n1;;3\r\n",
         options(kSemicolon, true),
         {"a", "b", "c"},
         {{"1", "<null>", "3"}}},
        {"short and long lines",
         "a;b;c\r\n1\r\n1;2;3;4;5\r\n",
         options(kSemicolon, true),
         {"a", "b", "c"},
         {{"1", "<null>", "<null>"}, {"1", "2", "3"}}},
        {"last line without line break",
         "a;b\r\n1;2\r\n3;4",
         options(kSemicolon, true),
         {"a", "b"},
         {{"1", "2"}, {"3", "4"}}},
        {"bare CR line ends", "a;b\r1;2\r3;4\r", options(kSemicolon, true), {"a", "b"}, {{"1", "2"}, {"3", "4"}}},
        {"bare LF line ends", "a;b\n1;2\n3;4\n", options(kSemicolon, true), {"a", "b"}, {{"1", "2"}, {"3", "4"}}},
        {"blank lines and lines of separators",
         "a;b\r\n\r\n1;2\r\n;\r\n\r\n",
         options(kSemicolon, true),
         {"a", "b"},
         {{"1", "2"}}},
        {"quotes group",
         "Name,Ort\r\n\"M\xc3\xbcller, Hans\",\"Bad \"\"Ems\"\"\"\r\n",
         options(kComma, true, true),
         {"Name", "Ort"},
         {{"Müller, Hans", "Bad \"Ems\""}}},
        {"line break inside quotes",
         "a;b\r\n\"x\r\ny\";2\r\n",
         options(kSemicolon, true, true),
         {"a", "b"},
         {{"x\r\ny", "2"}}},
        {"a quote inside a value that does not begin with one stays",
         "a;b;c;d\r\n12\" Lauf;Kal. .22\";a\"b\"c; \"x;y\"\r\n",
         options(kSemicolon, true, true),
         {"a", "b", "c", "d"},
         {{"12\" Lauf", "Kal. .22\"", "a\"b\"c", " \"x"}}},
        {"text after the closing quote, a quote in it plain",
         "a;b\r\n\"ab\"c\"d;\"\"\r\n",
         options(kSemicolon, true, true),
         {"a", "b"},
         {{"abc\"d", "<null>"}}},
        {"quotes kept without the flag", "a;b\r\n\"x\";2\r\n", options(kSemicolon, true), {"a", "b"}, {{"\"x\"", "2"}}},
        {"Windows-1252",
         "Name;Ort\r\nM\xfcller;K\xf6ln\r\n",
         options(kSemicolon, true),
         {"Name", "Ort"},
         {{"Müller", "Köln"}}},
        {"UTF-8 with byte-order mark",
         "\xef\xbb\xbfName;Stra\xc3\x9f"
         "e\r\nM\xc3\xbcller;Hauptstra\xc3\x9f"
         "e 1\r\n",
         options(kSemicolon, true),
         {"Name", "Straße"},
         {{"Müller", "Hauptstraße 1"}}},
        {"UTF-16 little endian (Excel's Unicode text)",
         utf16(QStringLiteral("Name\tOrt\r\nMüller\tKöln\r\n")),
         options(1, true),
         {"Name", "Ort"},
         {{"Müller", "Köln"}}},
        {"UTF-16 big endian",
         utf16(QStringLiteral("Name;Straße\r\nJürgen;Weg 1\r\n"), false),
         options(kSemicolon, true),
         {"Name", "Straße"},
         {{"Jürgen", "Weg 1"}}},
        {"a stray control character is text",
         "Name;Ort\r\nMeier\x0b;Bonn\r\nSchulz;K\xc3\xb6ln und Umgebung\r\n",
         options(kSemicolon, true),
         {"Name", "Ort"},
         {{"Meier\x0b", "Bonn"}, {"Schulz", "Köln und Umgebung"}}},
        {"values cut to the maximum length",
         "a;b\r\nabcdefgh;xy\r\n",
         options(kSemicolon, true, false, 3),
         {"a", "b"},
         {{"abc", "xy"}}},
        {"one empty header name",
         "a;;c\r\n1;2;3\r\n",
         options(kSemicolon, true),
         {"a", "Leer", "c"},
         {{"1", "2", "3"}}},
        {"header names trimmed",
         "Name; Vorname\r\nM;V\r\n",
         options(kSemicolon, true),
         {"Name", "Vorname"},
         {{"M", "V"}}},
        {"no row separator at all", "a;b;c", options(kSemicolon, false), {"A", "B", "C"}, {{"a", "b", "c"}}},
    };
    // A new TempFolder per case keeps each case's Temp table and database apart from the others.
    for (const auto& c : cases) {
        TempFolder folder;
        const QString source = folder.write(QStringLiteral("in.csv"), c.content);
        const QString temp = transfer::TempDatabasePath(folder.path());
        // The reader gets the source path and a database path, and it creates that database
        // itself.
        const transfer::SourceFields result = transfer::ReadTextSource(source, c.options, temp);
        // result holds the column count on success, so a wrong count stops the case before rows
        // are compared, and the reader's message is printed.
        ASSERT_EQ(result.result, c.fields.size()) << c.name << ": " << result.message.toStdString();
        EXPECT_EQ(result.fieldNames, c.fields) << c.name;
        // On success the source for the later steps is the temporary database and its table Temp,
        // not the text file.
        EXPECT_EQ(result.sourcePath, temp) << c.name;
        EXPECT_EQ(result.sourceTable, QStringLiteral("Temp")) << c.name;
        // A successful read of these inputs carries no warning; the UTF-8 test shows the one
        // success case with a message.
        EXPECT_TRUE(result.message.isEmpty()) << c.name;
        EXPECT_EQ(tempRows(temp), c.rows) << c.name;
    }
}

TEST(TextSourceReader, BadInputEndsWithAMessage) {
    const QByteArray longValue(300, 'x');
    // Each case is an input the reader must refuse, and the resource string the message must start
    // with.
    const struct {
        const char* name;
        QByteArray content;
        TextImportOptions options;
        int message; // the string the message begins with
    } cases[] = {
        {"duplicate header", "Name;Ort;name\r\n1;2;3\r\n", options(kSemicolon, true), 5205},
        {"two empty names", "a;;;b\r\n1;2;3;4\r\n", options(kSemicolon, true), 5206},
        {"equal separators", "a\r\n", options(0, true), 5208},
        {"separator outside the list", "a\r\n", options(40, true), 5216},
        {"empty file", "", options(kSemicolon, true), 5209},
        {"only line breaks", "\r\n\r\n", options(kSemicolon, false), 5209},
        {"value longer than the field", "a\r\n" + longValue + "\r\n", options(kSemicolon, true, false, 1024), 5215},
        {"NUL bytes", QByteArray("Name;Ort\r\nMeier\0;Bonn\r\n", 22), options(kSemicolon, true), 5263},
        {"UTF-16 without its byte-order mark", utf16(QStringLiteral("Name;Ort\r\n")).mid(2), options(kSemicolon, true),
         5263},
        {"control bytes", "Name;Ort\r\n" + QByteArray("\x01\x02\x03\x04x;y\r\n").repeated(20),
         options(kSemicolon, true), 5263},
        {"an Access file", bytesOfSample("Adressen.mdb"), options(kSemicolon, true), 5263},
        {"more columns than a table takes", QByteArray(1001, 'x').replace("x", "x;") + "\r\n1\r\n",
         options(kSemicolon, false), 5269},
        {"header name with a point", "Name;Str.\r\nM;W\r\n", options(kSemicolon, true), 5207},
        {"header name too long", "Name;" + QByteArray(65, 'n') + "\r\nM;W\r\n", options(kSemicolon, true), 5207},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const QString source = folder.write(QStringLiteral("in.csv"), c.content);
        const QString temp = transfer::TempDatabasePath(folder.path());
        const transfer::SourceFields result = transfer::ReadTextSource(source, c.options, temp);
        // Every case here fails outright with -1, unlike the UTF-8 warning case, which still
        // imports.
        EXPECT_EQ(result.result, -1) << c.name;
        // Only the text before the first '%' is compared, so placeholders filled with paths or
        // numbers do not matter. A non-empty start is required so that startsWith cannot pass on
        // an empty string.
        const QString begin = resources::LoadString(c.message).section(QLatin1Char('%'), 0, 0);
        EXPECT_FALSE(begin.isEmpty()) << c.name;
        EXPECT_TRUE(result.message.startsWith(begin)) << c.name << ": " << result.message.toStdString();
        // The user hears of the file, never of the import's own database.
        EXPECT_FALSE(result.message.contains(QLatin1String("tmpdb"))) << c.name << ": " << result.message.toStdString();
        // Messages of string 5207 must also end with string 5270.
        if (c.message == 5207) {
            EXPECT_TRUE(result.message.endsWith(resources::LoadString(5270))) << c.name;
        }
        // A refused file leaves no temporary database behind.
        EXPECT_FALSE(QFile::exists(temp)) << c.name;
    }
}

// A quote that is never closed, or only after more lines than a value could span, would swallow the rest
// of the file into one value: the reading ends with a message that names the line where it opened.
TEST(TextSourceReader, UnclosedQuoteNamesItsLineAndImportsNothing) {
    QByteArray thousand = "Name;Ort\r\n";
    for (int i = 2; i <= 1000; ++i)
        thousand += (i == 10 ? "\"M\xc3\xbcller" : "Meier") + QByteArray(";Bonn\r\n");
    QByteArray closedLate = "a;b\r\n\"x";
    for (int i = 0; i < 60; ++i)
        closedLate += "\r\nweiter";
    closedLate += "\";2\r\n";
    const struct {
        const char* name;
        QByteArray content;
        int line;
    } cases[] = {
        {"open at the end of the file", "a;b\r\n1;2\r\n\"x;3\r\n4;5\r\n", 3},
        {"open in the header", "\"a;b\r\n1;2\r\n", 1},
        {"990 lines swallowed", thousand, 10},
        {"closed after 60 lines", closedLate, 2},
        {"bare LF lines", "a;b\n1;2\n3;\"4\n", 3},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const QString source = folder.write(QStringLiteral("in.csv"), c.content);
        const QString temp = transfer::TempDatabasePath(folder.path());
        // All cases read with a header and with the quote flag on; without the flag the quotes
        // would be plain text.
        const transfer::SourceFields result = transfer::ReadTextSource(source, options(kSemicolon, true, true), temp);
        EXPECT_EQ(result.result, -1) << c.name;
        // The whole message is compared: string 5260 with the line where the quote opened filled
        // in.
        EXPECT_EQ(result.message, resources::LoadString(5260).arg(c.line))
            << c.name << ": " << result.message.toStdString();
        EXPECT_FALSE(QFile::exists(temp)) << c.name;
    }
    // Without the quote flag quotes are plain characters; a value over a few lines is still one value.
    TempFolder folder;
    // The same database path serves both reads below; the rows checked at the end are those of the
    // second read.
    const QString temp = transfer::TempDatabasePath(folder.path());
    // "\"x" is plain text here, so the file imports as two columns.
    EXPECT_EQ(transfer::ReadTextSource(folder.write(QStringLiteral("in.csv"), "a;b\r\n\"x;3\r\n"),
                                       options(kSemicolon, true), temp)
                  .result,
              2);
    // A quoted value over three lines is short enough to be accepted, and its CR LF pairs are kept
    // inside the value.
    const transfer::SourceFields threeLines =
        transfer::ReadTextSource(folder.write(QStringLiteral("drei.csv"), "a;b\r\n\"x\r\ny\r\nz\";2\r\n"),
                                 options(kSemicolon, true, true), temp);
    ASSERT_EQ(threeLines.result, 2) << threeLines.message.toStdString();
    EXPECT_EQ(tempRows(temp), (QList<QStringList>{{"x\r\ny\r\nz", "2"}}));
}

// A file of UTF-8 with a faulty byte is read as Windows-1252, its umlauts garbled: the reader says so
// with the line of the first faulty byte. A file of Windows-1252 (no UTF-8 sequence in it) and valid
// UTF-8 are read without a word.
TEST(TextSourceReader, Utf8WithAFaultyByteIsNamed) {
    // Per case the expected warning line (0 for none) and the first row of Temp. A faulty file is
    // still imported, read as Windows-1252, so its UTF-8 umlauts turn into two characters each.
    const struct {
        const char* name;
        QByteArray content;
        int line; // of the first faulty byte; 0: no warning
        QStringList first;
    } cases[] = {
        {"UTF-8, one faulty byte",
         "Name;Ort\r\nM\xc3\xbcller;K\xc3\xb6ln\r\nSchulz;Bonn\xff\r\n",
         3,
         {"MÃ¼ller", "KÃ¶ln"}},
        {"cut sequence in the first line", "Na\xc3;Ort\nM\xc3\xbcller;K\xc3\xb6ln\n", 1, {"MÃ¼ller", "KÃ¶ln"}},
        {"Windows-1252", "Name;Ort\r\nM\xfcller;K\xf6ln\r\n", 0, {"Müller", "Köln"}},
        {"UTF-8", "Name;Ort\r\nM\xc3\xbcller;K\xc3\xb6ln\r\n", 0, {"Müller", "Köln"}},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const QString source = folder.write(QStringLiteral("in.csv"), c.content);
        const QString temp = transfer::TempDatabasePath(folder.path());
        const transfer::SourceFields result = transfer::ReadTextSource(source, options(kSemicolon, true), temp);
        // Even with a faulty byte the import succeeds with two columns; only the message differs.
        ASSERT_EQ(result.result, 2) << c.name << ": " << result.message.toStdString();
        // The warning is string 5271 filled with the source file's path and the line of the first
        // faulty byte.
        EXPECT_EQ(result.message, c.line ? resources::LoadString(5271).arg(source).arg(c.line) : QString()) << c.name;
        EXPECT_EQ(tempRows(temp).value(0), c.first) << c.name;
    }
    // Starts at -1 so the test shows the function really writes the count of multi-byte sequences.
    qsizetype sequences = -1;
    EXPECT_EQ(dbload::firstInvalidUtf8("abc", &sequences), -1);
    EXPECT_EQ(sequences, 0);
    // Euro sign, ä and an emoji are three valid multi-byte sequences, so no fault (-1) and a count
    // of 3.
    EXPECT_EQ(dbload::firstInvalidUtf8("\xe2\x82\xac \xc3\xa4 \xf0\x9f\x98\x80", &sequences), -1);
    EXPECT_EQ(sequences, 3);
    // Overlong forms, surrogates and bytes that never begin a sequence are faults.
    for (const char* bad : {"\xc0\x80", "\xe0\x80\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80", "a\xe2\x82"})
        EXPECT_GE(dbload::firstInvalidUtf8(bad), 0) << bad;
    // The offset is in bytes: "ab" is two and ä is two more, so 0xff sits at offset 4.
    EXPECT_EQ(dbload::firstInvalidUtf8("ab\xc3\xa4\xff"), 4);
}

// Without a header the columns are named by letters. The 27th name is the character after 'Z',
// which is '[', and the engine refuses it. The message must carry both the count 27 and that name.
TEST(TextSourceReader, ColumnsBeyondTheAlphabetAreRefusedByTheEngine) {
    TempFolder folder;
    QByteArray line;
    for (int i = 0; i < 27; ++i)
        line += "v;";
    // Drops the trailing ';' so the line holds exactly 27 values.
    line.chop(1);
    const QString source = folder.write(QStringLiteral("wide.csv"), line + "\r\n");
    const transfer::SourceFields result =
        transfer::ReadTextSource(source, options(kSemicolon, false), transfer::TempDatabasePath(folder.path()));
    EXPECT_EQ(result.result, -1);
    EXPECT_TRUE(result.message.contains(QLatin1String("27"))) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QLatin1String("'['"))) << result.message.toStdString();
}

TEST(TextSourceReader, MissingFileAndLongLine) {
    TempFolder folder;
    const QString temp = transfer::TempDatabasePath(folder.path());
    transfer::SourceFields result =
        transfer::ReadTextSource(folder.file(QStringLiteral("none.csv")), options(kSemicolon, true), temp);
    EXPECT_EQ(result.result, -1);
    // A missing file gives string 5200 filled with the path the caller passed.
    EXPECT_EQ(result.message, resources::LoadString(5200).arg(folder.file(QStringLiteral("none.csv"))));

    // A line of 10,000 characters: the value is cut to the maximum length.
    const QString source =
        folder.write(QStringLiteral("long.csv"), "Name;Ort\r\n" + QByteArray(10000, 'x') + ";Bonn\r\n");
    // The default maximum length from options() is 254, so a 10,000-character value is cut, not
    // refused.
    result = transfer::ReadTextSource(source, options(kSemicolon, true), temp);
    ASSERT_EQ(result.result, 2) << result.message.toStdString();
    const QList<QStringList> rows = tempRows(temp);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], QString(254, QLatin1Char('x')));
    EXPECT_EQ(rows[0][1], QStringLiteral("Bonn"));
}

TEST(TextSourceReader, FilesThatAreNoTextGiveAMessageOrAPlainResult) {
    // Binary samples, each read with and without a header. Whatever the reader does, a positive
    // result must come with rows and a failure with a message.
    for (const char* name : {"Adressen.mdb", "SampleSS.xls", "contacts.dbf"}) {
        for (const bool header : {true, false}) {
            TempFolder folder;
            const transfer::SourceFields result =
                transfer::ReadTextSource(QStringLiteral(IMPORT_TEST_DATA) + QString::fromLatin1(name),
                                         options(kSemicolon, header), transfer::TempDatabasePath(folder.path()));
            // Either outcome is accepted; what is checked is that a success is never an empty
            // table and a failure never a silent one.
            if (result.result > 0)
                EXPECT_EQ(tempRows(result.sourcePath).isEmpty(), false) << name;
            else
                EXPECT_FALSE(result.message.isEmpty()) << name;
        }
    }
}

TEST(TextSourceReader, RealQuotedFileWithCarriageReturnLines) {
    TempFolder folder;
    const QString temp = transfer::TempDatabasePath(folder.path());
    int lastProgress = -1;
    // The callback records the last percentage reported; a finished read must end at 100.
    const transfer::SourceFields result =
        transfer::ReadTextSource(QStringLiteral(IMPORT_TEST_DATA "uk-20.csv"), options(kComma, true, true), temp,
                                 [&](int percent) { lastProgress = percent; });
    // 11 columns in the sample, named from its header line.
    ASSERT_EQ(result.result, 11) << result.message.toStdString();
    EXPECT_EQ(result.fieldNames.front(), QStringLiteral("first_name"));
    EXPECT_EQ(result.fieldNames.back(), QStringLiteral("web"));
    EXPECT_EQ(lastProgress, 100);

    // The save reads the records back through the import source.
    transfer::ImportSource records;
    // Opening with the Text kind reads the temporary database the reader filled, via the path and
    // table it returned.
    ASSERT_TRUE(records.open(transfer::ImportSource::Text, result.sourcePath, result.sourceTable));
    int count = 0;
    QString first;
    while (records.next()) {
        // The header wrote "first_name", yet "FIRST_NAME" finds it, so value lookup ignores case
        // here.
        if (count++ == 0)
            first =
                records.value(QStringLiteral("FIRST_NAME")) + QLatin1Char('|') + records.value(QStringLiteral("city"));
    }
    // The progress and the 20 records show that the whole file was read, not just its head.
    EXPECT_EQ(count, 20);
    EXPECT_EQ(first, QStringLiteral("Aleshia|St. Stephens Ward"));
}

TEST(DaoRoutines, CreateAndTestTablesAndFields) {
    TempFolder folder;
    std::unique_ptr<CDaoDatabase> database;
    QString message;
    // These routines return 1 on success and 0 otherwise, writing the engine's text to the message
    // pointer.
    ASSERT_EQ(transfer::CreateDaoDatabase(database, folder.file(QStringLiteral("t.db")), dao::dbVersion40, &message),
              1);
    ASSERT_TRUE(database);

    std::unique_ptr<CDaoTableDef> table;
    // Table and field names are compared without regard to case: "Temp" against "temp", "name"
    // against "NAME".
    EXPECT_EQ(transfer::TableExists(database.get(), QStringLiteral("Temp")), 0);
    ASSERT_EQ(transfer::CreateTableDef(database.get(), table, QStringLiteral("Temp"), &message), 1);
    // Only the name is set; the other CDaoFieldInfo members keep their defaults.
    CDaoFieldInfo field;
    field.m_strName = QStringLiteral("Name");
    EXPECT_EQ(transfer::FieldExists(table.get(), QStringLiteral("name")), 0);
    EXPECT_EQ(transfer::CreateFieldIfMissing(table.get(), field, &message), 1);
    EXPECT_EQ(transfer::FieldExists(table.get(), QStringLiteral("NAME")), 1);
    message.clear();
    // An existing field: 0 and no message.
    EXPECT_EQ(transfer::CreateFieldIfMissing(table.get(), field, &message), 0);
    EXPECT_TRUE(message.isEmpty());
    // A name the engine refuses: 0 with the engine's text.
    field.m_strName = QStringLiteral("[");
    EXPECT_EQ(transfer::CreateFieldIfMissing(table.get(), field, &message), 0);
    EXPECT_EQ(message, resources::LoadString(63125).arg(QStringLiteral("[")));
    // The table becomes visible to TableExists only after it is appended to the database.
    EXPECT_EQ(transfer::AppendTableDef(database.get(), table.get(), &message), 1);
    EXPECT_EQ(transfer::TableExists(database.get(), QStringLiteral("temp")), 1);

    std::unique_ptr<CDaoTableDef> again;
    message.clear();
    // Creating a table whose name already exists returns 0, with no object and no message.
    EXPECT_EQ(transfer::CreateTableDef(database.get(), again, QStringLiteral("Temp"), &message), 0);
    EXPECT_FALSE(again);
    EXPECT_TRUE(message.isEmpty());
    // A null database or table gives 0 rather than failing.
    EXPECT_EQ(transfer::TableExists(nullptr, QStringLiteral("Temp")), 0);
    EXPECT_EQ(transfer::FieldExists(nullptr, QStringLiteral("Name")), 0);

    // Closing also resets the owning pointer.
    transfer::CloseDaoDatabase(database);
    EXPECT_FALSE(database);

    // A path in a missing folder: 0 with the engine's text, no database object.
    message.clear();
    // Creation fails because the folder does not exist; the pointer stays empty.
    EXPECT_EQ(transfer::CreateDaoDatabase(database, folder.path() + QStringLiteral("no/such/t.db"), 64, &message), 0);
    EXPECT_FALSE(database);
    EXPECT_FALSE(message.isEmpty());
}

TEST(ChooserTableNames, LeavesOutTheEnginesOwnTables) {
    TempFolder folder;
    CDaoDatabase database;
    // The database and its tables are built directly through the DAO classes, not through the
    // transfer routines.
    database.Create(folder.file(QStringLiteral("c.db")));
    for (const char* name : {"Kunden", "MSysObjects", "msysKlein", "MSYSGross"}) {
        CDaoTableDef table(&database);
        table.Create(QString::fromLatin1(name));
        table.CreateField(QStringLiteral("Name"), dao::dbText, 50);
        table.Append();
    }
    // Only "MSysObjects" is dropped, while "msysKlein" and "MSYSGross" stay, so the filter matches
    // the prefix in its exact case. The remaining names keep the order they were created in.
    EXPECT_EQ(transfer::ChooserTableNames(database),
              (QStringList{QStringLiteral("Kunden"), QStringLiteral("msysKlein"), QStringLiteral("MSYSGross")}));
    database.Close();
}

// The temporary database of a text import lives in a folder of its own outside the data folder, which
// only the user can enter, and goes with the folder object; a later start removes what a dead run left.
TEST(ImportTempFolder, PrivateFolderGoneAfterUseAndAfterADeadRun) {
    TempFolder temp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // Every import folder made below lands in this test folder.
    qputenv("TMPDIR", QDir::cleanPath(temp.path()).toLocal8Bit());
    QString folder;
    {
        transfer::ImportTempFolder tempFolder;
        // The folder is created only on the first databasePath call; before that its path is
        // empty.
        EXPECT_TRUE(tempFolder.path().isEmpty());
        const QString database = tempFolder.databasePath();
        ASSERT_FALSE(database.isEmpty());
        folder = tempFolder.path();
        EXPECT_EQ(QFileInfo(database).absolutePath(), folder);
        EXPECT_TRUE(database.endsWith(QLatin1String("/0#tmpdb.db")));
        EXPECT_TRUE(folder.startsWith(QDir::cleanPath(temp.path())));
        // The folder must have all three owner rights and no group or other rights.
        const QFileDevice::Permissions permissions = QFileInfo(folder).permissions();
        EXPECT_TRUE(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
        // A second call returns the same path and makes no new folder.
        EXPECT_EQ(tempFolder.databasePath(), database); // one folder for the dialog's whole run
        const transfer::SourceFields result = transfer::ReadTextSource(
            temp.write(QStringLiteral("k.csv"), "Name;Ort\r\nMeier;Bonn\r\n"), options(kSemicolon, true), database);
        ASSERT_EQ(result.result, 2) << result.message.toStdString();
        EXPECT_TRUE(QFile::exists(database));
    }
    // The destructor has removed the folder along with the database file the reader wrote into it.
    EXPECT_FALSE(QFileInfo::exists(folder));

    // Folders of runs that ended go at the next start; a running one's and other folders stay.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // A folder in the import's naming pattern carrying the dead pid, with a database file in it.
    const QString dead = temp.file(QStringLiteral("Korvalisto_Mervale_Vela-Import-%1-abcdef/0#tmpdb.db").arg(child));
    QFile(dead).open(QIODevice::WriteOnly);
    // A live ImportTempFolder of this process, whose folder must survive the sweep.
    transfer::ImportTempFolder running;
    const QString alive = running.databasePath();
    QFile(alive).open(QIODevice::WriteOnly);
    // A folder whose name lacks the pid part, which the sweep must leave alone.
    const QString other = temp.write(QStringLiteral("Korvalisto_Mervale_Vela-Import-x/keep"), "1");
    ASSERT_TRUE(QFile::exists(dead));
    // Only the dead pid's folder is removed, together with its contents.
    transfer::ImportTempFolder::RemoveStale();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(dead).absolutePath()));
    EXPECT_TRUE(QFile::exists(alive));
    EXPECT_TRUE(QFile::exists(other));
    // An unset TMPDIR is unset again rather than set to an empty value.
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
}
