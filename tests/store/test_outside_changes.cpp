// What the books go through beside this program: another program on the same file at the same moment, the
// stock sqlcipher shell deleting rows, a file whose permissions change, a first page overwritten. Each time
// the program must go on taking entries, and name the book's state truly.
#include "StoreFixture.h"

#include "tests/support/DaoFailure.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/DaoFaultHook.h"
#include "platform/dao/DaoKeyCache.h"
#include "resources/StringTable.h"
#include "store/Passwords.h"
#include "tests/support/TestSeed.h"
#include "tests/support/Waits.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>

#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using W = CWaffenDaten;

using OutsideChangesTest = StoreFixture;

// The exit code of a child's exit status, or -1 when it did not exit.
int exitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Appends an entry as the register program does (a new row, then its weapon block); its position, or -1
// when the engine refused it.
int appendEntry(const QString& path, const QString& number) {
    try {
        const int position = W::AppendNew(path);
        W entry;
        entry.setValue(W::Eingangsdatum, QStringLiteral("02.01.2026"));
        entry.setValue(W::Waffennummer, number);
        return entry.Write(path, position, 1, 0, 0, 0, 0) == 1 ? position : -1;
    } catch (const CDaoException&) {
        return -1;
    }
}

// Appends the entries N-0, N-1, ... to the book, as the register program does.
void appendNumbered(const QString& path, int count) {
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(appendEntry(path, QStringLiteral("N-%1").arg(i)), i);
}

// The weapon numbers of the book in its order, read position by position as the main list does.
std::string numbersOf(const QString& path) {
    QStringList numbers;
    const int count = W::Count(path);
    for (int i = 0; i < count; ++i) {
        W entry;
        numbers << (entry.Read(path, i) == 1 ? entry.value(W::Waffennummer) : QStringLiteral("<fehlt>"));
    }
    return numbers.join(QLatin1Char(' ')).toStdString();
}

// Two carry-overs into one target and a third from the first source again, in one process: each finds both
// books sound. While the target is open for writing, the source takes an entry, here and in the stock
// shell.
TEST_F(OutsideChangesTest, CarryOversIntoOneTargetLeaveTheSourceFree) {
    const QString y2024 = makeBook(QStringLiteral("Korvalisto 2024"));
    const QString y2025 = makeBook(QStringLiteral("Korvalisto 2025"));
    ASSERT_EQ(appendEntry(y2024, QStringLiteral("A-2024")), 0);
    ASSERT_EQ(appendEntry(y2025, QStringLiteral("B-2025")), 0);
    ASSERT_EQ(appendEntry(y2025, QStringLiteral("C-2025")), 1);
    const QString target = m_folder.file(QStringLiteral("Korvalisto 2026.MDB"));
    const QString name = QStringLiteral("Korvalisto 2026"), today = QStringLiteral("02.01.2026");

    EXPECT_EQ(daoFailureOf([&] { EXPECT_EQ(W::CarryOver(y2025, target, name, today, {}), 2); }).code, 0);
    EXPECT_EQ(daoFailureOf([&] { EXPECT_EQ(W::CarryOver(y2024, target, name, today, {}), 1); }).code, 0);
    ASSERT_EQ(appendEntry(y2025, QStringLiteral("D-2025")), 2);
    EXPECT_EQ(daoFailureOf([&] { EXPECT_EQ(W::CarryOver(y2025, target, name, today, {}), 1); }).code, 0);
    EXPECT_EQ(numbersOf(target), "B-2025 C-2025 A-2024 D-2025");

    CDaoDatabase open;
    store::OpenKeyed(open, target, false, false, store::PasswordRole::YearBook);
    EXPECT_EQ(appendEntry(y2025, QStringLiteral("E-2025")), 3);
    const auto [out, err] = inStockShell(y2025, "UPDATE Waffen SET Waffenart = 'Flinte' WHERE __seq = 3;\n");
    EXPECT_EQ(err, QByteArray());
    open.Close();
    EXPECT_EQ(numbersOf(y2025), "B-2025 C-2025 D-2025 E-2025");
}

