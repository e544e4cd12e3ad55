/*
 * Exercises the DAO-style engine through CDaoDatabase, CDaoRecordset and CDaoTableDef, on files
 * that makeTable builds in a temporary folder. The tests cover which query texts Open accepts, row
 * positions and nulls, and the order rows keep across delete and append. They also cover schema
 * changes with indexes and auto numbers, field rules checked at SetFieldValue or Update, password
 * change, and rollback of a whole open after an error. Failures surface as CDaoException, which
 * errorOf turns into a code so expectations can compare numbers. column reads one column back from
 * the file after Close, to show what was really stored.
 */
#include "DaoTestTable.h"

#include "platform/dao/CDaoException.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

using daotest::column;
using daotest::makeTable;

namespace {

// Runs the action and returns the code of the CDaoException it throws, or 0 when it returns
// normally, so 0 means no error; exceptions of other types are not caught here and fail the test.
long errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CDaoException& e) {
        return e.GetErrorCode();
    }
    return 0;
}

// Gives every test a new t.mdb whose table Behörde holds the rows a/x, b/null and c/z in that
// order; the positions and expected columns in the tests below depend on that order.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_folder.file(QStringLiteral("t.mdb"));
        // The empty QString in the second row is stored as a null Ort, which
        // NaturalOrderPositionsAndNull reads back.
        makeTable(m_path, QStringLiteral("Behörde"), {QStringLiteral("Name"), QStringLiteral("Ort")},
                  {{QStringLiteral("a"), QStringLiteral("x")},
                   {QStringLiteral("b"), QString()},
                   {QStringLiteral("c"), QStringLiteral("z")}});
    }
    TempFolder m_folder;
    QString m_path;
};

TEST_F(EngineTest, QueryFormsOfTheProgramAreAcceptedAndNothingElse) {
    CDaoDatabase db;
    db.Open(m_path);
    // The four accepted texts differ only in keyword case, table name case and square brackets, so
    // the table name is matched without regard to case; each must yield all 3 rows.
    for (const char* sql :
         {"Select * from Behörde", "select * from [Behörde]", "SELECT * FROM behörde", "Select * from [Behörde]"}) {
        CDaoRecordset rs(&db);
        rs.Open(dao::dbOpenDynaset, QString::fromUtf8(sql));
        EXPECT_EQ(rs.GetRecordCount(), 3) << sql;
    }
    // Anything beyond a bare select of all columns from one table ends in ErrUnsupportedQuery: a
    // filter, a column list, a second statement, a delete, an ordering, or a name with a stray
    // bracket.
    for (const char* sql : {"Select * from Behörde where Name = 'a'", "Select Name from Behörde",
                            "Select * from Behörde; DROP TABLE Behörde", "delete from Behörde",
                            "Select * from Behörde order by Name", "Select * from [Beh]örde]"}) {
        CDaoRecordset rs(&db);
        EXPECT_EQ(errorOf([&] { rs.Open(dao::dbOpenDynaset, QString::fromUtf8(sql)); }), dao::ErrUnsupportedQuery)
            << sql;
    }
    CDaoRecordset rs(&db);
    // A query of the accepted form that names a table the file lacks gives a separate code,
    // ErrTableNotFound.
    EXPECT_EQ(errorOf([&] { rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Kunde")); }),
              dao::ErrTableNotFound);
    // Inside brackets a doubled ] stands for one, so "[a]]b]" names the table a]b, while the
    // single ] in "[Beh]örde]" above ends the name early.
    EXPECT_EQ(CDaoRecordset::tableOfQuery(QStringLiteral("select * from [a]]b]")), QStringLiteral("a]b"));
}

TEST_F(EngineTest, NaturalOrderPositionsAndNull) {
    CDaoDatabase db;
    db.Open(m_path);
    CDaoRecordset rs(&db);
    rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Behörde"));
    // Open makes the first row current, so the set is not at BOF and the position is 0.
    EXPECT_FALSE(rs.IsBOF());
    EXPECT_EQ(rs.GetAbsolutePosition(), 0);
    // Positions count from 0 in the natural order, so 1 selects the second row, b.
    rs.SetAbsolutePosition(1);
    EXPECT_EQ(rs.GetFieldValueText(QStringLiteral("Name")), QStringLiteral("b"));
    // Field names match without regard to case; a null reads as a null QVariant from GetFieldValue
    // but as empty text from GetFieldValueText, here through index 1, the Ort column.
    EXPECT_TRUE(rs.GetFieldValue(QStringLiteral("ort")).isNull());
    EXPECT_EQ(rs.GetFieldValueText(1), QStringLiteral(""));
    rs.MoveLast();
    EXPECT_EQ(rs.GetAbsolutePosition(), 2);
    rs.MoveNext();
    // MoveNext from the last row, position 2 of 3, goes past the end: EOF is set and the position
    // reads -1.
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(rs.GetAbsolutePosition(), -1);
    // With no current row, both reading and moving on fail with ErrNoCurrentRecord; position 3
    // lies outside 0 to 2 and gives ErrInvalidArgument instead.
    EXPECT_EQ(errorOf([&] { rs.GetFieldValueText(0); }), dao::ErrNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), dao::ErrNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.SetAbsolutePosition(3); }), dao::ErrInvalidArgument);
    EXPECT_EQ(errorOf([&] { rs.GetFieldValue(QStringLiteral("Nirgends")); }), dao::ErrItemNotFound);
}

