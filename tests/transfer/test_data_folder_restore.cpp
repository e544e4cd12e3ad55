#include "platform/dao/DaoKeyCache.h"
#include "platform/dao/SqlCipherBackend.h"
#include "platform/system/FolderLock.h"
#include "resources/StringTable.h"
#include "store/CWaffenDaten.h"
#include "store/Passwords.h"
#include "tests/support/LockingProcess.h"
#include "tests/support/OwnerOnlyCheck.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSeed.h"
#include "tests/support/Waits.h"
#include "tests/transfer/NoFileOverride.h"
#include "transfer/DataFolderRestore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Files = QMap<QString, QByteArray>;

// Every file below `folder` with its content, hidden ones included, but for the lock file of a program that
// holds the folder (it lies in the folder only while one does).
Files filesIn(const QString& folder) {
    Files files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(QDir(folder).relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
    }
    files.remove(sys::FolderLock::LockFileName());
    return files;
}

// A data folder "<temp>/daten/DATA/" and a backup "<temp>/stick/15_12_2026_10_00_00/Data/" that holds newer
// versions of most of its files, one file the data folder lacks and one folder; each file is large enough
// that a copy of them takes a while.
struct RestoreFixture {
    TempFolder temp;
    QString parent = temp.path() + "daten/";
    QString data = parent + "DATA/";
    QString backup = temp.path() + "stick/15_12_2026_10_00_00/";
    Files before;
    Files restored;

    explicit RestoreFixture(int books = 3, int size = 1000) {
        for (int i = 0; i < books; ++i) {
            const QString name = QString("Korvalisto %1.MDB").arg(2000 + i);
            before.insert(name, QByteArray(size, char('a' + i % 20)));
            restored.insert(name, QByteArray(size, char('A' + i % 20)));
        }
        before.insert("eigentum.mdb", "eigene Daten");
        before.insert("ab", "zu kurz");
        before.insert(".versteckt/x.ini", "versteckt");
        restored.insert("eigentum.mdb", "eigene Daten aus der Sicherung");
        restored.insert("PC1/Korvalisto_Mervale_Vela.ini", "[Start]\nW=800\n");
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            temp.write("daten/DATA/" + it.key(), it.value());
        for (auto it = restored.cbegin(); it != restored.cend(); ++it)
            temp.write("stick/15_12_2026_10_00_00/Data/" + it.key(), it.value());
        // Nothing is deleted: what the backup does not hold stays.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!restored.contains(it.key()))
                restored.insert(it.key(), it.value());
        }
    }

    // The names beside the data folder, but for the hidden file of its lock, which stays.
    QStringList beside() const {
        QStringList names =
            QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        names.removeAll(".DATA.Sperre");
        return names;
    }
    QString safetyCopy() const { return parent + "Recover_15_12_2026_10_00_05/"; }
};

TEST(DataFolderRestore, RestoresTheBackupOverACopyAndKeepsTheOldFolderAsSafetyCopy) {
    RestoreFixture fx;
    int steps = 0;
    const auto outcome = transfer::RestoreDataFolder(fx.backup, fx.data, "15_12_2026_10_00_05", [&] { ++steps; });
    ASSERT_EQ(outcome.status, transfer::RestoreOutcome::Restored) << outcome.path.toStdString();
    EXPECT_EQ(filesIn(fx.data), fx.restored);
    EXPECT_EQ(outcome.safetyCopy, fx.safetyCopy());
    EXPECT_EQ(filesIn(fx.safetyCopy()), fx.before);
    EXPECT_EQ(fx.beside(), QStringList({"DATA", "Recover_15_12_2026_10_00_05"}));
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(outcome.skipped.isEmpty());
    EXPECT_EQ(transfer::FinishInterruptedRestore(fx.data).status, transfer::InterruptedRestore::None);

    // A second restore in the same second does not touch the first safety copy.
    const auto again = transfer::RestoreDataFolder(fx.backup, fx.data, "15_12_2026_10_00_05");
    ASSERT_EQ(again.status, transfer::RestoreOutcome::Restored);
    EXPECT_EQ(again.safetyCopy, fx.parent + "Recover_15_12_2026_10_00_05_2/");
    EXPECT_EQ(filesIn(fx.safetyCopy()), fx.before);
}

