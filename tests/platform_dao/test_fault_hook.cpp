/*
 * Tests the write-fault hook. failWriteAfter and failCommitAfter arm a failure with a chosen error
 * code on the n-th write or commit, and clearWriteFault disarms it. operation runs one open, work
 * and close cycle on table T of a keyed file. The tests check that the chosen code and its
 * string-table text reach the caller and that the whole operation is rolled back. TearDown clears
 * the hook so an armed fault cannot leak into the next test.
 */
#include "DaoTestTable.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoFaultHook.h"
#include "resources/StringTable.h"
#include "tests/support/DaoFailure.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

using daotest::column;
using daotest::fileBytes;
using daotest::makeTable;

namespace {

// Every fixture file is keyed with this password, and both operation and values pass it.
const QString kPassword = QStringLiteral("pw");

// One operation on table T: open, `work` on the record set, close (commit).
void operation(const QString& path, const std::function<void(CDaoRecordset&)>& work) {
    CDaoDatabase db;
    db.Open(path, false, false, QStringLiteral(";PWD=") + kPassword);
    CDaoRecordset rs(&db);
    rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from T"));
    // An exception from work skips both Close calls, so the operation ends without its commit.
    work(rs);
    rs.Close();
    db.Close();
}

void append(CDaoRecordset& rs, const QString& value) {
    rs.AddNew();
    rs.SetFieldValue(0, value);
    rs.Update();
}

void edit(CDaoRecordset& rs, const QString& value) {
    // edit always changes the first row.
    rs.MoveFirst();
    rs.Edit();
    rs.SetFieldValue(0, value);
    rs.Update();
}

class FaultHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_folder.file(QStringLiteral("t.mdb"));
        makeTable(m_path, QStringLiteral("T"), {QStringLiteral("A")}, {{QStringLiteral("a")}, {QStringLiteral("b")}},
                  kPassword);
    }
    // Disarms any fault a test left armed, fired or not, so it cannot trip a later test.
    void TearDown() override { dao::clearWriteFault(); }
    QStringList values() const { return column(m_path, QStringLiteral("T"), QStringLiteral("A"), kPassword); }

    TempFolder m_folder;
    QString m_path;
};

TEST_F(FaultHookTest, EachKindOfWriteFailsWithTheChosenErrorAndTheOperationIsRolledBack) {
    // n counts the write or commit that fails: with 1 the first fails, with 2 the edit passes and
    // the append fails, and the commit cases fail at Close after both writes.
    const struct {
        const char* name;
        bool commit;
        int n;
        std::function<void(CDaoRecordset&)> work;
    } cases[] = {
        {"add", false, 1, [](CDaoRecordset& rs) { append(rs, QStringLiteral("neu")); }},
        {"edit", false, 1, [](CDaoRecordset& rs) { edit(rs, QStringLiteral("anders")); }},
        {"delete", false, 1,
         [](CDaoRecordset& rs) {
             rs.MoveFirst();
             rs.Delete();
         }},
        // the second write of one operation: the first is undone with it
        {"second write", false, 2,
         [](CDaoRecordset& rs) {
             edit(rs, QStringLiteral("anders"));
             append(rs, QStringLiteral("neu"));
         }},
        {"commit", true, 1,
         [](CDaoRecordset& rs) {
             edit(rs, QStringLiteral("anders"));
             append(rs, QStringLiteral("neu"));
         }},
    };
    for (const auto& c : cases) {
        // Each case runs with two different codes, to show that the code given to the hook is the
        // one reported.
        for (const int error : {int(dao::ErrFileLocked), int(dao::ErrDamaged)}) {
            const QByteArray before = fileBytes(m_path);
            if (c.commit)
                dao::failCommitAfter(c.n, error);
            else
                dao::failWriteAfter(c.n, error);
            const DaoFailure failure = daoFailureOf([&] { operation(m_path, c.work); });
            EXPECT_EQ(failure.code, error) << c.name;
            // The expected text is the string-table entry at 60000 plus the code, with the path
            // filled in.
            EXPECT_EQ(failure.text, resources::LoadString(60000 + error).arg(m_path)) << c.name;
            EXPECT_EQ(fileBytes(m_path), before) << c.name;
            EXPECT_EQ(values(), (QStringList{QStringLiteral("a"), QStringLiteral("b")})) << c.name;
        }
    }
}

TEST_F(FaultHookTest, CountsWritesAcrossOperationsFiresOnceAndCanBeCleared) {
    // The count runs across operations: the append of c is write 1 and goes through, the append of
    // d is write 2 and fails.
    dao::failWriteAfter(2, dao::ErrReadOnly);
    EXPECT_EQ(daoFailureOf([&] { operation(m_path, [](CDaoRecordset& rs) { append(rs, QStringLiteral("c")); }); }).code,
              0);
    EXPECT_EQ(daoFailureOf([&] { operation(m_path, [](CDaoRecordset& rs) { append(rs, QStringLiteral("d")); }); }).code,
              dao::ErrReadOnly);
    // fired: the next write goes through
    EXPECT_EQ(daoFailureOf([&] { operation(m_path, [](CDaoRecordset& rs) { append(rs, QStringLiteral("e")); }); }).code,
              0);
    // reads and commits of unchanged opens are not writes
    dao::failWriteAfter(1, dao::ErrReadOnly);
    dao::failCommitAfter(1, dao::ErrReadOnly);
    // d was rolled back, so the column holds a, b, c and e, and reading it trips neither armed
    // fault.
    EXPECT_EQ(values(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("e")}));
    // clearWriteFault disarms both faults armed above, so appending f succeeds and T holds 5 rows.
    dao::clearWriteFault();
    EXPECT_EQ(daoFailureOf([&] { operation(m_path, [](CDaoRecordset& rs) { append(rs, QStringLiteral("f")); }); }).code,
              0);
    EXPECT_EQ(values().size(), 5);
}

} // namespace