TEST_F(EngineTest, DeleteMovesLaterRowsUpAndAppendComesLast) {
    {
        CDaoDatabase db;
        db.Open(m_path);
        CDaoRecordset rs(&db);
        rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Behörde"));
        rs.SetAbsolutePosition(0);
        // Deleting a leaves a deleted row as the current one: reads fail with ErrRecordDeleted
        // until the next move.
        rs.Delete();
        EXPECT_EQ(errorOf([&] { rs.GetFieldValueText(0); }), dao::ErrRecordDeleted);
        rs.MoveNext();
        // MoveNext from the deleted row reaches b, which now has position 0 because the rows after
        // a moved up by one.
        EXPECT_EQ(rs.GetFieldValueText(0), QStringLiteral("b"));
        EXPECT_EQ(rs.GetAbsolutePosition(), 0);
        rs.AddNew();
        rs.SetFieldValue(0, QStringLiteral("d"));
        rs.Update();
        // 3 rows, less the deleted a, plus the appended d, gives 3 again.
        EXPECT_EQ(rs.GetRecordCount(), 3);
        EXPECT_EQ(rs.GetFieldValueText(0), QStringLiteral("b")); // the current row stays
        db.Close();
    }
    // Once the database is closed, the file holds the appended d behind the rows that were there,
    // in that order.
    EXPECT_EQ(column(m_path, QStringLiteral("Behörde"), QStringLiteral("Name")), QStringList({"b", "c", "d"}));
    // the order is the same on every open and after a delete in the middle
    {
        CDaoDatabase db;
        db.Open(m_path);
        CDaoRecordset rs(&db);
        rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Behörde"));
        // The new open sees b, c, d, so position 1 is c; deleting it must leave b and d in that
        // order.
        rs.SetAbsolutePosition(1);
        rs.Delete();
        db.Close();
    }
    EXPECT_EQ(column(m_path, QStringLiteral("Behörde"), QStringLiteral("Name")), QStringList({"b", "d"}));
}