TEST(DataFolderRestore, AFailedCopyLeavesTheDataFolderAndNothingBesideIt) {
    RestoreFixture fx;
    // A backup file that cannot be read stops the copy.
    const QString unreadable = fx.backup + "Data/Korvalisto 2001.MDB";
    ASSERT_EQ(::chmod(QFile::encodeName(unreadable).constData(), 0), 0);
    NoFileOverride asTheDealer;
    const auto outcome = transfer::RestoreDataFolder(fx.backup, fx.data, "15_12_2026_10_00_05");
    EXPECT_EQ(outcome.status, transfer::RestoreOutcome::CopyFailed);
    EXPECT_EQ(outcome.path, unreadable);
    EXPECT_EQ(filesIn(fx.data), fx.before);
    EXPECT_EQ(fx.beside(), QStringList{"DATA"});
}

// The safety copy and the restored folder go beside the data folder; where that place cannot take them, the
// restore does not begin.
TEST(DataFolderRestore, NoRoomBesideTheDataFolderChangesNothing) {
    RestoreFixture fx;
    ASSERT_EQ(::chmod(QFile::encodeName(fx.parent).constData(), 0555), 0);
    transfer::RestoreOutcome outcome;
    {
        NoFileOverride asTheDealer;
        outcome = transfer::RestoreDataFolder(fx.backup, fx.data, "15_12_2026_10_00_05");
    }
    ::chmod(QFile::encodeName(fx.parent).constData(), 0755);
    EXPECT_EQ(outcome.status, transfer::RestoreOutcome::NoRoom);
    EXPECT_EQ(outcome.path, fx.safetyCopy().chopped(1));
    EXPECT_EQ(filesIn(fx.data), fx.before);
    EXPECT_EQ(fx.beside(), QStringList{"DATA"});
}

// A data folder that is a mount point cannot be swapped by rename. The child process mounts a file system of
// its own on the data folder, in a mount namespace of its own; where that is not allowed, the case is
// skipped.
TEST(DataFolderRestore, ADataFolderThatIsAMountPointIsNotRestored) {
    RestoreFixture fx;
    constexpr int kNoMount = 99;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const QByteArray data = QFile::encodeName(fx.data);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("korvalisto-test", data.constData(), "tmpfs", 0, "size=1m") != 0)
            _exit(kNoMount);
        for (auto it = fx.before.cbegin(); it != fx.before.cend(); ++it)
            fx.temp.write("daten/DATA/" + it.key(), it.value());
        const auto outcome = transfer::RestoreDataFolder(fx.backup, fx.data, "15_12_2026_10_00_05");
        const bool unchanged = filesIn(fx.data) == fx.before && fx.beside() == QStringList{"DATA"};
        _exit(unchanged && outcome.path == fx.safetyCopy().chopped(1) ? outcome.status : 100);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoMount)
        GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), transfer::RestoreOutcome::OwnVolume);
}

// Each state a restore can stop in, as the next start finds it: the mark beside the data folder names the
// folder being built and the safety copy.
TEST(DataFolderRestore, TheStartPutsRightARestoreThatStoppedAnywhere) {
    enum Data { DataOld, DataRestored, DataMissing };
    struct Case {
        const char* what;
        Data data;
        bool side;   // the folder being built is there (whole)
        bool safety; // the old folder is there under its safety name
        transfer::InterruptedRestore::Status status;
        Files* expected; // the data folder afterwards
    };
    RestoreFixture shapes;
    const QList<Case> cases = {
        {"stopped while copying", DataOld, true, false, transfer::InterruptedRestore::Undone, &shapes.before},
        {"stopped before copying", DataOld, false, false, transfer::InterruptedRestore::Undone, &shapes.before},
        {"stopped between the renames", DataMissing, true, true, transfer::InterruptedRestore::Finished,
         &shapes.restored},
        {"stopped before the mark was gone", DataRestored, false, true, transfer::InterruptedRestore::Finished,
         &shapes.restored},
        {"the built folder lost", DataMissing, false, true, transfer::InterruptedRestore::Undone, &shapes.before},
        {"nothing left", DataMissing, false, false, transfer::InterruptedRestore::Failed, nullptr},
    };
    for (const Case& c : cases) {
        RestoreFixture fx;
        const QString side = fx.parent + ".DATA.Wiederherstellung_15_12_2026_10_00_05";
        const QString safety = fx.parent + "Recover_15_12_2026_10_00_05";
        auto folderOf = [&](const Files& files, const QString& folder) {
            for (auto it = files.cbegin(); it != files.cend(); ++it)
                fx.temp.write(QDir(fx.temp.path()).relativeFilePath(folder) + "/" + it.key(), it.value());
        };
        if (c.side)
            folderOf(fx.restored, side);
        if (c.safety)
            folderOf(fx.before, safety);
        if (c.data != DataOld)
            QDir(fx.data).removeRecursively();
        if (c.data == DataRestored)
            folderOf(fx.restored, fx.parent + "DATA");
        fx.temp.write("daten/.DATA.Wiederherstellung",
                      ".DATA.Wiederherstellung_15_12_2026_10_00_05\nRecover_15_12_2026_10_00_05\n");
        // A mark that was being written when it stopped.
        fx.temp.write("daten/..DATA.Wiederherstellung.Ab12Cd", "");

        const transfer::InterruptedRestore found = transfer::FinishInterruptedRestore(fx.data);
        EXPECT_EQ(found.status, c.status) << c.what;
        switch (c.status) {
        case transfer::InterruptedRestore::Undone:
            EXPECT_EQ(found.text, resources::LoadString(5313)) << c.what;
            break;
        case transfer::InterruptedRestore::Finished:
            EXPECT_EQ(found.safetyCopy, safety + "/") << c.what;
            EXPECT_EQ(found.text, resources::LoadString(5314).arg(safety + "/")) << c.what;
            EXPECT_EQ(filesIn(safety), fx.before) << c.what;
            break;
        default:
            EXPECT_EQ(found.text, resources::LoadString(5315).arg(fx.parent + "DATA", safety, side)) << c.what;
            continue;
        }
        EXPECT_EQ(filesIn(fx.data), *c.expected) << c.what;
        QStringList left = {"DATA"};
        if (c.status == transfer::InterruptedRestore::Finished)
            left << "Recover_15_12_2026_10_00_05";
        EXPECT_EQ(fx.beside(), left) << c.what;
        EXPECT_EQ(transfer::FinishInterruptedRestore(fx.data).status, transfer::InterruptedRestore::None) << c.what;
    }
}