// Whether thread `thread` of this process sleeps in a system call (as SQLite's busy handler does while it
// waits for another program's lock).
bool sleeps(long thread) {
    QFile call(QStringLiteral("/proc/self/task/%1/syscall").arg(thread));
    if (!call.open(QIODevice::ReadOnly))
        return false;
    const long number = call.readAll().split(' ').value(0).toLong();
    return number == SYS_nanosleep || number == SYS_clock_nanosleep;
}

// Another program holds the write lock and inserts the first row of an empty book, without the hidden
// sequence number, while this program opens the book to append: the row is numbered in the same open, and
// the book takes entries here and in a fresh process. The order is forced: the other program tells when it
// holds the lock, commits only once the open waits for it, and tells when its commit has landed.
TEST_F(OutsideChangesTest, ARowAnotherProgramInsertsDuringTheOpenIsNumbered) {
    const QString path = makeBook(QStringLiteral("Korvalisto 2026"));
    W::EnsureKey(path);
    int told[2], go[2];
    ASSERT_EQ(::pipe(told), 0);
    ASSERT_EQ(::pipe(go), 0);
    const QByteArray file = QFile::encodeName(path);
    const QByteArray key = dao::DaoKeyCache::rawKeyText(store::Password(store::PasswordRole::YearBook));
    const pid_t writer = ::fork();
    if (writer == 0) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray setUp = "PRAGMA key = \"" + key +
                                 "\"; PRAGMA cipher_page_size = 4096; BEGIN IMMEDIATE;"
                                 " INSERT INTO Waffen (ID, Eingangsdatum, Waffennummer)"
                                 " VALUES (1, '01.02.2026', 'Fremd');";
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, setUp.constData(), nullptr, nullptr, nullptr);
        char mark = rc == SQLITE_OK ? 'y' : 'n';
        if (::write(told[1], &mark, 1) != 1 || ::read(go[0], &mark, 1) != 1)
            ::_exit(3);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        mark = rc == SQLITE_OK ? 'c' : 'n';
        if (::write(told[1], &mark, 1) != 1)
            ::_exit(3);
        sqlite3_close(db);
        ::_exit(rc == SQLITE_OK ? 0 : 2);
    }
    const auto closePipes = qScopeGuard([&] {
        for (int end : {told[0], told[1], go[0], go[1]})
            ::close(end);
    });
    char mark = 0;
    ASSERT_EQ(::read(told[0], &mark, 1), 1);
    ASSERT_EQ(mark, 'y');
    // The append runs beside this thread, which lets the other program commit once the append's open waits
    // for the lock.
    std::atomic<long> appender{0};
    int mine = -2;
    std::thread append([&] {
        appender = long(::syscall(SYS_gettid));
        mine = appendEntry(path, QStringLiteral("Eigen-1"));
    });
    QElapsedTimer guard;
    guard.start();
    bool waited = false;
    while (!waited && guard.elapsed() < testwait::kHangGuardMs) {
        waited = appender != 0 && sleeps(appender);
        if (!waited)
            ::usleep(200);
    }
    EXPECT_TRUE(waited) << "the append's open did not wait for the other program's lock";
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    ASSERT_EQ(::read(told[0], &mark, 1), 1);
    EXPECT_EQ(mark, 'c'); // the commit has landed
    append.join();
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(numbersOf(path), "Fremd Eigen-1");
    EXPECT_EQ(appendEntry(path, QStringLiteral("Eigen-2")), 2);
    EXPECT_EQ(exitCode(inChild([&] {
                  if (appendEntry(path, QStringLiteral("Eigen-3")) != 3)
                      return 1;
                  return numbersOf(path) == "Fremd Eigen-1 Eigen-2 Eigen-3" ? 0 : 2;
              })),
              0);
    EXPECT_EQ(appendEntry(path, QStringLiteral("Eigen-4")), 4);
    EXPECT_EQ(inStockShell(path, "SELECT min(__seq), max(__seq), count(*), count(DISTINCT ID) FROM Waffen;\n").first,
              QByteArray("0|4|5|5"));
}