TEST_F(EngineTest, EmptySetIsAtBofAndEof) {
    const QString path = m_folder.file(QStringLiteral("leer.mdb"));
    // makeTable without a rows argument leaves T empty.
    makeTable(path, QStringLiteral("T"), {QStringLiteral("A")});
    CDaoDatabase db;
    db.Open(path);
    CDaoRecordset rs(&db);
    rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from T"));
    // An empty set is at BOF and EOF at once and has 0 rows. It refuses MoveFirst and MoveLast,
    // and a search reports not found instead of throwing.
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(rs.GetRecordCount(), 0);
    EXPECT_EQ(errorOf([&] { rs.MoveFirst(); }), dao::ErrNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.MoveLast(); }), dao::ErrNoCurrentRecord);
    EXPECT_FALSE(rs.FindFirst(QStringLiteral("A = 'x'")));
    rs.AddNew();
    // An Update with no field set still stores a row; its A reads back as empty text and it
    // becomes position 0.
    rs.Update();
    rs.MoveLast();
    EXPECT_EQ(rs.GetAbsolutePosition(), 0);
    EXPECT_EQ(rs.GetFieldValueText(0), QStringLiteral(""));
}

TEST_F(EngineTest, TwoRecordSetsOfOneOpenAppendWithoutClashing) {
    CDaoDatabase db;
    db.Open(m_path);
    CDaoRecordset first(&db);
    CDaoRecordset second(&db);
    first.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Behörde"));
    second.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Behörde"));
    // The appends alternate first, second, first, each through its own AddNew and Update on the
    // one shared open.
    for (CDaoRecordset* rs : {&first, &second, &first}) {
        rs->AddNew();
        rs->SetFieldValue(0, QStringLiteral("neu"));
        rs->Update();
    }
    // first counts 6, the 3 original rows plus 3 appends, including the one made through second.
    EXPECT_EQ(first.GetRecordCount(), 6);
    db.Close();
    EXPECT_EQ(column(m_path, QStringLiteral("Behörde"), QStringLiteral("Name")),
              QStringList({"a", "b", "c", "neu", "neu", "neu"}));
}

TEST_F(EngineTest, AHiddenScanIndexChangesNoResult) {
    {
        CDaoDatabase db;
        db.Open(m_path);
        CDaoTableDef td(&db);
        td.Open(QStringLiteral("Behörde"));
        // CreateScanIndex adds an index on Ort that GetIndexCount does not report, and every
        // result below must be the same as without it.
        td.CreateScanIndex({QStringLiteral("Ort")});
        EXPECT_EQ(td.GetIndexCount(), 0);
        CDaoRecordset rs(&db);
        // After Open the first row, a, is current, so this Delete removes a.
        rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Behörde"));
        rs.Delete(); // renumbers the rows behind it, in the index too
        rs.AddNew();
        // The appended row sets only Ort, so its Name stays unset and later reads as empty text.
        rs.SetFieldValue(QStringLiteral("Ort"), QStringLiteral("w"));
        rs.Update();
        db.Close();
    }
    // The stored Ort column is b's null read as "", then z, then the appended w.
    EXPECT_EQ(column(m_path, QStringLiteral("Behörde"), QStringLiteral("Ort")), QStringList({"", "z", "w"}));
    CDaoDatabase db;
    db.Open(m_path);
    CDaoRecordset rs(&db);
    rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Behörde"));
    // The criterion compares 'W' with w without regard to case and finds the appended row at
    // position 2.
    ASSERT_TRUE(rs.FindFirst(QStringLiteral("Ort = 'W'")));
    EXPECT_EQ(rs.GetAbsolutePosition(), 2);
    EXPECT_EQ(rs.GetFieldValueText(QStringLiteral("Name")), QStringLiteral(""));
    // MoveFirst then MoveNext lands on position 1, which after the delete is c with Ort z.
    rs.MoveFirst();
    rs.MoveNext();
    EXPECT_EQ(rs.GetFieldValueText(QStringLiteral("Ort")), QStringLiteral("z"));
    EXPECT_EQ(rs.GetFieldValueText(QStringLiteral("Name")), QStringLiteral("c"));
}