// A process of its own that holds the write lock of a restore's mark, as the restore does, until it is
// destroyed.
class MarkHolder {
public:
    explicit MarkHolder(const QString& mark) {
        int toChild[2];
        int fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            const int fd = ::open(QFile::encodeName(mark).constData(), O_RDWR | O_CLOEXEC);
            struct flock whole {};
            whole.l_type = F_WRLCK;
            whole.l_whence = SEEK_SET;
            const char locked = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &whole) == 0 ? 'l' : 'x';
            (void)!::write(fromChild[1], &locked, 1);
            char end = 0;
            (void)!::read(toChild[0], &end, 1);
            _exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_to = toChild[1];
        char locked = 0;
        m_locked = m_pid > 0 && ::read(fromChild[0], &locked, 1) == 1 && locked == 'l';
        ::close(fromChild[0]);
    }
    MarkHolder(const MarkHolder&) = delete;
    MarkHolder& operator=(const MarkHolder&) = delete;
    ~MarkHolder() {
        if (m_to >= 0)
            ::close(m_to); // its read ends: it lets the lock go
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    bool locked() const { return m_locked; }

private:
    pid_t m_pid = -1;
    int m_to = -1;
    bool m_locked = false;
};

// A mark that the start cannot open for writing or lock: whether a restore runs or stopped cannot be told,
// so nothing is guessed and nothing touched, neither the mark, nor what it names, nor what a link in its
// place points to; the text names the mark and why. A mark the dealer may only read that a restore (of
// another user) holds is that restore's.
TEST(DataFolderRestore, AMarkThatCannotBeUsedIsNamedAndNothingIsTouched) {
    enum Shape { LinkToAFile, DanglingLink, ReadOnly, AFolder, APipe, ReadOnlyHeldByARestore };
    struct Case {
        const char* what;
        Shape shape;
        transfer::InterruptedRestore::Status status;
        int error; // of the text
    };
    const QList<Case> cases = {
        {"a link to a file", LinkToAFile, transfer::InterruptedRestore::MarkFailed, ELOOP},
        {"a link to nothing", DanglingLink, transfer::InterruptedRestore::MarkFailed, ELOOP},
        {"read-only", ReadOnly, transfer::InterruptedRestore::MarkFailed, EACCES},
        {"a folder", AFolder, transfer::InterruptedRestore::MarkFailed, EISDIR},
        {"a pipe", APipe, transfer::InterruptedRestore::MarkFailed, EINVAL},
        {"read-only, held by a restore", ReadOnlyHeldByARestore, transfer::InterruptedRestore::Busy, 0},
    };
    const QByteArray names = ".DATA.Wiederherstellung_15_12_2026_10_00_05\nRecover_15_12_2026_10_00_05\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestoreFixture fx;
        const QString mark = fx.parent + ".DATA.Wiederherstellung";
        const QByteArray markName = QFile::encodeName(mark);
        // What the mark names is there: a start that used it would swap the folders.
        fx.temp.write("daten/.DATA.Wiederherstellung_15_12_2026_10_00_05/eigentum.mdb", "gebaut");
        fx.temp.write("daten/..DATA.Wiederherstellung.Ab12Cd", "");
        const QString target = fx.temp.write("anderes", names);
        switch (c.shape) {
        case LinkToAFile:
            ASSERT_TRUE(QFile::link(target, mark));
            break;
        case DanglingLink:
            ASSERT_TRUE(QFile::link(fx.temp.path() + "fehlt", mark));
            break;
        case ReadOnly:
        case ReadOnlyHeldByARestore:
            fx.temp.write("daten/.DATA.Wiederherstellung", names);
            break;
        case AFolder:
            ASSERT_TRUE(QDir().mkpath(mark));
            break;
        case APipe:
            ASSERT_EQ(::mkfifo(markName.constData(), 0600), 0);
            break;
        }
        // The restore, here as a process that may write the mark (it opened it before it became read-only),
        // holds its lock.
        std::optional<MarkHolder> restore;
        if (c.shape == ReadOnlyHeldByARestore) {
            restore.emplace(mark);
            ASSERT_TRUE(restore->locked());
        }
        if (c.shape == ReadOnly || c.shape == ReadOnlyHeldByARestore) {
            ASSERT_EQ(::chmod(markName.constData(), 0444), 0);
        }
        const QStringList beside = fx.beside();
        transfer::InterruptedRestore found;
        {
            NoFileOverride asTheDealer;
            found = transfer::FinishInterruptedRestore(fx.data);
        }
        restore.reset();
        EXPECT_EQ(found.status, c.status);
        if (c.status == transfer::InterruptedRestore::MarkFailed) {
            EXPECT_EQ(found.text, transfer::MarkFailureText(mark, c.error));
            EXPECT_TRUE(found.text.contains(mark));
        } else {
            EXPECT_EQ(found.text, resources::LoadString(5330).arg(fx.parent + "DATA"));
        }
        EXPECT_EQ(fx.beside(), beside);
        EXPECT_EQ(filesIn(fx.data), fx.before);
        EXPECT_EQ(filesIn(fx.parent + ".DATA.Wiederherstellung_15_12_2026_10_00_05"),
                  Files({{"eigentum.mdb", "gebaut"}}));
        QFile other(target);
        ASSERT_TRUE(other.open(QIODevice::ReadOnly));
        EXPECT_EQ(other.readAll(), names);
    }
}

