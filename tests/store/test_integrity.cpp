#include "StoreFixture.h"

#include "tests/support/DaoFailure.h"
#include "tests/support/OwnerOnlyCheck.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/DaoBackend.h"
#include "platform/dao/DaoKeyCache.h"
#include "platform/dao/SqlCipherCriteria.h"
#include "resources/StringTable.h"
#include "store/CBehoerdeDaten.h"
#include "store/CKundeDaten.h"
#include "store/Passwords.h"
#include "tests/support/TestSeed.h"
#include "tests/support/Waits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using W = CWaffenDaten;

bool isPlainSqlite(const QByteArray& bytes) {
    return bytes.startsWith(QByteArray("SQLite format 3\0", 16));
}

using IntegrityTest = StoreFixture;

TEST_F(IntegrityTest, APlainCopyInPlaceOfAKeyedBookIsRefusedByName) {
    const QString path = makeBook(QStringLiteral("Korvalisto 2006"), 2);
    // The same book without its key, as a copy made with another tool would be.
    W::SetPassword(path, store::Password(store::PasswordRole::YearBook), QString());
    ASSERT_TRUE(isPlainSqlite(bytes(path)));
    const QByteArray before = bytes(path);
    const QString expected = resources::LoadString(63901).arg(path);
    const std::function<void()> operations[] = {
        [&] { W::Count(path); },
        [&] { W().Read(path, 0); },
        [&] { W().Write(path, -1, 1, 0, 0, 0, 0); },
        [&] { W::AppendNew(path); },
        [&] { W::CountInPeriod(path, QStringLiteral("01.01.2006"), QStringLiteral("31.12.2006"), 1); },
    };
    for (const auto& operation : operations) {
        const DaoFailure failure = daoFailureOf(operation);
        EXPECT_EQ(failure.code, dao::ErrNotKeyed);
        EXPECT_EQ(failure.text, expected);
    }
    EXPECT_EQ(bytes(path), before);
    // A role without a password still opens plain files.
    CDaoDatabase plain;
    EXPECT_NO_THROW(plain.Open(path, false, true, QString()));
}

TEST_F(IntegrityTest, AFileUnderABooksNameThatIsNoBookIsNamedPlainlyAndLeftAsItIs) {
    for (const QByteArray& content : {QByteArray(), QByteArray("halb geschrieben")}) {
        const QString path = m_folder.write(QStringLiteral("Korvalisto 2008.MDB"), content);
        const DaoFailure failure = daoFailureOf([&] { W::Count(path); });
        EXPECT_EQ(failure.code, dao::ErrUnrecognizedFormat);
        EXPECT_EQ(failure.text, resources::LoadString(63343).arg(path));
        EXPECT_EQ(daoFailureOf([&] { W::CreateYearDatabase(path); }).code, dao::ErrDatabaseExists);
        EXPECT_EQ(bytes(path), content);
    }
}

TEST_F(IntegrityTest, WithoutTheKeyFileNoKeyedBookIsMadeOrWritten) {
    EXPECT_FALSE(store::LoadPasswords(m_folder.file(QStringLiteral("fehlt.key"))));
    const QString book = makeBook(QStringLiteral("Korvalisto 2006"), 1);
    const QByteArray before = bytes(book);
    for (int role = 0; role < int(store::PasswordRole::None); ++role)
        store::SetPassword(store::PasswordRole(role), QString());
    // The customer picker finds no address book and creates it: refused, and no file is left.
    const QString customers = m_folder.file(QStringLiteral("Adresse_Kunde.MDB"));
    const DaoFailure created = daoFailureOf([&] { CKundeDaten::CreateDatabase(customers); });
    EXPECT_EQ(created.code, store::ErrPasswordMissing);
    EXPECT_EQ(created.text, resources::LoadString(63902).arg(customers));
    EXPECT_FALSE(QFileInfo::exists(customers));
    EXPECT_FALSE(QFileInfo::exists(dao::temporaryPathOf(customers)));
    EXPECT_EQ(daoFailureOf([&] { W::CreateYearDatabase(m_folder.file(QStringLiteral("Neu.MDB"))); }).code,
              store::ErrPasswordMissing);
    EXPECT_EQ(daoFailureOf([&] { W().Write(book, -1, 1, 0, 0, 0, 0); }).code, store::ErrPasswordMissing);
    EXPECT_EQ(daoFailureOf([&] { W::Count(book); }).code, store::ErrPasswordMissing);
    EXPECT_EQ(bytes(book), before);
}

TEST_F(IntegrityTest, TheKeyFileIsTrimmedAndItsPermissionsAreChecked) {
    const QString key =
        m_folder.write(QStringLiteral("blank.key"), "[Kennwoerter]\nJahrbuch = jahr-pw \t\nBehoerden=b \n"
                                                    "Kunden=k\nLayout=l\nKatalog=  kat\n");
    ASSERT_TRUE(store::LoadPasswords(key));
    EXPECT_EQ(store::Password(store::PasswordRole::YearBook), QStringLiteral("jahr-pw"));
    EXPECT_EQ(store::Password(store::PasswordRole::AuthorityBook), QStringLiteral("b"));
    EXPECT_EQ(store::Password(store::PasswordRole::Catalogue), QStringLiteral("kat"));
    const struct {
        QFile::Permissions permissions;
        bool readableByOthers;
    } cases[] = {
        {QFile::ReadOwner | QFile::WriteOwner, false},
        {QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup, true},
        {QFile::ReadOwner | QFile::ReadOther, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QFile::setPermissions(key, c.permissions));
        EXPECT_EQ(store::KeyFileReadableByOthers(key), c.readableByOthers) << int(c.permissions);
    }
}