TEST_F(EngineTest, FindFirstAndNextMakeTheFoundRowCurrent) {
    CDaoDatabase db;
    db.Open(m_path);
    CDaoRecordset rs(&db);
    rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Behörde"));
    // 'B' matches b without regard to case, and the OR also matches c through Ort z, so the hits
    // are positions 1 and 2.
    ASSERT_TRUE(rs.FindFirst(QStringLiteral("[Name] = 'B' OR Ort = 'z'")));
    EXPECT_EQ(rs.GetAbsolutePosition(), 1);
    ASSERT_TRUE(rs.FindNext(QStringLiteral("[Name] = 'B' OR Ort = 'z'")));
    EXPECT_EQ(rs.GetAbsolutePosition(), 2);
    // A FindNext that finds nothing leaves the current row where it was, at 2.
    EXPECT_FALSE(rs.FindNext(QStringLiteral("[Name] = 'B' OR Ort = 'z'")));
    EXPECT_EQ(rs.GetAbsolutePosition(), 2);
}

TEST(EngineSchema, FieldsIndexesAndAutoIncrement) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("s.mdb"));
    makeTable(path, QStringLiteral("T"), {QStringLiteral("A")}, {{QStringLiteral("x")}, {QStringLiteral("y")}});
    CDaoDatabase db;
    db.Open(path);
    CDaoTableDef td(&db);
    // Opening an absent table gives ErrItemNotFound; "t" finds T, and GetName reports the name as
    // stored, not as asked.
    EXPECT_EQ(errorOf([&] { td.Open(QStringLiteral("Fehlt")); }), dao::ErrItemNotFound);
    td.Open(QStringLiteral("t"));
    EXPECT_EQ(td.GetName(), QStringLiteral("T"));
    CDaoFieldInfo info;
    EXPECT_EQ(errorOf([&] { td.GetFieldInfo(QStringLiteral("ID"), info); }), dao::ErrItemNotFound);
    // a field created on an existing table exists at once; existing rows are numbered
    td.CreateField(QStringLiteral("ID"), dao::dbLong, 4, dao::dbAutoIncrField);
    // The lookup by "id" finds ID, so field names compare without regard to case, which is also
    // why creating "id" below clashes with ErrFieldExists.
    td.GetFieldInfo(QStringLiteral("id"), info);
    EXPECT_EQ(info.m_nType, dao::dbLong);
    EXPECT_TRUE(info.m_lAttributes & dao::dbAutoIncrField);
    EXPECT_EQ(errorOf([&] { td.CreateField(QStringLiteral("id"), dao::dbText, 10); }), dao::ErrFieldExists);
    // A ] in a field name is refused with ErrInvalidName.
    EXPECT_EQ(errorOf([&] { td.CreateField(QStringLiteral("a]b"), dao::dbText, 10); }), dao::ErrInvalidName);
    CDaoIndexInfo index;
    index.m_strName = QStringLiteral("PrimaryIndex");
    index.m_strField = QStringLiteral("ID");
    // The index on ID is primary, unique and required; its uniqueness is what rejects the
    // duplicate 3 further down.
    index.m_bPrimary = index.m_bUnique = index.m_bRequired = true;
    td.CreateIndex(index);
    EXPECT_EQ(td.GetIndexCount(), 1);
    CDaoRecordset rs(&db);
    rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from T"));
    // The two rows that existed before the field was added read 1 and 2.
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("ID")).toInt(), 1);
    rs.MoveNext();
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("ID")).toInt(), 2);
    rs.AddNew();
    rs.Update(); // ID 3
    rs.AddNew();
    rs.SetFieldValue(QStringLiteral("ID"), 10L); // explicit values are accepted
    rs.Update();
    rs.AddNew();
    // Numbering continues from the explicit 10, so this row gets 11 rather than 4.
    rs.Update(); // ID 11
    rs.AddNew();
    rs.SetFieldValue(QStringLiteral("ID"), 3L);
    // 3 already exists, so the unique index rejects it at Update, not at SetFieldValue;
    // CancelUpdate then drops the pending row, leaving 11 as the last one.
    EXPECT_EQ(errorOf([&] { rs.Update(); }), dao::ErrDuplicateValue);
    rs.CancelUpdate();
    rs.MoveLast();
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("ID")).toInt(), 11);
    // A dbLong field reads back as an int QVariant.
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("ID")).typeId(), QMetaType::Int);
    rs.Close();
    db.Close();

    // After reopening, the index and its attributes are still there, and the file holds one table.
    db.Open(path);
    td.Open(QStringLiteral("T"));
    EXPECT_EQ(td.GetIndexCount(), 1);
    td.GetIndexInfo(0, index);
    EXPECT_TRUE(index.m_bPrimary);
    EXPECT_EQ(index.m_strField, QStringLiteral("ID"));
    EXPECT_EQ(db.GetTableDefCount(), 1);
    db.Close();
}