// The reason each error number gives, in the text that names the mark.
TEST(DataFolderRestore, TheMarksFailureTextSaysWhy) {
    const QString mark = "/daten/.DATA.Wiederherstellung";
    const struct {
        int error;
        QString reason;
    } cases[] = {
        {EACCES, resources::LoadString(2111)},
        {EPERM, resources::LoadString(2111)},
        {EROFS, resources::LoadString(2111)},
        {ELOOP, resources::LoadString(2107)},
        {EISDIR, resources::LoadString(2107)},
        {EINVAL, resources::LoadString(2107)},
        {ENOLCK, resources::LoadString(2113).arg(ENOLCK)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.reason.isEmpty()) << c.error;
        EXPECT_EQ(transfer::MarkFailureText(mark, c.error), resources::LoadString(2109).arg(mark, c.reason)) << c.error;
    }
}

// A mark whose names point elsewhere is not followed: nothing but the mark is touched.
TEST(DataFolderRestore, AMarkWithForeignNamesIsDropped) {
    RestoreFixture fx;
    fx.temp.write("anderes/wichtig.txt", "bleibt");
    fx.temp.write("daten/.DATA.Wiederherstellung", "../anderes\nRecover_x/../../anderes\n");
    EXPECT_EQ(transfer::FinishInterruptedRestore(fx.data).status, transfer::InterruptedRestore::None);
    EXPECT_EQ(filesIn(fx.temp.path() + "anderes"), Files({{"wichtig.txt", "bleibt"}}));
    EXPECT_EQ(filesIn(fx.data), fx.before);
    EXPECT_EQ(fx.beside(), QStringList{"DATA"});
}