// A book that could only be read (mode 0444) and is then made writable takes the next entry at once. The
// dealer is a normal user: as root every file is writable, so the child that acts drops to one.
TEST_F(OutsideChangesTest, ABookMadeWritableTakesTheNextEntryAtOnce) {
    const QString path = makeBook(QStringLiteral("Korvalisto 2026"));
    ASSERT_EQ(appendEntry(path, QStringLiteral("N-1")), 0);
    const QByteArray file = QFile::encodeName(path);
    const QString folder = m_folder.path();
    const int status = inChild([&] {
        if (::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            QDirIterator all(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
            bool owned = ::chown(QFile::encodeName(folder).constData(), kNobody, kNobody) == 0;
            while (all.hasNext())
                owned = ::chown(QFile::encodeName(all.next()).constData(), kNobody, kNobody) == 0 && owned;
            if (!owned || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                return 10;
        }
        if (::chmod(file.constData(), 0444) != 0)
            return 11;
        W entry;
        entry.setValue(W::Waffennummer, QStringLiteral("N-2"));
        if (const long refused = StoreFixture::errorOf([&] { entry.Write(path, -1, 1, 0, 0, 0, 0); });
            refused != dao::ErrReadOnly)
            return 12;
        // An open for writing that writes nothing succeeds on the file that can only be read.
        if (StoreFixture::errorOf([&] { W::EnsureKey(path); }) != 0)
            return 13;
        if (::chmod(file.constData(), 0600) != 0)
            return 14;
        if (appendEntry(path, QStringLiteral("N-2")) != 1)
            return 15;
        return numbersOf(path) == "N-1 N-2" ? 0 : 16;
    });
    EXPECT_EQ(exitCode(status), 0);
}

// Rows the stock shell deletes, first, middle or last: the book holds what is left, in its order, and takes
// new entries under IDs it does not hold yet. The list's first read of the book, which only reads, has the
// rows numbered anew.
TEST_F(OutsideChangesTest, ABookAnotherToolShortenedTakesNewEntries) {
    const struct {
        const char* what;
        const char* sql;
        int rows;         // left
        std::string left; // their numbers
    } cases[] = {
        {"the first row", "DELETE FROM Waffen WHERE __seq = 0;\n", 3, "N-1 N-2 N-3"},
        {"a middle row", "DELETE FROM Waffen WHERE __seq = 1;\n", 3, "N-0 N-2 N-3"},
        {"the last row", "DELETE FROM Waffen WHERE __seq = 3;\n", 3, "N-0 N-1 N-2"},
        {"two rows", "DELETE FROM Waffen WHERE __seq IN (0, 2);\n", 2, "N-1 N-3"},
        // The form before marked no deletes: its rows are counted until its first open for writing.
        {"a middle row of a book of the form before",
         "DROP TRIGGER \"__dao_gap_Waffen\"; DROP TABLE __dao_gap; PRAGMA user_version = 4;\n"
         "DELETE FROM Waffen WHERE __seq = 2;\n",
         3, "N-0 N-1 N-3"},
        // The form after it marked only deletes: its rows are counted, and its IDs looked at, at its first open
        // for writing, which brings it to the current form.
        {"an insert far above into a book of the form that marked only deletes",
         "DROP TRIGGER \"__dao_mark_neu_Waffen\"; DROP TRIGGER \"__dao_mark_satz_Waffen\"; PRAGMA user_version = 5;\n"
         "INSERT INTO Waffen (__seq, ID, Waffennummer) VALUES (100, 9, 'X');\n",
         5, "N-0 N-1 N-2 N-3 X"},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = makeBook(QStringLiteral("Korvalisto %1").arg(2000 + number++));
        appendNumbered(path, 4);
        const auto [out, err] = inStockShell(path, c.sql);
        ASSERT_EQ(err, QByteArray());

        EXPECT_EQ(W::Count(path), c.rows);
        EXPECT_EQ(numbersOf(path), c.left);
        EXPECT_EQ(appendEntry(path, QStringLiteral("Neu-1")), c.rows);
        EXPECT_EQ(appendEntry(path, QStringLiteral("Neu-2")), c.rows + 1);
        EXPECT_EQ(numbersOf(path), c.left + " Neu-1 Neu-2");
        EXPECT_EQ(inStockShell(path, "SELECT count(*) = count(DISTINCT ID) FROM Waffen;\n").first, QByteArray("1"));
    }
}

// What the book holds, read as the dealer sees it: its count, then the weapon number of every position.
std::string bookSeen(const QString& path) {
    try {
        return std::to_string(W::Count(path)) + ": " + numbersOf(path);
    } catch (const CDaoException& e) {
        return "engine error " + std::to_string(e.GetErrorCode());
    }
}

// The IDs that more than one row of the book holds, or empty.
std::string idsDoubled(const QString& path) {
    CDaoDatabase database;
    store::OpenKeyed(database, path, false, true, store::PasswordRole::YearBook);
    CDaoRecordset rows(&database);
    rows.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Waffen"));
    QSet<QString> seen;
    std::string doubled;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        const QString id = rows.GetFieldValueText(QStringLiteral("ID"));
        if (seen.contains(id))
            doubled += "ID " + id.toStdString() + " doubled; ";
        seen.insert(id);
    }
    database.Close();
    return doubled;
}

// Three entries appended as the entry sheet does, then the book read again; what went wrong, or empty.
std::string threeAppendsTo(const QString& path, const std::string& before) {
    const int rows = W::Count(path);
    for (int i = 1; i <= 3; ++i) {
        const int position = appendEntry(path, QStringLiteral("Neu-%1").arg(i));
        if (position != rows + i - 1)
            return "append " + std::to_string(i) + " gave position " + std::to_string(position);
    }
    const std::string after = numbersOf(path);
    const std::string wanted = (before.empty() ? std::string() : before + " ") + "Neu-1 Neu-2 Neu-3";
    if (after != wanted)
        return "after the appends: " + after;
    return idsDoubled(path);
}

// Statements of every kind that another program can run on a sound book of five entries through the stock
// shell: whatever it did, the next open here and in a fresh process counts what the book holds, reads every
// row at its position and takes new entries. Each case runs on two books: one this process meets first,
// with its connection of the book kept from before, one a fresh process meets first.
TEST_F(OutsideChangesTest, WhateverAnotherProgramDidTheBookCountsReadsAndTakesEntries) {
    const struct {
        const char* what;
        const char* sql;
        bool refused;       // the shell refuses the statement (a constraint), and the book stays as it was
        std::string wanted; // the count and the numbers after
    } cases[] = {
        {"delete of the first row", "DELETE FROM Waffen WHERE __seq = 0;", false, "4: N-1 N-2 N-3 N-4"},
        {"delete of a middle row", "DELETE FROM Waffen WHERE __seq = 2;", false, "4: N-0 N-1 N-3 N-4"},
        {"delete of the last row", "DELETE FROM Waffen WHERE __seq = 4;", false, "4: N-0 N-1 N-2 N-3"},
        {"delete of every row", "DELETE FROM Waffen;", false, "0: "},
        {"insert with a sequence number far above the rest",
         "INSERT INTO Waffen (__seq, ID, Waffennummer) VALUES (100, 6, 'X');", false, "6: N-0 N-1 N-2 N-3 N-4 X"},
        {"insert with a negative sequence number", "INSERT INTO Waffen (__seq, ID, Waffennummer) VALUES (-3, 6, 'X');",
         false, "6: X N-0 N-1 N-2 N-3 N-4"},
        {"insert with the sequence number of a row", "INSERT INTO Waffen (__seq, ID, Waffennummer) VALUES (2, 6, 'X');",
         true, "5: N-0 N-1 N-2 N-3 N-4"},
        {"insert without a sequence number or an ID", "INSERT INTO Waffen (Waffennummer) VALUES ('X');", false,
         "6: N-0 N-1 N-2 N-3 N-4 X"},
        {"update of a sequence number", "UPDATE Waffen SET __seq = 10 WHERE __seq = 1;", false,
         "5: N-0 N-2 N-3 N-4 N-1"},
        {"update of a sequence number below the rest", "UPDATE Waffen SET __seq = -7 WHERE __seq = 3;", false,
         "5: N-3 N-0 N-1 N-2 N-4"},
        {"update of an ID onto another row's", "UPDATE Waffen SET ID = 2 WHERE __seq = 0;", true,
         "5: N-0 N-1 N-2 N-3 N-4"},
        {"update of an ID onto the next", "UPDATE Waffen SET ID = 6 WHERE __seq = 0;", false, "5: N-0 N-1 N-2 N-3 N-4"},
        {"update of an ID a few above", "UPDATE Waffen SET ID = 7 WHERE __seq = 1;", false, "5: N-0 N-1 N-2 N-3 N-4"},
        {"update of an ID far above", "UPDATE Waffen SET ID = 1000 WHERE __seq = 2;", false, "5: N-0 N-1 N-2 N-3 N-4"},
        {"IDs 1, 5, 3", "DELETE FROM Waffen WHERE __seq > 2; UPDATE Waffen SET ID = 5 WHERE __seq = 1;", false,
         "3: N-0 N-1 N-2"},
        {"insert or replace of a row's ID",
         "INSERT OR REPLACE INTO Waffen (__seq, ID, Waffennummer) VALUES (7, 3, 'R');", false, "5: N-0 N-1 N-3 N-4 R"},
        {"insert or replace of a row's sequence number",
         "INSERT OR REPLACE INTO Waffen (__seq, ID, Waffennummer) VALUES (1, 2, 'R');", false, "5: N-0 R N-2 N-3 N-4"},
        {"update or replace of a sequence number", "UPDATE OR REPLACE Waffen SET __seq = 1 WHERE __seq = 3;", false,
         "4: N-0 N-3 N-2 N-4"},
        {"update or replace of an ID", "UPDATE OR REPLACE Waffen SET ID = 2 WHERE __seq = 0;", false,
         "4: N-0 N-2 N-3 N-4"},
        {"delete, then insert",
         "DELETE FROM Waffen WHERE __seq = 1; INSERT INTO Waffen (ID, Waffennummer) VALUES (2, 'X');", false,
         "5: N-0 N-2 N-3 N-4 X"},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool freshFirst : {false, true}) {
            SCOPED_TRACE(freshFirst ? "a fresh process first" : "this process first");
            const QString path = makeBook(QStringLiteral("Korvalisto %1").arg(2000 + number++));
            appendNumbered(path, 5);
            const auto [out, err] = inStockShell(path, QByteArray(c.sql) + "\n");
            EXPECT_EQ(err.isEmpty(), !c.refused) << err.toStdString();
            const std::string numbers = c.wanted.substr(c.wanted.find(": ") + 2);
            const auto check = [&](const std::string& before) -> std::string {
                if (const std::string seen = bookSeen(path); seen != before)
                    return "seen " + seen;
                return threeAppendsTo(path, before.substr(before.find(": ") + 2));
            };
            const std::string afterFirst = std::to_string(std::stoi(c.wanted) + 3) + ": " +
                                           (numbers.empty() ? "" : numbers + " ") + "Neu-1 Neu-2 Neu-3";
            const auto inFresh = [&](const std::string& before) {
                int pipe[2];
                if (::pipe(pipe) != 0)
                    return std::string("no pipe");
                const int status = inChild([&] {
                    ::close(pipe[0]);
                    const std::string result = check(before);
                    const bool sent = ::write(pipe[1], result.data(), result.size()) == ssize_t(result.size());
                    ::close(pipe[1]);
                    return sent ? 0 : 1;
                });
                ::close(pipe[1]);
                std::string result;
                char buffer[512];
                for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof(buffer))) > 0;)
                    result.append(buffer, size_t(n));
                ::close(pipe[0]);
                return exitCode(status) == 0 ? result : "the fresh process ended with " + std::to_string(status);
            };
            if (freshFirst) {
                EXPECT_EQ(inFresh(c.wanted), "");
                EXPECT_EQ(check(afterFirst), "");
            } else {
                EXPECT_EQ(check(c.wanted), "");
                EXPECT_EQ(inFresh(afterFirst), "");
            }
        }
    }
}

