/*
 * Tests CWaffenDaten against the weapons book file. It covers reading and writing by position, the
 * five block flags of Write, appending with its ID and primary-key step, the single-transaction
 * AppendEntry and duplicate search. It also covers the schema and password checks, rejection of
 * over-long text, widening of the previous owner's postcode column and carrying entries into a new
 * book. Books come from makeBook. Results are checked by reading back through CWaffenDaten or by
 * opening the file with the DAO classes and the year-book connect text.
 */
#include "StoreFixture.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"
#include "store/Passwords.h"
#include "store/StoreTable.h"

#include <vector>

namespace {

using W = CWaffenDaten;

class WaffenTest : public StoreFixture {};

// Gives every field its tag plus its index, so each column holds a distinct non-empty value
// (VorbesitzerName becomes tag + "9"). The two dates and the postcode are then replaced with
// values that fit their 19- and 9-character columns.
CWaffenDaten fullEntry(const QString& tag) {
    CWaffenDaten e;
    for (int f = 0; f < W::FieldCount; ++f)
        e.setValue(W::Field(f), tag + QString::number(f));
    e.setValue(W::Eingangsdatum, QStringLiteral("03.04.2006"));
    e.setValue(W::Ausgangsdatum, QStringLiteral("05.06.2006"));
    e.setValue(W::VorbesitzerPlz, QStringLiteral("12345"));
    return e;
}

// On an empty book, Read and Write at positions 0, 1 and 5 return 0 and leave both the file bytes
// and the entry unchanged. Only Write at -1 adds a row, even with all flags 0.
TEST_F(WaffenTest, EmptyBookReadsAndWritesNothingButAppendsAtMinusOne) {
    const QString path = makeBook(QStringLiteral("Korvalisto 2006"));
    EXPECT_EQ(W::Count(path), 0);
    const QByteArray before = bytes(path);
    CWaffenDaten e = fullEntry(QStringLiteral("x"));
    for (int position : {0, 1, 5}) {
        EXPECT_EQ(e.Read(path, position), 0);
        EXPECT_EQ(e.Write(path, position, 1, 1, 1, 1, 1), 0);
    }
    EXPECT_EQ(e.Read(path, -1), 0);
    EXPECT_EQ(bytes(path), before);
    EXPECT_EQ(e.value(W::Waffenart), QStringLiteral("x1")); // untouched
    EXPECT_EQ(e.Write(path, -1, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(W::Count(path), 1);
}

// The flags follow Write's argument order: weapon, owner, removal, temp2, temp1. A block is stored
// only when its flag is exactly 1. Every other field of the row stays Null because the row was
// appended blank.
TEST_F(WaffenTest, WriteStoresExactlyTheFlaggedBlocks) {
    const struct {
        int weapon, owner, removal, temp2, temp1;
        std::vector<W::Field> written;
    } cases[] = {
        {1, 0, 0, 0, 0, {W::Eingangsdatum, W::Waffennummer, W::WaffeBemerkungIntern}},
        {0, 1, 0, 0, 0, {W::VorbesitzerAnrede, W::VorbesitzerOrt, W::VorbesitzerBemerkung}},
        {0, 0, 1, 0, 0, {W::Ausgangsdatum, W::AustragungGueltigkeitEwb, W::AustragungBemerkung}},
        {0, 0, 0, 1, 0, {W::Temp2}},
        {0, 0, 0, 0, 1, {W::Temp1}},
        {0, 0, 0, 0, 0, {}},
        {2, -1, 0, 0, 0, {}}, // only exactly 1 counts
    };
    for (const auto& c : cases) {
        const QString path = makeBook(QStringLiteral("B"), 0);
        CWaffenDaten blank;
        ASSERT_EQ(blank.Write(path, -1, 0, 0, 0, 0, 0), 1);
        const CWaffenDaten e = fullEntry(QStringLiteral("v"));
        CWaffenDaten(e).Write(path, 0, c.weapon, c.owner, c.removal, c.temp2, c.temp1);
        CWaffenDaten read;
        ASSERT_EQ(read.Read(path, 0), 1);
        // Maps a field index to its flag. Fields up to WaffeBemerkungIntern belong to the weapon
        // block and fields up to VorbesitzerBemerkung to the owner block. Temp2 and Temp1 have
        // their own flags, and every other field, such as Ausgangsdatum, belongs to removal (2).
        const auto blockOf = [](int f) {
            return f <= W::WaffeBemerkungIntern   ? 0
                   : f <= W::VorbesitzerBemerkung ? 1
                   : f == W::Temp2                ? 3
                   : f == W::Temp1                ? 4
                                                  : 2;
        };
        const int flags[] = {c.weapon, c.owner, c.removal, c.temp2, c.temp1};
        for (int f = 0; f < W::FieldCount; ++f) {
            const bool expected = flags[blockOf(f)] == 1;
            EXPECT_EQ(read.value(W::Field(f)), expected ? e.value(W::Field(f)) : QString())
                << W::ColumnName(W::Field(f)).toStdString();
        }
        for (W::Field f : c.written)
            EXPECT_FALSE(read.value(f).isEmpty());
        // Removes the book so the next case's makeBook starts from an empty file of the same name.
        QFile::remove(path);
    }
}

// makeBook with 3 rows gives positions 0 to 2, so the append lands at 3. Unlike on an empty book,
// positions past the end of a non-empty book raise ErrNoCurrentRecord for both Read and Write.
TEST_F(WaffenTest, WriteAtMinusOneMakesTheLastRowWithNullElsewhere) {
    const QString path = makeBook(QStringLiteral("B"), 3);
    CWaffenDaten e = fullEntry(QStringLiteral("o"));
    ASSERT_EQ(e.Write(path, -1, 0, 1, 0, 0, 0), 1);
    CWaffenDaten read;
    ASSERT_EQ(read.Read(path, 3), 1);
    EXPECT_EQ(read.value(W::VorbesitzerName), e.value(W::VorbesitzerName));
    EXPECT_EQ(read.value(W::Eingangsdatum), QString());
    EXPECT_EQ(read.value(W::Ausgangsdatum), QString());
    ASSERT_EQ(read.Read(path, 0), 1);
    EXPECT_EQ(read.value(W::Waffennummer), QStringLiteral("N0"));
    EXPECT_EQ(read.value(QStringLiteral("Waffennummer")), QStringLiteral("N0"));
    EXPECT_EQ(errorOf([&] { read.Read(path, 4); }), dao::ErrNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { e.Write(path, 9, 1, 0, 0, 0, 0); }), dao::ErrNoCurrentRecord);
}

// AppendNew returns the new row's position. The row gets a single space as Eingangsdatum and Null
// everywhere else. Both the bare book and the indexed book end with IDs 1 to 3 and a primary,
// unique, required PrimaryIndex.
TEST_F(WaffenTest, AppendNewNumbersRowsAndRecoversABrokenAppend) {
    for (bool bare : {false, true}) {
        const QString path = makeBook(bare ? QStringLiteral("Bare") : QStringLiteral("B"), 0, bare);
        EXPECT_EQ(W::AppendNew(path), 0);
        EXPECT_EQ(W::AppendNew(path), 1);
        CWaffenDaten read;
        read.Read(path, 1);
        EXPECT_EQ(read.value(W::Eingangsdatum), QStringLiteral(" "));
        EXPECT_EQ(read.value(W::Waffenart), QString());
        // a row still marked by an append that never finished is handed out first
        CWaffenDaten marked;
        marked.setValue(W::Eingangsdatum, QStringLiteral("~~xxyy1#"));
        marked.Write(path, 1, 1, 0, 0, 0, 0);
        // The marked row 1 is handed out again and reads " ". The marker value now sits in a third
        // row, row 2, so Count is 3.
        EXPECT_EQ(W::AppendNew(path), 1);
        read.Read(path, 1);
        EXPECT_EQ(read.value(W::Eingangsdatum), QStringLiteral(" "));
        read.Read(path, 2);
        EXPECT_EQ(read.value(W::Eingangsdatum), QStringLiteral("~~xxyy1#"));
        EXPECT_EQ(W::Count(path), 3);
        // IDs: n + 1 for the row appended to n rows
        CDaoDatabase db;
        db.Open(path, false, true, store::ConnectText(store::PasswordRole::YearBook));
        CDaoRecordset rs(&db);
        rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Waffen"));
        QList<int> ids;
        for (; !rs.IsEOF(); rs.MoveNext())
            ids << rs.GetFieldValue(QStringLiteral("ID")).toInt();
        EXPECT_EQ(ids, QList<int>({1, 2, 3}));
        CDaoTableDef td(&db);
        td.Open(QStringLiteral("Waffen"));
        ASSERT_EQ(td.GetIndexCount(), 1);
        CDaoIndexInfo index;
        td.GetIndexInfo(0, index);
        EXPECT_EQ(index.m_strName, QStringLiteral("PrimaryIndex"));
        EXPECT_TRUE(index.m_bPrimary && index.m_bUnique && index.m_bRequired);
    }
}

// The first save of an entry is one transaction: a value the book refuses leaves no row behind; a row a
// broken append left marked becomes the entry's row.
TEST_F(WaffenTest, AppendEntryWritesRowAndBlocksAtOnce) {
    const QString path = makeBook(QStringLiteral("B"));
    CWaffenDaten e = fullEntry(QStringLiteral("e"));
    // 299 characters exceed the column, so the exception leaves the book without a row; 254
    // characters fit.
    e.setValue(W::WaffeBemerkung, QString(299, u'x'));
    EXPECT_THROW(e.AppendEntry(path), CDaoException);
    EXPECT_EQ(W::Count(path), 0);
    e.setValue(W::WaffeBemerkung, QString(254, u'x'));
    EXPECT_EQ(e.AppendEntry(path), 0);
    EXPECT_EQ(e.AppendEntry(path), 1);
    CWaffenDaten read;
    read.Read(path, 1);
    EXPECT_EQ(read.value(W::WaffeBemerkung), QString(254, u'x'));
    EXPECT_EQ(read.value(W::VorbesitzerName), QStringLiteral("e9"));
    EXPECT_EQ(read.value(W::Ausgangsdatum), QString()); // the removal block is not part of the entry
    CWaffenDaten marked;
    marked.setValue(W::Eingangsdatum, QStringLiteral("~~xxyy1#"));
    // Marks row 0 as a broken append. AppendEntry then reuses it and returns 0, and Count stays 2.
    marked.Write(path, 0, 1, 0, 0, 0, 0);
    EXPECT_EQ(e.AppendEntry(path), 0);
    EXPECT_EQ(W::Count(path), 2);
    read.Read(path, 0);
    EXPECT_EQ(read.value(W::Eingangsdatum), QStringLiteral("03.04.2006"));
}

// A match needs all four values equal, ignoring case including umlauts. "Mueller" differs from
// "Müller", a doubled quote is compared as it stands, the quoted OR text finds nothing, and "WN"
// does not match "WN-1" as a prefix.
TEST_F(WaffenTest, FindDuplicateComparesTheFourValuesAsTheEngineDoes) {
    for (bool bare : {false, true}) {
        const QString path = makeBook(bare ? QStringLiteral("Bare") : QStringLiteral("B"), 0, bare);
        EXPECT_EQ(W::FindDuplicate(path, QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("b"), QString()), 0);
        CWaffenDaten e;
        e.setValue(W::Waffennummer, QStringLiteral("WN-1"));
        e.setValue(W::Waffenhersteller, QStringLiteral("O'Hara & Söhne"));
        e.setValue(W::Waffenkaliber, QStringLiteral(".22 lfB"));
        e.setValue(W::VorbesitzerName, QStringLiteral("Müller"));
        e.Write(path, -1, 1, 1, 0, 0, 0);
        const struct {
            const char *nummer, *hersteller, *kaliber, *name;
            int expected;
        } cases[] = {
            {"WN-1", "O'Hara & Söhne", ".22 lfB", "Müller", 1},
            {"wn-1", "O'HARA & SÖHNE", ".22 LFB", "MÜLLER", 1},
            {"WN-1", "O'Hara & Söhne", ".22 lfB", "Mueller", 0},
            {"WN-1", "O''Hara & Söhne", ".22 lfB", "Müller", 0},
            {"WN-1' OR 'a'='a", "x", "y", "z", 0},
            {"WN", "O'Hara & Söhne", ".22 lfB", "Müller", 0},
        };
        for (const auto& c : cases)
            EXPECT_EQ(W::FindDuplicate(path, QString::fromUtf8(c.nummer), QString::fromUtf8(c.hersteller),
                                       QString::fromUtf8(c.kaliber), QString::fromUtf8(c.name)),
                      c.expected)
                << c.nummer << " " << c.hersteller;
    }
}

TEST_F(WaffenTest, EnsureKeyAddsOnlyWhatIsMissing) {
    const QString withIndex = m_folder.file(QStringLiteral("i.MDB"));
    const QString withId = m_folder.file(QStringLiteral("d.MDB"));
    // Builds a Waffen table holding Eingangsdatum, optionally a text ID column, and optionally a
    // plain index named Datum.
    auto make = [](const QString& path, bool id, bool index) {
        QVector<CDaoFieldInfo> fields = {StoreTable::textField(QStringLiteral("Eingangsdatum"))};
        if (id)
            fields << StoreTable::textField(QStringLiteral("ID"));
        StoreTable::createDatabase(path, QStringLiteral("Waffen"), fields, store::PasswordRole::YearBook);
        if (index) {
            StoreTable access(path, store::PasswordRole::YearBook, QStringLiteral("Waffen"));
            CDaoIndexInfo info;
            info.m_strName = QStringLiteral("Datum");
            info.m_strField = QStringLiteral("Eingangsdatum");
            access.tableDef().CreateIndex(info);
            access.close();
        }
    };
    make(withIndex, false, true);
    make(withId, true, false);
    // The book with an index but no ID gains an auto-increment ID and keeps its single index. The
    // book with an ID but no index gains PrimaryIndex. A missing path is not created.
    W::EnsureKey(withIndex);
    W::EnsureKey(withId);
    W::EnsureKey(m_folder.file(QStringLiteral("fehlt.MDB"))); // nothing happens
    EXPECT_FALSE(QFile::exists(m_folder.file(QStringLiteral("fehlt.MDB"))));
    StoreTable a(withIndex, store::PasswordRole::YearBook, QStringLiteral("Waffen"));
    CDaoFieldInfo info;
    a.tableDef().GetFieldInfo(QStringLiteral("ID"), info);
    EXPECT_TRUE(info.m_lAttributes & dao::dbAutoIncrField);
    EXPECT_EQ(a.tableDef().GetIndexCount(), 1);
    StoreTable b(withId, store::PasswordRole::YearBook, QStringLiteral("Waffen"));
    ASSERT_EQ(b.tableDef().GetIndexCount(), 1);
    CDaoIndexInfo index;
    b.tableDef().GetIndexInfo(0, index);
    EXPECT_EQ(index.m_strName, QStringLiteral("PrimaryIndex"));
}

// A new book has 36 fields and no index. Opening it without a password, or with another role's
// password, raises ErrWrongPassword.
TEST_F(WaffenTest, NewBookHasTheSchemaAndNeedsTheYearBookPassword) {
    const QString path = makeBook(QStringLiteral("B"));
    CDaoDatabase db;
    EXPECT_EQ(errorOf([&] { db.Open(path); }), dao::ErrWrongPassword);
    EXPECT_EQ(errorOf([&] { db.Open(path, false, false, QStringLiteral(";PWD=kun-pw")); }), dao::ErrWrongPassword);
    db.Open(path, false, false, store::ConnectText(store::PasswordRole::YearBook));
    CDaoTableDef td(&db);
    td.Open(QStringLiteral("Waffen"));
    ASSERT_EQ(td.GetFieldCount(), 36);
    EXPECT_EQ(td.GetIndexCount(), 0);
    const struct {
        int index;
        const char* name;
        short type;
        long size;
    } expected[] = {{0, "ID", dao::dbLong, 4},
                    {1, "Eingangsdatum", dao::dbText, 19},
                    {13, "Vorbesitzer PLZ", dao::dbText, 9},
                    {14, "Vorbesitzer ORT", dao::dbText, 255},
                    {19, "Ausgangsdatum", dao::dbText, 19},
                    {23, "Austragung Geburtsdatum", dao::dbText, 55},
                    {28, "Austragung Gültigkeit EWB", dao::dbText, 55},
                    {31, "Austragung Bemerkung", dao::dbText, 255},
                    {32, "Temp1", dao::dbText, 255},
                    {35, "Temp4", dao::dbText, 255}};
    for (const auto& e : expected) {
        CDaoFieldInfo info;
        td.GetFieldInfo(e.index, info);
        EXPECT_EQ(info.m_strName, QString::fromUtf8(e.name));
        EXPECT_EQ(info.m_nType, e.type) << e.name;
        EXPECT_EQ(info.m_lSize, e.size) << e.name;
    }
}

TEST_F(WaffenTest, ATooLongTextFailsTheWholeWriteAndChangesNothing) {
    const QString path = makeBook(QStringLiteral("B"), 1);
    const QByteArray before = bytes(path);
    CWaffenDaten e = fullEntry(QStringLiteral("t"));
    // 22 characters against Eingangsdatum's 19.
    e.setValue(W::Eingangsdatum, QStringLiteral("01.01.2026, vormittags")); // the column holds 19
    try {
        e.Write(path, 0, 1, 1, 0, 0, 0);
        FAIL();
    } catch (const CDaoException& error) {
        EXPECT_EQ(error.GetErrorCode(), dao::ErrFieldTooSmall);
        EXPECT_EQ(error.GetDescription(),
                  QStringLiteral("Der Text für das Feld 'Eingangsdatum' ist länger als die erlaubten 19 Zeichen; "
                                 "es wurde nichts gespeichert."));
    }
    // The failed write leaves the file byte for byte as it was. A failed append leaves the count
    // at 1 and row 0 as makeBook wrote it.
    EXPECT_EQ(bytes(path), before);
    EXPECT_EQ(errorOf([&] { e.Write(path, -1, 1, 1, 0, 0, 0); }), dao::ErrFieldTooSmall);
    EXPECT_EQ(W::Count(path), 1);
    CWaffenDaten read;
    read.Read(path, 0);
    EXPECT_EQ(read.value(W::Waffennummer), QStringLiteral("N0"));
}

// Returns the declared size of the Vorbesitzer PLZ column, opening the book with the year-book
// connect text.
long postcodeColumnSize(const QString& path) {
    CDaoDatabase db;
    db.Open(path, false, true, store::ConnectText(store::PasswordRole::YearBook));
    CDaoTableDef td(&db);
    td.Open(QStringLiteral("Waffen"));
    CDaoFieldInfo info;
    td.GetFieldInfo(QStringLiteral("Vorbesitzer PLZ"), info);
    return info.m_lSize;
}

// A customer's postcode has room for more than the previous owner's column: picked into the owner block,
// it is stored whole by every write of that block, and carried over whole into a new book.
TEST_F(WaffenTest, APostcodeLongerThanItsColumnWidensTheColumnOnlyWhenWritten) {
    // 14 characters against the column's 9.
    const QString code = QStringLiteral("CH-8003 Zürich");
    const QString path = makeBook(QStringLiteral("B"), 2);
    CWaffenDaten e = fullEntry(QStringLiteral("w"));
    e.setValue(W::VorbesitzerPlz, code);
    e.setValue(W::Ausgangsdatum, QString());
    e.setValue(W::AustragungName, QString());
    // Only the weapon and removal flags are set, so the postcode is not stored and the column
    // stays at 9.
    e.Write(path, 0, 1, 0, 1, 0, 0); // the owner block is not written: nothing to make room for
    EXPECT_EQ(postcodeColumnSize(path), 9);
    e.Write(path, 1, 0, 1, 0, 0, 0);
    EXPECT_EQ(postcodeColumnSize(path), 255);
    CWaffenDaten read;
    read.Read(path, 1);
    EXPECT_EQ(read.value(W::VorbesitzerPlz), code);
    e.Write(path, 1, 0, 1, 0, 0, 0); // a widened column stays as it is
    EXPECT_EQ(postcodeColumnSize(path), 255);

    // AppendEntry into a fresh book also widens the column to 255 and keeps the code whole.
    const QString appended = makeBook(QStringLiteral("C"), 0);
    EXPECT_EQ(e.AppendEntry(appended), 0);
    EXPECT_EQ(postcodeColumnSize(appended), 255);
    read.Read(appended, 0);
    EXPECT_EQ(read.value(W::VorbesitzerPlz), code);

    const QString next = m_folder.file(QStringLiteral("D.MDB"));
    // CarryOver into a new book returns 2. The new book's column is 255 wide, and its row 1 holds
    // the whole code.
    EXPECT_EQ(W::CarryOver(path, next, QStringLiteral("D"), QStringLiteral("31.12.2006")), 2);
    EXPECT_EQ(postcodeColumnSize(next), 255);
    read.Read(next, 1);
    EXPECT_EQ(read.value(W::VorbesitzerPlz), code);
}

TEST_F(WaffenTest, PasswordsAndMissingFiles) {
    const QString path = makeBook(QStringLiteral("B"), 1);
    EXPECT_EQ(errorOf([&] { W::Count(m_folder.file(QStringLiteral("fehlt.MDB"))); }), dao::ErrFileNotFound);
    // Changes the file's password from the old one to "neu". Until the year-book role is given
    // "neu", Count fails with ErrForeignDataKey. A wrong old password raises ErrWrongPassword.
    W::SetPassword(path, QStringLiteral("jahr-pw"), QStringLiteral("neu"));
    // A book of the data folder that its folder's key does not open needs the key file it was made with.
    EXPECT_EQ(errorOf([&] { W::Count(path); }), store::ErrForeignDataKey);
    store::SetPassword(store::PasswordRole::YearBook, QStringLiteral("neu"));
    EXPECT_EQ(W::Count(path), 1);
    EXPECT_EQ(errorOf([&] { W::SetPassword(path, QStringLiteral("falsch"), QStringLiteral("x")); }),
              dao::ErrWrongPassword);
}

} // namespace