// The restore runs in a child process that is killed at a random moment, again and again; then the start
// looks at the data folder. It must find the old folder or the restored one, never a mix, and name the
// safety copy whenever it finished a restore.
TEST(DataFolderRestore, ARestoreKilledAtRandomMomentsLeavesTheOldOrTheRestoredFolder) {
    constexpr int kRuns = 40;
    auto restoreInChild = [](const RestoreFixture& fx) {
        const pid_t child = fork();
        if (child == 0)
            _exit(transfer::RestoreDataFolder(fx.backup, fx.data, "15_12_2026_10_00_05").status);
        return child;
    };
    // One whole run first: the kills are spread over the time a restore takes.
    qint64 wholeRun = 0;
    {
        RestoreFixture fx(12, 256 * 1024);
        QElapsedTimer timer;
        timer.start();
        const pid_t child = restoreInChild(fx);
        ASSERT_GT(child, 0);
        int status = 0;
        waitpid(child, &status, 0);
        wholeRun = timer.nsecsElapsed() / 1000;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == transfer::RestoreOutcome::Restored);
        ASSERT_EQ(filesIn(fx.data), fx.restored);
    }
    const unsigned seed = testseed::seed();
    SCOPED_TRACE(testseed::note(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<qint64> moment(0, wholeRun + wholeRun / 5);
    int old = 0, restored = 0, mixed = 0, undone = 0, finished = 0, named = 0;
    for (int run = 0; run < kRuns; ++run) {
        RestoreFixture fx(12, 256 * 1024);
        const pid_t child = restoreInChild(fx);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        const transfer::InterruptedRestore found = transfer::FinishInterruptedRestore(fx.data);
        undone += found.status == transfer::InterruptedRestore::Undone;
        finished += found.status == transfer::InterruptedRestore::Finished;
        const Files now = filesIn(fx.data);
        if (now == fx.before) {
            ++old;
            EXPECT_NE(found.status, transfer::InterruptedRestore::Finished) << "run " << run;
            EXPECT_EQ(fx.beside(), QStringList{"DATA"}) << "run " << run;
        } else if (now == fx.restored) {
            ++restored;
            EXPECT_EQ(filesIn(fx.safetyCopy()), fx.before) << "run " << run;
            EXPECT_EQ(fx.beside(), QStringList({"DATA", "Recover_15_12_2026_10_00_05"})) << "run " << run;
            if (found.status == transfer::InterruptedRestore::Finished) {
                EXPECT_TRUE(found.text.contains(fx.safetyCopy())) << "run " << run;
                named += found.text.contains(fx.safetyCopy());
            } else {
                EXPECT_EQ(found.status, transfer::InterruptedRestore::None) << "run " << run;
            }
        } else {
            ++mixed;
            ADD_FAILURE() << "run " << run << ": the data folder is a mix";
        }
    }
    std::printf("restore killed %d times (seed %u, whole run %lld us): %d folders whole (%d old, %d restored), "
                "%d mixed; the start undid %d and finished %d, naming the safety copy %d times\n",
                kRuns, seed, static_cast<long long>(wholeRun), old + restored, old, restored, mixed, undone, finished,
                named);
    EXPECT_EQ(mixed, 0);
}

// A second start of the program while a restore runs: its start-up check runs while the restore is paused,
// while it copies or just before its swap, some time after the pause began. The check must leave the running
// restore alone, and the restore must end with the whole backup in the data folder.
TEST(DataFolderRestore, ASecondStartsCheckDuringARestoreLeavesItWhole) {
    enum Pause { WhileCopying, BeforeTheSwap, BetweenTheRenames };
    const struct {
        Pause pause;
        int laterMs;
    } cases[] = {{BeforeTheSwap, 10}, {BeforeTheSwap, 50},     {BeforeTheSwap, 200},    {WhileCopying, 10},
                 {WhileCopying, 200}, {BetweenTheRenames, 10}, {BetweenTheRenames, 200}};
    const char* pauseNames[] = {"while copying", "before the swap", "between the renames"};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2 ms").arg(pauseNames[c.pause]).arg(c.laterMs).toStdString());
        RestoreFixture fx(40, 16 * 1024);
        int paused[2];
        int resume[2];
        ASSERT_EQ(::pipe(paused), 0);
        ASSERT_EQ(::pipe(resume), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto wait = [&] {
                const char p = 'p';
                (void)!::write(paused[1], &p, 1);
                char go = 0;
                (void)!::read(resume[0], &go, 1);
            };
            int steps = 0;
            transfer::SetRestoreSwapHook([&](transfer::SwapMoment moment) {
                if ((moment == transfer::SwapMoment::BeforeSwap && c.pause == BeforeTheSwap) ||
                    (moment == transfer::SwapMoment::BetweenRenames && c.pause == BetweenTheRenames))
                    wait();
            });
            const auto outcome = transfer::RestoreDataFolder(fx.backup, fx.data, "15_12_2026_10_00_05", [&] {
                if (c.pause == WhileCopying && ++steps == 1)
                    wait();
            });
            _exit(outcome.status == transfer::RestoreOutcome::Restored ? 0 : 10 + outcome.status);
        }
        char p = 0;
        ASSERT_EQ(::read(paused[0], &p, 1), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(c.laterMs));
        const QStringList besideBefore = fx.beside();
        // The second program's start: it finds the restore's lock, or, while the data folder is missing, the
        // restore's mark held.
        EXPECT_EQ(sys::FolderLock::Take(fx.data).status(),
                  c.pause == BetweenTheRenames ? sys::FolderLock::Missing : sys::FolderLock::Busy);
        const transfer::InterruptedRestore found = transfer::FinishInterruptedRestore(fx.data);
        EXPECT_EQ(found.status, transfer::InterruptedRestore::Busy);
        EXPECT_EQ(found.text, resources::LoadString(5330).arg(fx.parent + "DATA"));
        EXPECT_EQ(fx.beside(), besideBefore);
        EXPECT_EQ(filesIn(c.pause == BetweenTheRenames ? fx.safetyCopy() : fx.data), fx.before);
        // A restore of a second program on the same folder does not begin either.
        EXPECT_EQ(transfer::RestoreDataFolder(fx.backup, fx.data, "15_12_2026_10_00_06").status,
                  c.pause == BetweenTheRenames ? transfer::RestoreOutcome::CopyFailed : transfer::RestoreOutcome::Busy);
        EXPECT_EQ(fx.beside(), besideBefore);
        const char go = 'g';
        ASSERT_EQ(::write(resume[1], &go, 1), 1);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(filesIn(fx.data), fx.restored);
        EXPECT_EQ(filesIn(fx.safetyCopy()), fx.before);
        for (int fd : {paused[0], paused[1], resume[0], resume[1]})
            ::close(fd);
        EXPECT_EQ(fx.beside(), QStringList({"DATA", "Recover_15_12_2026_10_00_05"}));
        EXPECT_EQ(transfer::FinishInterruptedRestore(fx.data).status, transfer::InterruptedRestore::None);
    }
}