// An operation that ends early after another program deleted a row (its engine error, its commit failing,
// its database destroyed without Close as on any exception) leaves the book numbered for the next one: the
// entry written is the one named.
TEST_F(OutsideChangesTest, AfterAFailedOperationTheEntryWrittenIsTheOneNamed) {
    enum How { AppendRefused, CommitRefused, NotClosed };
    const struct {
        const char* what;
        How how;
    } cases[] = {
        {"an append that the engine refuses", AppendRefused},
        {"an append whose commit fails", CommitRefused},
        {"an open destroyed without Close", NotClosed},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = makeBook(QStringLiteral("Korvalisto %1").arg(2000 + number++));
        appendNumbered(path, 4);
        ASSERT_EQ(inStockShell(path, "DELETE FROM Waffen WHERE __seq = 1;\n").second, QByteArray());
        switch (c.how) {
        case AppendRefused:
            dao::failWriteAfter(1, dao::ErrConversion);
            EXPECT_EQ(errorOf([&] { W::AppendNew(path); }), dao::ErrConversion);
            break;
        case CommitRefused:
            dao::failCommitAfter(1, dao::ErrDiskFull);
            EXPECT_EQ(errorOf([&] { W::AppendNew(path); }), dao::ErrDiskFull);
            break;
        case NotClosed: {
            CDaoDatabase database;
            store::OpenKeyed(database, path, false, false, store::PasswordRole::YearBook);
            break;
        }
        }
        dao::clearWriteFault();
        W entry;
        ASSERT_EQ(entry.Read(path, 2), 1);
        EXPECT_EQ(entry.value(W::Waffennummer), QStringLiteral("N-3"));
        entry.setValue(W::Waffenart, QStringLiteral("Geschrieben"));
        ASSERT_EQ(errorOf([&] { EXPECT_EQ(entry.Write(path, 2, 1, 0, 0, 0, 0), 1); }), 0);
        EXPECT_EQ(bookSeen(path), "3: N-0 N-2 N-3");
        EXPECT_EQ(inStockShell(path, "SELECT group_concat(Waffennummer || '=' || ifnull(Waffenart, ''), ' ')"
                                     " FROM (SELECT * FROM Waffen ORDER BY __seq);\n")
                      .first,
                  QByteArray("N-0= N-2= N-3=Geschrieben"));
        EXPECT_EQ(threeAppendsTo(path, "N-0 N-2 N-3"), "");
    }
}