TEST(EngineSchema, FieldRulesAreEnforcedAtUpdate) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("r.mdb"));
    CDaoDatabase db;
    // Create makes a new file; the table def's Create, the CreateField calls and Append then build
    // T before any record set opens it.
    db.Create(path, QString::fromLatin1(dao::dbLangGeneral), dao::dbVersion40);
    CDaoTableDef td(&db);
    td.Create(QStringLiteral("T"));
    CDaoFieldInfo kurz;
    kurz.m_strName = QStringLiteral("Kurz");
    kurz.m_lSize = 3;
    kurz.m_bAllowZeroLength = false;
    // Kurz takes text of at most 3 characters and no empty string; the other CDaoFieldInfo members
    // keep their defaults.
    td.CreateField(kurz);
    CDaoFieldInfo pflicht;
    pflicht.m_strName = QStringLiteral("Pflicht");
    pflicht.m_bRequired = true;
    // The default is given as a quoted literal; the row stores vorgabe without the quotes.
    pflicht.m_strDefaultValue = QStringLiteral("\"vorgabe\"");
    td.CreateField(pflicht);
    td.CreateField(QStringLiteral("Zahl"), dao::dbLong, 4);
    td.CreateField(QStringLiteral("Memo"), dao::dbMemo, 0, dao::dbUpdatableField);
    td.Append();
    CDaoRecordset rs(&db);
    rs.Open(&td);
    rs.AddNew();
    // Length is checked as soon as the value is set: "vier" has 4 characters against a size of 3.
    EXPECT_EQ(errorOf([&] { rs.SetFieldValue(QStringLiteral("Kurz"), QStringLiteral("vier")); }),
              dao::ErrFieldTooSmall);
    // Text for a long field must convert to a number: "zwölf" fails with ErrConversion, while "12"
    // is taken as 12.
    EXPECT_EQ(errorOf([&] { rs.SetFieldValue(QStringLiteral("Zahl"), QStringLiteral("zwölf")); }), dao::ErrConversion);
    rs.SetFieldValue(QStringLiteral("Zahl"), QStringLiteral("12"));
    rs.SetFieldValue(QStringLiteral("Memo"), QString(1000, QLatin1Char('m')));
    // SetFieldValue accepts the empty string; the zero-length rule is checked only at Update.
    rs.SetFieldValue(QStringLiteral("Kurz"), QStringLiteral(""));
    EXPECT_EQ(errorOf([&] { rs.Update(); }), dao::ErrZeroLength);
    rs.SetFieldValue(QStringLiteral("Kurz"), QStringLiteral("abc"));
    rs.Update();
    rs.MoveFirst();
    // Pflicht was never set, so the new row took its default.
    EXPECT_EQ(rs.GetFieldValueText(QStringLiteral("Pflicht")), QStringLiteral("vorgabe"));
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Zahl")).toInt(), 12);
    EXPECT_EQ(rs.GetFieldValueText(QStringLiteral("Memo")).size(), 1000);
    rs.Edit();
    rs.SetFieldValueNull(QStringLiteral("Pflicht"));
    // A required field set to null is refused at Update with ErrRequired.
    EXPECT_EQ(errorOf([&] { rs.Update(); }), dao::ErrRequired);
    // A freshly opened set that has neither AddNew nor Edit pending refuses any SetFieldValue with
    // ErrUpdateWithoutEdit.
    EXPECT_EQ(errorOf([&] {
                  CDaoRecordset other(&db);
                  other.Open(&td);
                  other.SetFieldValue(0, QStringLiteral("x"));
              }),
              dao::ErrUpdateWithoutEdit);
}