// A lock file that cannot be locked keeps the restore from beginning, and the start's check from touching a
// mark it finds: a restore never runs without its lock. Root's private lock file (a program that ran as root)
// meets the dealer started as another user; without root that case is skipped.
TEST(DataFolderRestore, ALockFileThatCannotBeLockedStopsTheRestoreAndTheStartsCheck) {
    enum Setup { LinkInPlace, RootsPrivateFile };
    for (const Setup setup : {LinkInPlace, RootsPrivateFile}) {
        SCOPED_TRACE(setup == LinkInPlace ? "a link in its place" : "root's file of mode 0600");
        if (setup == RootsPrivateFile && ::geteuid() != 0) {
            std::printf("skipped without root: root's lock file\n");
            continue;
        }
        RestoreFixture fx;
        const QString lockFile = fx.data + sys::FolderLock::LockFileName();
        const uid_t dealer = setup == RootsPrivateFile ? LockingProcess::Nobody() : 0;
        if (setup == LinkInPlace) {
            ASSERT_TRUE(QFile::link(fx.temp.write("anderes", "bleibt"), lockFile));
        } else {
            ASSERT_TRUE(LockingProcess::GiveTree(fx.temp.path(), dealer));
            fx.temp.write("daten/DATA/" + sys::FolderLock::LockFileName(), "");
            ASSERT_EQ(::chmod(QFile::encodeName(lockFile).constData(), 0600), 0);
            ASSERT_EQ(::chown(QFile::encodeName(lockFile).constData(), 0, 0), 0);
        }
        const QByteArray mark = ".DATA.Wiederherstellung_1\nRecover_1\n";
        // The dealer's restore, and then his next start, which finds a mark beside the folder.
        LockingProcess asDealer(fx.data, sys::FolderLock::Shared, dealer, [&] {
            const auto outcome = transfer::RestoreDataFolder(fx.backup, fx.data, "15_12_2026_10_00_05");
            if (outcome.status != transfer::RestoreOutcome::LockFailed || outcome.path != lockFile ||
                outcome.error != (setup == LinkInPlace ? ELOOP : EACCES))
                return 1;
            if (filesIn(fx.data) != fx.before || fx.beside() != QStringList{"DATA"})
                return 2;
            fx.temp.write("daten/.DATA.Wiederherstellung", mark);
            const auto found = transfer::FinishInterruptedRestore(fx.data);
            if (found.status != transfer::InterruptedRestore::LockFailed ||
                found.text != transfer::LockFailureText(lockFile, outcome.error))
                return 3;
            return 0;
        });
        EXPECT_EQ(asDealer.status(), sys::FolderLock::Failed);
        asDealer.startWork();
        EXPECT_EQ(asDealer.workResult(), 0);
        asDealer.end();
        EXPECT_EQ(filesIn(fx.data), fx.before);
        EXPECT_EQ(fx.beside(), QStringList({".DATA.Wiederherstellung", "DATA"}));
    }
}