// An ID at the field's limit that another program wrote: an append is refused with a message that names the
// book, nothing is written, and the book still reads and takes writes into its entries.
TEST_F(OutsideChangesTest, AnIdAtItsLimitRefusesTheAppendByNameAndWritesNothing) {
    const QString path = makeBook(QStringLiteral("Korvalisto 2026"));
    appendNumbered(path, 3);
    ASSERT_EQ(inStockShell(path, "UPDATE Waffen SET ID = 2147483647 WHERE __seq = 1;\n").second, QByteArray());
    const std::function<void()> appends[] = {
        [&] { W::AppendNew(path); },
        [&] {
            W entry;
            entry.setValue(W::Waffennummer, QStringLiteral("Neu"));
            entry.AppendEntry(path);
        },
        [&] {
            W entry;
            entry.setValue(W::Waffennummer, QStringLiteral("Neu"));
            entry.Write(path, -1, 1, 0, 0, 0, 0);
        },
    };
    for (const auto& append : appends) {
        const DaoFailure failure = daoFailureOf(append);
        EXPECT_EQ(failure.code, dao::ErrIdLimit);
        EXPECT_EQ(failure.text, resources::LoadString(60000 + int(dao::ErrIdLimit)).arg(path));
        EXPECT_TRUE(failure.text.contains(path));
        EXPECT_EQ(bookSeen(path), "3: N-0 N-1 N-2");
    }
    const QString target = m_folder.file(QStringLiteral("Korvalisto 2027.MDB"));
    W::CreateYearDatabase(target);
    ASSERT_EQ(inStockShell(target, "INSERT INTO Waffen (ID, Waffennummer) VALUES (2147483647, 'Alt');\n").second,
              QByteArray());
    const DaoFailure carried = daoFailureOf(
        [&] { W::CarryOver(path, target, QStringLiteral("Korvalisto 2027"), QStringLiteral("02.01.2027")); });
    EXPECT_EQ(carried.code, dao::ErrIdLimit);
    EXPECT_TRUE(carried.text.contains(target));
    EXPECT_EQ(bookSeen(target), "1: Alt");
    EXPECT_EQ(W::CountCurrent(path), 3);
    W entry;
    ASSERT_EQ(entry.Read(path, 1), 1);
    entry.setValue(W::Waffenart, QStringLiteral("Geschrieben"));
    EXPECT_EQ(entry.Write(path, 1, 1, 0, 0, 0, 0), 1);
}