// Classifies what a creation left under the book's name.
enum class Left { Nothing, Whole, Plain, Broken };

Left whatIsLeft(const QString& path) {
    if (!QFileInfo::exists(path))
        return Left::Nothing;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && isPlainSqlite(file.read(16)))
        return Left::Plain;
    try {
        if (W::Count(path) != 0 || W().Write(path, -1, 1, 0, 0, 0, 0) != 1 || W::Count(path) != 1)
            return Left::Broken;
    } catch (const CDaoException&) {
        return Left::Broken;
    }
    return Left::Whole;
}

// Kills `work`, run in a child, at random moments: how long one whole run in a child lasts sets their range
// (a quarter beyond it included). The moments come from a seed that a failure prints.
class KilledAtRandom {
public:
    explicit KilledAtRandom(const std::function<void()>& work) : m_work(work), m_delays(m_seed) {
        QElapsedTimer clock;
        clock.start();
        inChild([&] {
            m_work();
            return 0;
        });
        m_lasting = std::max<qint64>(clock.nsecsElapsed() / 1000, 1000);
    }
    std::string trace() const { return testseed::note(m_seed); }
    // One run, killed.
    void run() {
        const pid_t pid = ::fork();
        if (pid == 0) {
            try {
                m_work();
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        ::usleep(useconds_t(m_delays.bounded(int(m_lasting * 5 / 4))));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }

private:
    std::function<void()> m_work;
    const unsigned m_seed = testseed::seed();
    QRandomGenerator m_delays;
    qint64 m_lasting = 1000;
};

TEST_F(IntegrityTest, ACreationKilledAtAnyMomentLeavesAWholeBookOrNone) {
    const QString path = m_folder.file(QStringLiteral("Korvalisto 2007.MDB"));
    // One creation here derives the key, so the children need not; one whole creation in a child sets the
    // range of the kill moments.
    W::CreateYearDatabase(path);
    QFile::remove(path);
    KilledAtRandom creation([&] { W::CreateYearDatabase(path); });
    SCOPED_TRACE(creation.trace());
    ASSERT_EQ(whatIsLeft(path), Left::Whole);
    QFile::remove(path);
    constexpr int kRuns = 60;
    int left[4] = {};
    for (int run = 0; run < kRuns; ++run) {
        creation.run();
        const Left what = whatIsLeft(path);
        ++left[int(what)];
        EXPECT_TRUE(what == Left::Nothing || what == Left::Whole) << "run " << run << ": " << int(what);
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
    }
    std::printf("creations killed: %d; whole books %d, none %d, plain %d, broken %d\n", kRuns, left[int(Left::Whole)],
                left[int(Left::Nothing)], left[int(Left::Plain)], left[int(Left::Broken)]);
    // A creation after the kills finds the name free, whatever the last one left in its temporary file.
    W::CreateYearDatabase(path);
    EXPECT_EQ(whatIsLeft(path), Left::Whole);
}

// The step of a book of the form before (whose triggers marked only deletes, with a row another program
// inserted far above the rest) to the current form, killed at any moment: the book is of the one form or the
// other, whole, and reads and takes entries either way.
TEST_F(IntegrityTest, TheStepToTheCurrentFormKilledAtAnyMomentIsAllOrNothing) {
    constexpr int kRows = 300;
    const QString path = makeBook(QStringLiteral("Korvalisto 2006"), kRows);
    const auto [out, err] =
        inStockShell(path, "DROP TRIGGER \"__dao_mark_neu_Waffen\"; DROP TRIGGER \"__dao_mark_satz_Waffen\";"
                           " PRAGMA user_version = 5;\n"
                           "INSERT INTO Waffen (__seq, ID, Waffennummer) VALUES (5000, 7000, 'X');\n");
    ASSERT_EQ(err, QByteArray());
    const QByteArray before = bytes(path);
    const auto putBack = [&] {
        QFile::remove(path + QStringLiteral("-journal"));
        QFile book(path);
        return book.open(QIODevice::WriteOnly | QIODevice::Truncate) && book.write(before) == before.size();
    };
    KilledAtRandom firstOpen([&] { W::EnsureKey(path); });
    SCOPED_TRACE(firstOpen.trace());
    constexpr int kRuns = 30;
    int upgraded = 0;
    for (int run = 0; run < kRuns; ++run) {
        ASSERT_TRUE(putBack());
        firstOpen.run();
        // The stock shell rolls back what a killed step left in the journal, as any first open does.
        const auto [form, err2] = inStockShell(path, "PRAGMA user_version;\n"
                                                     "SELECT count(*) FROM sqlite_master WHERE type = 'trigger';\n"
                                                     "SELECT max(__seq) FROM Waffen;\nPRAGMA integrity_check;\n");
        ASSERT_EQ(err2, QByteArray());
        EXPECT_TRUE(form == "5\n3\n5000\nok" || form == "6\n5\n300\nok") << "run " << run << ": " << form.toStdString();
        upgraded += form.startsWith("6\n") ? 1 : 0;
        EXPECT_EQ(W::Count(path), kRows + 1) << "run " << run;
        W last;
        ASSERT_EQ(last.Read(path, kRows), 1);
        EXPECT_EQ(last.value(W::Waffennummer), QStringLiteral("X"));
        EXPECT_EQ(W::AppendNew(path), kRows + 1) << "run " << run;
    }
    std::printf("steps to the current form killed: %d; of the current form after it %d\n", kRuns, upgraded);
}

TEST_F(IntegrityTest, AJournalLeftByAKilledWriteIsRolledBackByTheFirstOpenEvenReadOnly) {
    const QString path = makeBook(QStringLiteral("Korvalisto 2006"), 3);
    const QString journal = path + QStringLiteral("-journal");
    const int status = inChild([&] {
        CDaoDatabase db;
        db.Open(path, false, false, store::ConnectText(store::PasswordRole::YearBook));
        CDaoRecordset rs(&db);
        rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Waffen"));
        // Enough rows that the write spills into the file itself before the kill.
        for (int i = 0; i < 3000; ++i) {
            rs.AddNew();
            rs.SetFieldValue(QStringLiteral("Waffe Bemerkung"), QString(200, QLatin1Char('x')));
            rs.Update();
        }
        ::raise(SIGKILL);
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(QFileInfo(journal).size() > 0);
    EXPECT_EQ(W::Count(path), 3); // the list's read-only count
    EXPECT_FALSE(QFileInfo::exists(journal));
    for (int i = 0; i < 3; ++i) {
        W entry;
        ASSERT_EQ(entry.Read(path, i), 1);
        EXPECT_EQ(entry.value(W::Waffennummer), QStringLiteral("N%1").arg(i));
    }
}

// In a child: a small file system of its own (a tmpfs in a private mount namespace) or, where mounting is
// not allowed, a file-size limit; writes entries into a new book there until one fails and hands back that
// failure through a pipe: "<code>\n<text>".
QByteArray fillUntilFull(const QString& folder) {
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {};
    inChild([&] {
        ::close(pipe[0]);
        const QByteArray where = QFile::encodeName(folder);
        const bool mounted = ::unshare(CLONE_NEWNS) == 0 &&
                             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                             ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=160k") == 0;
        if (!mounted) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{160 * 1024, 160 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        const QString path = folder + QStringLiteral("Korvalisto 2006.MDB");
        DaoFailure failure = daoFailureOf([&] {
            W::CreateYearDatabase(path);
            for (int i = 0; i < 100000; ++i) {
                W entry;
                entry.setValue(W::Waffennummer, QString(250, QLatin1Char('0' + i % 10)));
                entry.Write(path, -1, 1, 0, 0, 0, 0);
            }
        });
        const QByteArray report = QByteArray(mounted ? "tmpfs" : "rlimit") + '\n' +
                                  QByteArray::number(qint64(failure.code)) + '\n' + failure.text.toUtf8();
        const bool written = ::write(pipe[1], report.constData(), size_t(report.size())) == ssize_t(report.size());
        ::close(pipe[1]);
        return written ? 0 : 1;
    });
    ::close(pipe[1]);
    QByteArray report;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof(buffer))) > 0;)
        report.append(buffer, n);
    ::close(pipe[0]);
    return report;
}

TEST_F(IntegrityTest, AFullDiskIsReportedInGermanWithTheFileName) {
    const QString folder = m_folder.file(QStringLiteral("klein/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QList<QByteArray> report = fillUntilFull(folder).split('\n');
    ASSERT_EQ(report.size(), 3);
    std::printf("full file system made with: %s\n", report[0].constData());
    const long code = report[1].toLong();
    const QString text = QString::fromUtf8(report[2]);
    // A file-size limit shows as an error of the medium rather than as a full disk.
    if (report[0] == "tmpfs")
        EXPECT_EQ(code, dao::ErrDiskFull) << text.toStdString();
    else
        EXPECT_TRUE(code == dao::ErrDiskFull || code == dao::ErrIoError) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Korvalisto 2006.MDB"))) << text.toStdString();
    EXPECT_EQ(text,
              resources::LoadString(60000 + int(code)).arg(text.mid(text.indexOf(u'\'') + 1).section(u'\'', 0, 0)));
    for (const char* english : {"disk", "full", "database", "error"})
        EXPECT_FALSE(text.contains(QLatin1String(english), Qt::CaseInsensitive)) << text.toStdString();
}

TEST_F(IntegrityTest, ANewBookPassesTheStandardShellsIntegrityCheck) {
    const QString path = makeBook(QStringLiteral("Korvalisto 2006"), 5);
    W::CountInPeriod(path, QStringLiteral("01.01.2006"), QStringLiteral("31.12.2006"), 1);
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {path});
    ASSERT_TRUE(shell.waitForStarted(testwait::kHangGuardMs))
        << "the sqlcipher shell is needed (Debian package sqlcipher)";
    const QByteArray key = dao::DaoKeyCache::rawKeyText(store::Password(store::PasswordRole::YearBook));
    shell.write("PRAGMA key = \"" + key +
                "\";\nPRAGMA cipher_page_size = 4096;\nPRAGMA integrity_check;\n"
                "UPDATE Waffen SET Waffenart = 'Kurzwaffe' WHERE __seq = 0;\n");
    shell.closeWriteChannel();
    ASSERT_TRUE(shell.waitForFinished(testwait::kHangGuardMs));
    EXPECT_EQ(shell.readAllStandardOutput().trimmed(), QByteArray("ok"));
    EXPECT_EQ(shell.readAllStandardError(), QByteArray());
    W entry;
    ASSERT_EQ(entry.Read(path, 0), 1);
    EXPECT_EQ(entry.value(W::Waffenart), QStringLiteral("Kurzwaffe"));
    EXPECT_EQ(W::CountInPeriod(path, QStringLiteral("01.01.2006"), QStringLiteral("31.12.2006"), 1), 5);
}

// Whatever the umask, every file the store makes or writes anew is the owner's alone.
TEST_F(IntegrityTest, EveryFileTheStoreMakesIsTheOwnersAlone) {
    const ScopedUmask umask(022);
    const QString book = makeBook(QStringLiteral("Korvalisto 2006"), 2);
    const QString customers = m_folder.file(QStringLiteral("Adresse_Kunde.MDB"));
    const QString authorities = m_folder.file(QStringLiteral("Adresse_Behörde.MDB"));
    const QString rekeyed = m_folder.file(QStringLiteral("Korvalisto 2005.MDB"));
    const QString carried = m_folder.file(QStringLiteral("Korvalisto 2007.MDB"));
    CKundeDaten::CreateDatabase(customers);
    CBehoerdeDaten::CreateDatabase(authorities);
    // A book of an earlier build, readable by all, is written anew under another key.
    QFile::copy(book, rekeyed);
    QFile::setPermissions(rekeyed, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString password = store::Password(store::PasswordRole::YearBook);
    W::SetPassword(rekeyed, password, password + QStringLiteral("-neu"));
    W::CarryOver(book, carried, QStringLiteral("Korvalisto 2007"), QStringLiteral("31.12.2006"), {});
    for (const QString& path : {book, customers, authorities, rekeyed, carried})
        EXPECT_EQ(permissionsOf(path), 0600) << path.toStdString();
}

// What the stock shell changes, the stock and period queries and the duplicate test see at once.
TEST_F(IntegrityTest, DatesChangedByTheStockShellAreFoundByTheirNewDate) {
    const QString path = makeBook(QStringLiteral("Korvalisto 2006"), 4); // in on 01.02.2006, in stock
    const auto [out, err] = inStockShell(path, "UPDATE Waffen SET Eingangsdatum = '05.05.2007' WHERE __seq = 1;\n"
                                               "UPDATE Waffen SET Ausgangsdatum = '05.06.2006' WHERE __seq = 2;\n"
                                               "UPDATE Waffen SET Waffennummer = 'ÄX-9', Waffenhersteller = 'H',"
                                               " Waffenkaliber = 'K', \"Vorbesitzer Name\" = 'M' WHERE __seq = 3;\n"
                                               "INSERT INTO Waffen (__seq, Eingangsdatum, Waffennummer)"
                                               " VALUES (4, '31.12.2006', 'Neu');\n");
    ASSERT_EQ(err, QByteArray());
    const QString from2006 = QStringLiteral("01.01.2006"), to2006 = QStringLiteral("31.12.2006");
    EXPECT_EQ(W::CountInPeriod(path, from2006, to2006, 1), 4);
    EXPECT_EQ(W::CountInPeriod(path, QStringLiteral("01.01.2007"), QStringLiteral("31.12.2007"), 1), 1);
    EXPECT_EQ(W::IndexInPeriod(path, 0, QStringLiteral("01.01.2007"), QStringLiteral("31.12.2007"), 1), 1);
    EXPECT_EQ(W::IndexInPeriod(path, 3, from2006, to2006, 1), 4);
    EXPECT_EQ(W::CountInPeriod(path, from2006, to2006, 2), 1);
    EXPECT_EQ(W::IndexInPeriod(path, 0, from2006, to2006, 3), 2);
    EXPECT_EQ(W::CountCurrent(path), 4);
    EXPECT_EQ(W::IndexOfCurrent(path, 2), 3);
    const QString h = QStringLiteral("h"), k = QStringLiteral("k"), m = QStringLiteral("m");
    EXPECT_EQ(W::FindDuplicate(path, QStringLiteral("äx-9"), h, k, m), 1);
    EXPECT_EQ(W::FindDuplicate(path, QStringLiteral("N3"), h, k, m), 0);
}

// Rows that the stock shell inserts without the hidden sequence number take SQLite's own numbers (1 in an
// empty table); every row of such a book lists, read-only as the main list reads it or for writing.
TEST_F(IntegrityTest, RowsInsertedByTheStockShellWithoutASequenceNumberAllList) {
    const struct {
        const char* what;
        int rows;      // the book's rows before
        bool readOnly; // the first open after the shell
    } cases[] = {
        {"empty book, then the list", 0, true},
        {"empty book, then an entry", 0, false},
        {"book with rows, then the list", 2, true},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = makeBook(QStringLiteral("Korvalisto %1").arg(2006 + number++), c.rows);
        const auto [out, err] = inStockShell(path, "INSERT INTO Waffen (ID, Eingangsdatum, Waffenart, Waffennummer)"
                                                   " VALUES (1, '01.02.2006', 'Büchse', 'N-1');\n"
                                                   "INSERT INTO Waffen (ID, Eingangsdatum, Waffenart, Waffennummer)"
                                                   " VALUES (2, '02.02.2006', 'Flinte', 'N-2');\n");
        ASSERT_EQ(err, QByteArray());
        if (!c.readOnly) {
            W added;
            added.setValue(W::Waffennummer, QStringLiteral("N-3"));
            ASSERT_EQ(added.Write(path, -1, 1, 0, 0, 0, 0), 1);
        }
        const int expected = c.rows + 2 + (c.readOnly ? 0 : 1);
        ASSERT_EQ(W::Count(path), expected);
        QStringList numbers;
        {
            CDaoDatabase database;
            store::OpenKeyed(database, path, false, true, store::PasswordRole::YearBook);
            CDaoRecordset recordset(&database);
            recordset.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Waffen"));
            for (recordset.MoveFirst(); !recordset.IsEOF(); recordset.MoveNext())
                numbers << recordset.GetFieldValueText(QStringLiteral("Waffennummer"));
        }
        QStringList wanted;
        for (int i = 0; i < c.rows; ++i)
            wanted << QStringLiteral("N%1").arg(i);
        wanted << QStringLiteral("N-1") << QStringLiteral("N-2");
        if (!c.readOnly)
            wanted << QStringLiteral("N-3");
        EXPECT_EQ(numbers, wanted);
        W entry;
        ASSERT_EQ(entry.Read(path, c.rows), 1);
        EXPECT_EQ(entry.value(W::Waffenart), QStringLiteral("Büchse"));
        EXPECT_EQ(inStockShell(path, "SELECT min(__seq), max(__seq), count(*) FROM Waffen;\n").first,
                  QStringLiteral("0|%1|%2").arg(expected - 1).arg(expected).toUtf8());
    }
}

// A book this process closed and something else then changed or put in its place is read as it is on the
// disk at the next open: a file renamed over it, its folder swapped for another one as a restore does, and
// rows the stock shell added in place without a sequence number, the file time put back (they are numbered
// at the next open as always).
TEST_F(IntegrityTest, ABookChangedOrReplacedAfterItsCloseIsReadAnew) {
    enum How { RenamedOver, FolderSwapped, AddedInPlaceTimeKept };
    const struct {
        const char* what;
        How how;
        int rows;         // the book's rows before
        int rowsAfter;    // and after
        QString lastText; // the weapon number of the last row after
    } cases[] = {
        {"another book renamed over it", RenamedOver, 2, 3, QStringLiteral("N2")},
        {"its folder swapped for another", FolderSwapped, 2, 3, QStringLiteral("N2")},
        {"rows added in place, the file time put back", AddedInPlaceTimeKept, 0, 1, QStringLiteral("M0")},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = m_folder.file(QStringLiteral("Daten%1").arg(number));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString name = QStringLiteral("Daten%1/Korvalisto 2006").arg(number++);
        const QString path = makeBook(name, c.rows);
        ASSERT_EQ(W::Count(path), c.rows);
        if (c.how == AddedInPlaceTimeKept) {
            struct stat before;
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
            const auto [out, err] = inStockShell(
                path, "INSERT INTO Waffen (ID, Eingangsdatum, Waffennummer) VALUES (1, '01.02.2006', 'M0');\n");
            ASSERT_EQ(err, QByteArray());
            const timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
            struct stat after;
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
            ASSERT_EQ(after.st_size, before.st_size);
        } else {
            const QString other = makeBook(name + QStringLiteral(" neu"), c.rowsAfter);
            if (c.how == RenamedOver) {
                ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
            } else {
                const QString side = folder + QStringLiteral("-neu");
                ASSERT_TRUE(QDir().mkpath(side));
                ASSERT_TRUE(QFile::rename(other, side + QStringLiteral("/Korvalisto 2006.MDB")));
                ASSERT_TRUE(QFile::rename(folder, folder + QStringLiteral("-alt")));
                ASSERT_TRUE(QFile::rename(side, folder));
            }
        }
        EXPECT_EQ(W::Count(path), c.rowsAfter);
        W entry;
        ASSERT_EQ(entry.Read(path, c.rowsAfter - 1), 1);
        EXPECT_EQ(entry.value(W::Waffennummer), c.lastText);
    }
}

// A wrong password never opens a book, also right after the right one did.
TEST_F(IntegrityTest, AWrongPasswordIsRefusedRightAfterTheRightOneOpened) {
    const QString path = makeBook(QStringLiteral("Korvalisto 2006"), 1);
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "for writing");
        ASSERT_EQ(W::Count(path), 1);
        {
            CDaoDatabase right;
            store::OpenKeyed(right, path, false, readOnly, store::PasswordRole::YearBook);
        }
        CDaoDatabase wrong;
        EXPECT_EQ(errorOf([&] { wrong.Open(path, false, readOnly, QStringLiteral(";PWD=falsch")); }),
                  dao::ErrWrongPassword);
    }
}

// The key column of every row holds what the date key of the stored text is, for every form of date
// the key takes, whoever wrote the row.
TEST_F(IntegrityTest, TheFileKeepsTheDateKeyOfEveryFormOfDate) {
    const QString path = makeBook(QStringLiteral("Korvalisto 2006"));
    const QStringList dates = {"31.12.2006", "1.2.2006",  "01.02", "5.2006",  "2006",   "",
                               " ",          ".",         "..",    "a.b.c.d", "31.12.", ".12.2006",
                               "3111",       "1.2.3.4.5", "ä.ö.ü", "31.12.26"};
    QByteArray sql;
    for (int i = 0; i < dates.size(); ++i) {
        W entry;
        entry.setValue(W::Eingangsdatum, QStringLiteral("x"));
        ASSERT_EQ(entry.Write(path, -1, 1, 0, 0, 0, 0), 1);
        sql += "UPDATE Waffen SET Eingangsdatum = '" + dates[i].toUtf8() + "' WHERE __seq = " + QByteArray::number(i) +
               ";\n";
    }
    sql += "INSERT INTO Waffen (__seq) VALUES (" + QByteArray::number(dates.size()) +
           ");\n"
           "INSERT INTO Waffen (__seq, Eingangsdatum) VALUES (" +
           QByteArray::number(dates.size() + 1) +
           ", 20061231);\n"
           "SELECT h.hidden FROM __dao_seek h WHERE h.field = 'Eingangsdatum' AND h.kind = 0;\n";
    const auto [column, err] = inStockShell(path, sql);
    ASSERT_EQ(err, QByteArray());
    ASSERT_FALSE(column.isEmpty());
    const auto [keys, err2] = inStockShell(path, "SELECT \"" + column + "\" || '|' FROM Waffen ORDER BY __seq;\n");
    ASSERT_EQ(err2, QByteArray());
    const QStringList expected = QStringList(dates) << QString() << QStringLiteral("20061231");
    const QList<QByteArray> lines = keys.split('\n');
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(QString::fromUtf8(lines[i]), W::DateKey(expected[i]) + u'|') << expected[i].toStdString();
}

// Writes of every kind by another program, with the shell's recursive triggers on: replaced, inserted
// without a date, changed to and from Null or to a number; the stock and period queries and the duplicate
// test see each at once.
TEST_F(IntegrityTest, EveryKindOfOutsideWriteKeepsTheSeekKeys) {
    const QString path = makeBook(QStringLiteral("Korvalisto 2006"), 4); // in on 01.02.2006, in stock
    const auto [out, err] = inStockShell(
        path,
        "PRAGMA recursive_triggers = ON;\n"
        "INSERT OR REPLACE INTO Waffen (__seq, ID, Eingangsdatum, Waffennummer) VALUES (0, 1, '07.07.2007', 'R');\n"
        "UPDATE Waffen SET Eingangsdatum = NULL, Ausgangsdatum = '02.02.2006' WHERE __seq = 1;\n"
        "REPLACE INTO Waffen (__seq, ID, Waffennummer, Waffenhersteller, Waffenkaliber, \"Vorbesitzer Name\")"
        " VALUES (4, 5, 'Ohne Datum', 'H', 'K', 'M');\n"
        "UPDATE Waffen SET Ausgangsdatum = NULL WHERE __seq = 1;\n"
        "UPDATE Waffen SET Ausgangsdatum = 20060303 WHERE __seq = 2;\n"
        "PRAGMA integrity_check;\n");
    ASSERT_EQ(err, QByteArray());
    EXPECT_EQ(out, QByteArray("ok"));
    const QString from2006 = QStringLiteral("01.01.2006"), to2006 = QStringLiteral("31.12.2006");
    EXPECT_EQ(W::CountInPeriod(path, QStringLiteral("01.01.2007"), QStringLiteral("31.12.2007"), 1), 1);
    EXPECT_EQ(W::IndexInPeriod(path, 0, QStringLiteral("01.01.2007"), QStringLiteral("31.12.2007"), 1), 0);
    EXPECT_EQ(W::CountInPeriod(path, from2006, to2006, 1), 2);
    // The number's text is its date key.
    EXPECT_EQ(W::CountInPeriod(path, from2006, to2006, 2), 1);
    EXPECT_EQ(W::IndexInPeriod(path, 0, from2006, to2006, 2), 2);
    EXPECT_EQ(W::CountCurrent(path), 4);
    EXPECT_EQ(W::IndexOfCurrent(path, 1), 1);
    EXPECT_EQ(W::IndexOfCurrent(path, 3), 4);
    const QString h = QStringLiteral("h"), k = QStringLiteral("k"), m = QStringLiteral("m");
    EXPECT_EQ(W::FindDuplicate(path, QStringLiteral("ohne datum"), h, k, m), 1);
    EXPECT_EQ(W::AppendNew(path), 5);
    EXPECT_EQ(W::CountCurrent(path), 5);
    // The program's own write keys its row as the file would: the same key of every folded letter.
    W entry;
    for (const auto& [field, text] : {std::pair{W::Waffennummer, "ÖL-ſ1 K"},
                                      {W::Waffenhersteller, "H"},
                                      {W::Waffenkaliber, "K"},
                                      {W::VorbesitzerName, "M"}})
        entry.setValue(field, QString::fromUtf8(text));
    ASSERT_EQ(entry.Write(path, 5, 1, 1, 0, 0, 0), 1);
    EXPECT_EQ(W::FindDuplicate(path, QStringLiteral("öl-s1 k"), h, k, m), 1);
    const auto [same, err2] =
        inStockShell(path, "SELECT count(*) FROM Waffen WHERE __seek3 IS"
                           " (SELECT __seek3 FROM Waffen WHERE __seq = 5);\n"
                           "UPDATE Waffen SET Waffennummer = Waffennummer || '' WHERE __seq = 5;\n"
                           "SELECT __seek3 FROM Waffen WHERE __seq = 5;\n");
    ASSERT_EQ(err2, QByteArray());
    EXPECT_EQ(same, QByteArray("1\nöl-s1 k"));
}

// A book's form is told by its format number: a new book has the current one, and a number this build
// does not know (a later build's) leaves the book unread and unchanged.
TEST_F(IntegrityTest, ABookOfALaterFormIsRefusedAndLeftAsItIs) {
    const QString path = makeBook(QStringLiteral("Korvalisto 2006"), 2);
    const auto [number, err] = inStockShell(path, "PRAGMA user_version;\n");
    ASSERT_EQ(err, QByteArray());
    EXPECT_EQ(number, QByteArray("6"));
    ASSERT_EQ(inStockShell(path, "PRAGMA user_version = 7;\n").second, QByteArray());
    const QByteArray before = bytes(path);
    for (const std::function<void()>& operation : std::initializer_list<std::function<void()>>{
             [&] { W::Count(path); }, [&] { W().Write(path, -1, 1, 0, 0, 0, 0); }, [&] { W::AppendNew(path); }}) {
        const DaoFailure failure = daoFailureOf(operation);
        EXPECT_EQ(failure.code, dao::ErrUnrecognizedFormat);
        EXPECT_EQ(failure.text, resources::LoadString(63343).arg(path));
    }
    EXPECT_EQ(bytes(path), before);
}

} // namespace

namespace {

// Turns a new book into the form of the earlier build: seek indexes on expressions over the engine's
// functions and no hidden key columns in the engine's description. The builds before the format number
// left it at 0.
void makeEarlierForm(const QString& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(dao::SqlCipherCriteria::registerFunctions(db), SQLITE_OK);
    const QByteArray key = "PRAGMA key = \"" +
                           dao::DaoKeyCache::rawKeyText(store::Password(store::PasswordRole::YearBook)) +
                           "\"; PRAGMA cipher_page_size = 4096;";
    ASSERT_EQ(sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    QByteArray sql = "BEGIN;";
    sqlite3_stmt* seeks = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT field, kind FROM __dao_seek ORDER BY rowid", -1, &seeks, nullptr),
              SQLITE_OK);
    for (int i = 0; sqlite3_step(seeks) == SQLITE_ROW; ++i) {
        const QByteArray name = "\"__dao_seek_Waffen_" + QByteArray::number(i) + "\"";
        const QByteArray field = reinterpret_cast<const char*>(sqlite3_column_text(seeks, 0));
        const QByteArray function =
            sqlite3_column_int(seeks, 1) == dao::SeekIndex::DateKey ? "dao_datekey" : "dao_fold";
        sql += "DROP INDEX " + name + "; CREATE INDEX " + name + " ON Waffen (" + function + "(\"" + field + "\"));";
    }
    sqlite3_finalize(seeks);
    sql += "CREATE TABLE earlier (tbl TEXT NOT NULL, field TEXT NOT NULL, kind INTEGER NOT NULL);"
           "INSERT INTO earlier SELECT tbl, field, kind FROM __dao_seek ORDER BY rowid; DROP TABLE __dao_seek;"
           "ALTER TABLE earlier RENAME TO __dao_seek; PRAGMA user_version = 0; COMMIT;";
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close_v2(db);
}

TEST_F(IntegrityTest, BooksOfTheEarlierFormGiveTheSameAnswers) {
    const QString path = makeBook(QStringLiteral("Korvalisto 2006"), 4);
    makeEarlierForm(path);
    W entry;
    entry.setValue(W::Eingangsdatum, QStringLiteral("15.03.2006"));
    entry.setValue(W::Waffennummer, QStringLiteral("Neu-1"));
    entry.setValue(W::Waffenhersteller, QStringLiteral("H"));
    entry.setValue(W::Waffenkaliber, QStringLiteral("K"));
    entry.setValue(W::VorbesitzerName, QStringLiteral("Meier"));
    ASSERT_EQ(entry.Write(path, -1, 1, 1, 0, 0, 0), 1);
    W removal;
    removal.setValue(W::Ausgangsdatum, QStringLiteral("20.03.2006"));
    removal.setValue(W::AustragungName, QStringLiteral("Käufer"));
    ASSERT_EQ(removal.Write(path, 1, 0, 0, 1, 0, 0), 1);
    EXPECT_EQ(W::CountCurrent(path), 4);
    EXPECT_EQ(W::IndexOfCurrent(path, 1), 2);
    EXPECT_EQ(W::IndexInPeriod(path, 0, QStringLiteral("01.01.2006"), QStringLiteral("31.03.2006"), 3), 1);
    EXPECT_EQ(W::CountInPeriod(path, QStringLiteral("01.03.2006"), QStringLiteral("31.03.2006"), 1), 1);
    EXPECT_EQ(W::CountInPeriod(path, QStringLiteral("01.01.2006"), QStringLiteral("31.12.2006"), 1), 5);
    EXPECT_EQ(W::IndexInPeriod(path, 0, QStringLiteral("01.03.2006"), QStringLiteral("31.03.2006"), 1), 4);
    EXPECT_EQ(W::FindDuplicate(path, QStringLiteral("neu-1"), QStringLiteral("h"), QStringLiteral("k"),
                               QStringLiteral("meier")),
              1);
    EXPECT_EQ(W::AppendNew(path), 5);
    const auto [out, err] = inStockShell(path, "UPDATE Waffen SET Eingangsdatum = '01.01.2007' WHERE __seq = 4;\n");
    ASSERT_EQ(err, QByteArray());
    EXPECT_EQ(W::CountInPeriod(path, QStringLiteral("01.03.2006"), QStringLiteral("31.03.2006"), 1), 0);
}

// The carry-over writes the source book through the target's connection; a source of the earlier form is
// brought to the current one first, so the marks it writes are found by their keys.
TEST_F(IntegrityTest, ACarryOverFromABookOfTheEarlierFormMarksItWithItsKeys) {
    const QString source = makeBook(QStringLiteral("Korvalisto 2006"), 3);
    makeEarlierForm(source);
    const QString target = m_folder.file(QStringLiteral("Korvalisto 2007.MDB"));
    EXPECT_EQ(W::CarryOver(source, target, QStringLiteral("Korvalisto 2007"), QStringLiteral("31.12.2006"), {}), 3);
    EXPECT_EQ(W::CountCurrent(source), 0);
    EXPECT_EQ(W::CountInPeriod(source, QStringLiteral("01.12.2006"), QStringLiteral("31.12.2006"), 2), 3);
    EXPECT_EQ(W::IndexInPeriod(source, 2, QStringLiteral("01.12.2006"), QStringLiteral("31.12.2006"), 2), 2);
    EXPECT_EQ(W::CountCurrent(target), 3);
    const auto [form, err] = inStockShell(source, "PRAGMA user_version;\nPRAGMA integrity_check;\n");
    ASSERT_EQ(err, QByteArray());
    EXPECT_EQ(form, QByteArray("6\nok"));
}

// A book of the build before: hidden key columns that only the program filled, so another tool's change
// of a date left its key behind. The first open brings the keys back in line and lets the file keep them.
TEST_F(IntegrityTest, BooksWhoseKeysTheProgramFilledAreMendedAtTheirFirstOpen) {
    const QString path = makeBook(QStringLiteral("Korvalisto 2006"), 3);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray sql = "PRAGMA key = \"" +
                           dao::DaoKeyCache::rawKeyText(store::Password(store::PasswordRole::YearBook)) +
                           "\"; PRAGMA cipher_page_size = 4096; BEGIN;"
                           "SELECT 'DROP TRIGGER \"' || name || '\";' FROM sqlite_master WHERE type = 'trigger';";
    QByteArray drops;
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(
                  db, sql.constData(),
                  [](void* out, int, char** values, char**) {
                      *static_cast<QByteArray*>(out) += values[0];
                      return 0;
                  },
                  &drops, &message),
              SQLITE_OK);
    EXPECT_EQ(drops.count("DROP TRIGGER"), 5); // the seek keys' two and the three change marks
    // The old table of seek indexes, and a date changed behind the program's back.
    const QByteArray earlier = drops +
                               "CREATE TABLE earlier (tbl TEXT NOT NULL, field TEXT NOT NULL, kind INTEGER NOT NULL,"
                               " hidden TEXT); INSERT INTO earlier SELECT tbl, field, kind, hidden FROM __dao_seek"
                               " ORDER BY rowid; DROP TABLE __dao_seek; ALTER TABLE earlier RENAME TO __dao_seek;"
                               "UPDATE Waffen SET Eingangsdatum = '05.05.2007' WHERE __seq = 1;"
                               "PRAGMA user_version = 0; COMMIT;";
    EXPECT_EQ(sqlite3_exec(db, earlier.constData(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close_v2(db);
    // The list's read-only count leaves the file as it is; the first open for writing mends it.
    EXPECT_EQ(W::Count(path), 3);
    const QString from = QStringLiteral("01.01.2007"), to = QStringLiteral("31.12.2007");
    EXPECT_EQ(W::CountInPeriod(path, from, to, 1), 1);
    EXPECT_EQ(W::IndexInPeriod(path, 0, from, to, 1), 1);
    EXPECT_EQ(W::CountInPeriod(path, QStringLiteral("01.01.2006"), QStringLiteral("31.12.2006"), 1), 2);
    const auto [out, err] = inStockShell(path, "UPDATE Waffen SET Eingangsdatum = '06.06.2007' WHERE __seq = 2;\n"
                                               "SELECT count(*) FROM sqlite_master WHERE type = 'trigger';\n"
                                               "PRAGMA integrity_check;\n");
    EXPECT_EQ(err, QByteArray());
    EXPECT_EQ(out, QByteArray("5\nok"));
    EXPECT_EQ(W::CountInPeriod(path, from, to, 1), 2);
}

// A book of the builds whose triggers first kept the keys, before the format number: the table of seek
// indexes marks each as kept by the file. It reads as it is and gets the number at its first open for
// writing; a seek index still in the layout before the mark is made anew.
TEST_F(IntegrityTest, BooksOfTheFirstTriggerFormAreNumberedAtTheirFirstOpenForWriting) {
    const QString path = makeBook(QStringLiteral("Korvalisto 2006"), 3);
    const auto [made, err] = inStockShell(
        path, "BEGIN; ALTER TABLE __dao_seek ADD COLUMN filled INTEGER; UPDATE __dao_seek SET filled = 2;"
              " UPDATE __dao_seek SET filled = 1 WHERE rowid = (SELECT max(rowid) FROM __dao_seek);"
              " DROP INDEX \"__dao_seek_Waffen_3\"; CREATE INDEX \"__dao_seek_Waffen_3\" ON Waffen (__seek3);"
              " PRAGMA user_version = 0; COMMIT;\n");
    ASSERT_EQ(err, QByteArray());
    EXPECT_EQ(W::Count(path), 3);
    EXPECT_EQ(W::CountInPeriod(path, QStringLiteral("01.01.2006"), QStringLiteral("31.12.2006"), 1), 3);
    W entry;
    entry.setValue(W::Eingangsdatum, QStringLiteral("03.03.2007"));
    entry.setValue(W::Waffennummer, QStringLiteral("Neu"));
    ASSERT_EQ(entry.Write(path, -1, 1, 0, 0, 0, 0), 1);
    const auto [form, err2] = inStockShell(
        path, "PRAGMA user_version;\nPRAGMA index_info(\"__dao_seek_Waffen_3\");\n"
              "UPDATE Waffen SET Eingangsdatum = '04.04.2007' WHERE __seq = 0;\nPRAGMA integrity_check;\n");
    ASSERT_EQ(err2, QByteArray());
    EXPECT_TRUE(form.startsWith("6\n0|")) << form.toStdString();
    EXPECT_TRUE(form.contains("\n1|")) << form.toStdString(); // the row number follows the key
    EXPECT_TRUE(form.endsWith("ok")) << form.toStdString();
    EXPECT_EQ(W::CountInPeriod(path, QStringLiteral("01.01.2007"), QStringLiteral("31.12.2007"), 1), 2);
    EXPECT_EQ(W::IndexInPeriod(path, 1, QStringLiteral("01.01.2007"), QStringLiteral("31.12.2007"), 1), 3);
    EXPECT_EQ(W::CountCurrent(path), 4);
}

} // namespace