// Two programs on one data folder (two computers of a shop, or two windows on one) both work: each enters
// weapons into the same book at the same time, and every entry is kept. A restore waits for both: it is
// refused while either runs, also from one of the two, and the data folder is unchanged; once the other
// has ended, the restore of the one left runs, and that program goes on holding the restored folder.
TEST(DataFolderRestore, TwoProgramsWorkOnOneFolderAndARestoreWaitsForTheOther) {
    TempFolder temp;
    const QString data = temp.file("daten/DATA/");
    const QString backup = temp.file("stick/15_12_2026_10_00_00/");
    const QString book = data + "Korvalisto 2026.MDB";
    for (const store::PasswordRole role : store::DataFolderRoles())
        store::SetPassword(role, "hier" + QString::number(int(role)));
    ASSERT_TRUE(store::WriteKeyFile(data + "Korvalisto_Daten.key", store::DataFolderRoles()));
    CWaffenDaten::CreateYearDatabase(data + "eigentum.mdb");
    CWaffenDaten::CreateYearDatabase(book);
    ASSERT_TRUE(QDir().mkpath(backup + "Data"));
    QFile::copy(data + "eigentum.mdb", backup + "Data/eigentum.mdb");
    // What this process keeps of the books it opened is not the other programs'.
    dao::SqlCipherBackend::closeKeptConnections();
    constexpr int kEntries = 25;
    auto enter = [&](const char* program) {
        return [&, program] {
            int written = 0;
            for (int i = 0; i < kEntries; ++i) {
                CWaffenDaten weapon;
                weapon.setValue(CWaffenDaten::Waffennummer, QString("%1-%2").arg(program).arg(i));
                written += weapon.Write(book, -1, 1, 0, 0, 0, 0) == 1;
            }
            return written;
        };
    };
    LockingProcess first(data, sys::FolderLock::Shared, 0, enter("A"));
    LockingProcess second(data, sys::FolderLock::Shared, 0, enter("B"));
    ASSERT_EQ(first.status(), sys::FolderLock::Held);
    ASSERT_EQ(second.status(), sys::FolderLock::Held);
    first.startWork();
    second.startWork();
    EXPECT_EQ(first.workResult(), kEntries);
    EXPECT_EQ(second.workResult(), kEntries);
    EXPECT_EQ(CWaffenDaten::Count(book), 2 * kEntries);

    const Files before = filesIn(data);
    // A restore of a third program, and one of a program that works with the folder too.
    EXPECT_EQ(transfer::RestoreDataFolder(backup, data, "15_12_2026_10_00_05").status, transfer::RestoreOutcome::Busy);
    const sys::FolderLock program = sys::FolderLock::Take(data);
    ASSERT_EQ(program.status(), sys::FolderLock::Held);
    EXPECT_EQ(transfer::RestoreDataFolder(backup, data, "15_12_2026_10_00_05").status, transfer::RestoreOutcome::Busy);
    first.end();
    EXPECT_EQ(transfer::RestoreDataFolder(backup, data, "15_12_2026_10_00_05").status, transfer::RestoreOutcome::Busy);
    EXPECT_EQ(filesIn(data), before);
    EXPECT_EQ(QDir(temp.file("daten")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"DATA"});
    second.end();

    const auto outcome = transfer::RestoreDataFolder(backup, data, "15_12_2026_10_00_05");
    ASSERT_EQ(outcome.status, transfer::RestoreOutcome::Restored) << outcome.path.toStdString();
    EXPECT_EQ(CWaffenDaten::Count(book), 2 * kEntries);
    // The program holds the restored folder as it held the old one: another may join it, no restore may.
    EXPECT_EQ(LockingProcess(data, sys::FolderLock::Exclusive).status(), sys::FolderLock::Busy);
    EXPECT_EQ(LockingProcess(data, sys::FolderLock::Shared).status(), sys::FolderLock::Held);
    EXPECT_TRUE(QFileInfo::exists(data + sys::FolderLock::LockFileName()));
    EXPECT_FALSE(QFileInfo::exists(outcome.safetyCopy + sys::FolderLock::LockFileName()));
    EXPECT_EQ(LockingProcess(outcome.safetyCopy, sys::FolderLock::Exclusive).status(), sys::FolderLock::Held);
}