// A book whose first page, with the salt every page's code depends on, was overwritten: with a salt the engine
// never draws (one byte repeated) it is known to be damaged; with other bytes it cannot be told from a book
// of another data folder, and the message says both and points to the backup. The book stays as it is.
TEST_F(OutsideChangesTest, ABookWithItsSaltOverwrittenIsNamedDamagedOrBoth) {
    const unsigned seed = testseed::seed();
    SCOPED_TRACE(testseed::note(seed));
    QRandomGenerator generator(seed);
    QByteArray random(4096, '\0');
    for (char& byte : random)
        byte = char(generator.bounded(256));
    const struct {
        const char* what;
        QByteArray bytes; // written over the start of the file
        long code;
    } cases[] = {
        {"zeros over the salt", QByteArray(16, '\0'), dao::ErrDamaged},
        {"zeros over the first page", QByteArray(4096, '\0'), dao::ErrDamaged},
        {"random bytes over the first page", random, store::ErrForeignDataKey},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = makeBook(QStringLiteral("Korvalisto %1").arg(2000 + number++));
        ASSERT_EQ(appendEntry(path, QStringLiteral("N-1")), 0);
        {
            QFile book(path);
            ASSERT_TRUE(book.open(QIODevice::ReadWrite));
            ASSERT_EQ(book.write(c.bytes), c.bytes.size());
        }
        const QByteArray before = bytes(path);
        const DaoFailure failure = daoFailureOf([&] { W::Count(path); });
        EXPECT_EQ(failure.code, c.code);
        if (c.code == store::ErrForeignDataKey) {
            EXPECT_EQ(failure.text, resources::LoadString(63903).arg(path, QStringLiteral("Korvalisto_Daten.key")));
            EXPECT_TRUE(failure.text.contains(QStringLiteral("beschädigt")));
            EXPECT_TRUE(failure.text.contains(QStringLiteral("Datensicherung")));
        }
        EXPECT_EQ(bytes(path), before);
    }
}

} // namespace