TEST(EngineSchema, PasswordChangeNeedsExclusiveOpenAndTakesEffect) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("k.mdb"));
    makeTable(path, QStringLiteral("T"), {QStringLiteral("A")}, {{QStringLiteral("geheim")}}, QStringLiteral("alt"));
    // With a password, neither the stored value nor the SQLite file header appears in the raw
    // bytes of the file.
    EXPECT_FALSE(daotest::fileBytes(path).contains("geheim"));
    EXPECT_FALSE(daotest::fileBytes(path).startsWith("SQLite format 3"));
    EXPECT_EQ(column(path, QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("alt")), QStringList({"geheim"}));
    {
        CDaoDatabase db;
        // Opened with false as the second argument, SetPassword fails with ErrFileLocked; with
        // true, below, it succeeds.
        db.Open(path, false, false, QStringLiteral(";PWD=alt"));
        EXPECT_EQ(errorOf([&] { db.SetPassword(QStringLiteral("alt"), QStringLiteral("neu")); }), dao::ErrFileLocked);
    }
    {
        CDaoDatabase db;
        // The key name in the connect string matches without regard to case, ";pwd=" as well as
        // ";PWD=".
        db.Open(path, true, false, QStringLiteral(";pwd=alt"));
        db.SetPassword(QStringLiteral("alt"), QStringLiteral("neu"));
        db.Close();
    }
    // After the change, the old password, no password and "NEU" all fail, so the password itself
    // compares with case while the key name does not.
    for (const char* connect : {";PWD=alt", "", ";PWD=NEU"}) {
        CDaoDatabase db;
        EXPECT_EQ(errorOf([&] { db.Open(path, false, false, QString::fromLatin1(connect)); }), dao::ErrWrongPassword)
            << connect;
    }
    EXPECT_EQ(column(path, QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("neu")), QStringList({"geheim"}));
}

TEST(EngineTransactions, AnErrorEndingTheWorkLeavesTheFileAsItWas) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("t.mdb"));
    makeTable(path, QStringLiteral("T"), {QStringLiteral("A"), QStringLiteral("B")}, {{QStringLiteral("1"), {}}});
    const QByteArray before = daotest::fileBytes(path);
    try {
        CDaoDatabase db;
        db.Open(path);
        CDaoRecordset rs(&db);
        rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from T"));
        rs.Edit();
        rs.SetFieldValue(0, QStringLiteral("geändert"));
        rs.Update();
        rs.AddNew();
        rs.Update();
        rs.Edit();
        rs.SetFieldValue(1, QString(300, QLatin1Char('x'))); // too long: ends the work
        // This Update throws, so db.Close is never reached, and the earlier edit and append made
        // in the same open must be undone with it.
        rs.Update();
        db.Close();
        FAIL() << "no error";
    } catch (const CDaoException& e) {
        EXPECT_EQ(e.GetErrorCode(), dao::ErrFieldTooSmall);
        // The description names the offending field in quotes.
        EXPECT_TRUE(e.GetDescription().contains(QStringLiteral("'B'")));
    }
    // The file is byte for byte as it was, and A still holds only the original 1.
    EXPECT_EQ(daotest::fileBytes(path), before);
    EXPECT_EQ(column(path, QStringLiteral("T"), QStringLiteral("A")), QStringList({"1"}));
}

} // namespace