// The safety copy holds every password and book of the folder as it was: the restore makes it the owner's
// alone, however the folder was open to others before.
TEST(DataFolderRestore, TheSafetyCopyIsTheOwnersAlone) {
    RestoreFixture fx;
    ASSERT_EQ(::chmod(QFile::encodeName(fx.data).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(fx.data + "eigentum.mdb").constData(), 0644), 0);
    const auto outcome = transfer::RestoreDataFolder(fx.backup, fx.data, "15_12_2026_10_00_05");
    ASSERT_EQ(outcome.status, transfer::RestoreOutcome::Restored);
    EXPECT_EQ(notOwnerOnly(fx.safetyCopy().chopped(1), fx.parent), QStringList());
    EXPECT_EQ(notOwnerOnly(fx.data.chopped(1), fx.parent), QStringList());
}

// Real books: a data folder keyed with its own key file, a year book made after the backup, and a backup
// made by a second installation, with another key file. After the restore every book of the data folder
// opens with the folder's key file, as the stock shell sees it too; the safety copy keeps the old state.
TEST(DataFolderRestore, ABackupWithAnotherKeyFileLeavesEveryBookReadable) {
    TempFolder temp;
    const QString data = temp.file("daten/DATA/");
    const QString backup = temp.file("stick/15_12_2026_10_00_00/");
    const QString backupData = temp.file("stick/15_12_2026_10_00_00/Data/");
    auto makeFolder = [](const QString& folder, const QString& stem, const QStringList& books) {
        for (const store::PasswordRole role : store::DataFolderRoles())
            store::SetPassword(role, stem + QString::number(int(role)));
        EXPECT_TRUE(store::WriteKeyFile(folder + "Korvalisto_Daten.key", store::DataFolderRoles()));
        CWaffenDaten::CreateYearDatabase(folder + "eigentum.mdb");
        for (const QString& book : books) {
            CWaffenDaten::CreateYearDatabase(folder + book);
            CWaffenDaten weapon;
            weapon.setValue(CWaffenDaten::Waffennummer, stem + book);
            EXPECT_EQ(weapon.Write(folder + book, -1, 1, 0, 0, 0, 0), 1);
        }
    };
    makeFolder(backupData, "sicherung", {"Korvalisto 2024.MDB"});
    makeFolder(data, "hier", {"Korvalisto 2024.MDB", "Korvalisto 2025.MDB"});

    const auto outcome = transfer::RestoreDataFolder(backup, data, "15_12_2026_10_00_05");
    ASSERT_EQ(outcome.status, transfer::RestoreOutcome::Restored) << outcome.path.toStdString();
    ASSERT_EQ(store::LoadDataFolderKey(data), store::DataKeyState::Loaded);
    EXPECT_EQ(store::Password(store::PasswordRole::YearBook), "sicherung0");
    for (const char* book : {"Korvalisto 2024.MDB", "Korvalisto 2025.MDB", "eigentum.mdb"})
        EXPECT_EQ(CWaffenDaten::Count(data + book), QString(book) == "eigentum.mdb" ? 0 : 1) << book;
    CWaffenDaten kept;
    ASSERT_EQ(kept.Read(data + "Korvalisto 2025.MDB", 0), 1);
    EXPECT_EQ(kept.value(CWaffenDaten::Waffennummer), "hierKorvalisto 2025.MDB");
    // The stock shell opens the kept book with the backup's key.
    QProcess shell;
    shell.start("sqlcipher", {data + "Korvalisto 2025.MDB"});
    ASSERT_TRUE(shell.waitForStarted(testwait::kHangGuardMs))
        << "the sqlcipher shell is needed (Debian package sqlcipher)";
    shell.write("PRAGMA key = \"" + dao::DaoKeyCache::rawKeyText("sicherung0") +
                "\";\nPRAGMA cipher_page_size = 4096;\nSELECT Waffennummer FROM Waffen;\n");
    shell.closeWriteChannel();
    ASSERT_TRUE(shell.waitForFinished(testwait::kHangGuardMs));
    EXPECT_EQ(shell.readAllStandardOutput().trimmed(), QByteArray("hierKorvalisto 2025.MDB"));

    // The safety copy is the folder as it was, with its own key file.
    const QString safety = outcome.safetyCopy;
    ASSERT_EQ(store::LoadDataFolderKey(safety), store::DataKeyState::Loaded);
    EXPECT_EQ(store::Password(store::PasswordRole::YearBook), "hier0");
    ASSERT_EQ(kept.Read(safety + "Korvalisto 2025.MDB", 0), 1);
    EXPECT_EQ(kept.value(CWaffenDaten::Waffennummer), "hierKorvalisto 2025.MDB");
    EXPECT_EQ(CWaffenDaten::Count(safety + "Korvalisto 2024.MDB"), 1);
}

} // namespace
