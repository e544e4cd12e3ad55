#include "platform/system/FolderLock.h"
#include "tests/support/LockingProcess.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Lock = sys::FolderLock;

int modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

bool chownTo(const QString& path, uid_t user) {
    return ::chown(QFile::encodeName(path).constData(), user, gid_t(-1)) == 0;
}

// A data folder "<temp>/daten/DATA/" with a link "<temp>/verweis" to it.
struct LockFolders {
    TempFolder temp;
    QString parent = temp.file("daten/");
    QString data = temp.file("daten/DATA/");
    QString link = temp.path() + "verweis";
    LockFolders() {
        QDir().mkpath(data);
        QFile::link(data.chopped(1), link);
    }
    QString lockFile() const { return data + ".Korvalisto.Sperre"; }
};

// Programs hold the lock shared and work together; a restore takes it alone. Whatever path names the folder,
// it is the one lock; and it is free again, its file gone, once no process holds it.
TEST(FolderLock, ProgramsShareItAndARestoreTakesItAlone) {
    const struct {
        Lock::Mode other;
        Lock::Mode mine;
        Lock::Status expected;
    } cases[] = {
        {Lock::Shared, Lock::Shared, Lock::Held},
        {Lock::Shared, Lock::Exclusive, Lock::Busy},
        {Lock::Exclusive, Lock::Shared, Lock::Busy},
        {Lock::Exclusive, Lock::Exclusive, Lock::Busy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "other " << c.other << ", mine " << c.mine);
        LockFolders fx;
        EXPECT_EQ(Lock::LockFilePath(fx.data), fx.lockFile());
        LockingProcess other(fx.data, c.other);
        ASSERT_EQ(other.status(), Lock::Held);
        EXPECT_EQ(modeOf(fx.lockFile()), 0600);
        for (const QString& path : {fx.data, fx.data + "../DATA", fx.link, fx.link + "/"}) {
            Lock mine = Lock::Take(path, c.mine);
            EXPECT_EQ(mine.status(), c.expected) << path.toStdString();
        }
        // A holder that lets go while another holds the lock leaves its file to that one.
        EXPECT_TRUE(QFileInfo::exists(fx.lockFile()));
        other.end();
        Lock mine = Lock::Take(fx.link, c.mine);
        EXPECT_EQ(mine.status(), Lock::Held);
        mine.release();
        EXPECT_FALSE(QFileInfo::exists(fx.lockFile()));
        EXPECT_EQ(QDir(fx.parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"DATA"});
    }
}

// The restore of a running program: its shared lock turns exclusive and back. An exclusive lock that another
// holder refuses leaves the shared one in place, so the program is never without its lock.
TEST(FolderLock, TheRestoresOwnProgramTurnsItsLockExclusiveAndBack) {
    LockFolders fx;
    const Lock program = Lock::Take(fx.data);
    ASSERT_EQ(program.status(), Lock::Held);
    {
        Lock restore = Lock::Take(fx.link, Lock::Exclusive);
        ASSERT_EQ(restore.status(), Lock::Held);
        EXPECT_EQ(LockingProcess(fx.data, Lock::Shared).status(), Lock::Busy);
        // A second taker in the same process shares what the process holds.
        EXPECT_EQ(Lock::Take(fx.data).status(), Lock::Held);
    }
    LockingProcess other(fx.data, Lock::Shared);
    ASSERT_EQ(other.status(), Lock::Held);
    EXPECT_EQ(Lock::Take(fx.data, Lock::Exclusive).status(), Lock::Busy);
    other.end();
    // This process still holds it shared: a restore of another process is refused.
    EXPECT_EQ(LockingProcess(fx.data, Lock::Exclusive).status(), Lock::Busy);
    EXPECT_EQ(LockingProcess(fx.data, Lock::Shared).status(), Lock::Held);
    EXPECT_TRUE(QFileInfo::exists(fx.lockFile()));
}

// A bind mount is a second path to the same folder: it meets the same lock. The child process mounts in a
// mount namespace of its own; where that is not allowed, the case is skipped.
TEST(FolderLock, ABindMountOfTheFolderMeetsTheSameLock) {
    LockFolders fx;
    const QString other = fx.temp.file("anderswo/");
    ASSERT_TRUE(QDir().mkpath(other));
    const Lock program = Lock::Take(fx.data);
    ASSERT_EQ(program.status(), Lock::Held);
    constexpr int kNoMount = 99;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(QFile::encodeName(fx.data).constData(), QFile::encodeName(other).constData(), nullptr, MS_BIND,
                    nullptr) != 0)
            _exit(kNoMount);
        // A process of its own would not share this one's lock: the child opens the file anew.
        const int fd = ::open(QFile::encodeName(other + ".Korvalisto.Sperre").constData(), O_RDWR);
        struct flock restore {};
        restore.l_type = F_WRLCK;
        restore.l_whence = SEEK_SET;
        restore.l_start = 0;
        restore.l_len = 1;
        _exit(fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &restore) != 0 && errno == EAGAIN ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoMount)
        GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A lock file that cannot be opened or locked is never taken for a free lock: the taker is told that it
// failed and why. The cases with another user need root to start that user; without root they are skipped.
TEST(FolderLock, ALockFileThatCannotBeLockedIsNeverTakenForFree) {
    const uid_t dealer = LockingProcess::Nobody();
    enum Setup { LinkInPlace, FolderInPlace, RootsPrivateFile, RootsReadableFile, FolderNotWritable, NoFolder };
    const struct {
        const char* what;
        Setup setup;
        bool asDealer;
        Lock::Mode mode;
        Lock::Status expected;
        int error;
    } cases[] = {
        {"a link in its place", LinkInPlace, false, Lock::Shared, Lock::Failed, ELOOP},
        {"a link in its place, for a restore", LinkInPlace, false, Lock::Exclusive, Lock::Failed, ELOOP},
        {"a folder in its place", FolderInPlace, false, Lock::Shared, Lock::Failed, EISDIR},
        {"root's file of mode 0600", RootsPrivateFile, true, Lock::Shared, Lock::Failed, EACCES},
        {"root's file of mode 0600, for a restore", RootsPrivateFile, true, Lock::Exclusive, Lock::Failed, EACCES},
        {"root's file of mode 0644", RootsReadableFile, true, Lock::Shared, Lock::Held, 0},
        {"root's file of mode 0644, for a restore", RootsReadableFile, true, Lock::Exclusive, Lock::Failed, EBADF},
        {"a data folder the dealer cannot write", FolderNotWritable, true, Lock::Shared, Lock::Failed, EACCES},
        {"no data folder", NoFolder, false, Lock::Shared, Lock::Missing, ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asDealer && ::geteuid() != 0) {
            std::printf("skipped without root: %s\n", c.what);
            continue;
        }
        LockFolders fx;
        ASSERT_EQ(::chmod(QFile::encodeName(fx.temp.path()).constData(), 0755), 0);
        if (c.asDealer && c.setup != FolderNotWritable) {
            ASSERT_TRUE(chownTo(fx.data, dealer));
        }
        switch (c.setup) {
        case LinkInPlace:
            ASSERT_TRUE(QFile::link(fx.temp.write("anderes", "x"), fx.lockFile()));
            break;
        case FolderInPlace:
            ASSERT_TRUE(QDir().mkpath(fx.lockFile()));
            break;
        case RootsPrivateFile:
        case RootsReadableFile:
            fx.temp.write("daten/DATA/.Korvalisto.Sperre", "");
            ASSERT_EQ(::chmod(QFile::encodeName(fx.lockFile()).constData(), c.setup == RootsPrivateFile ? 0600 : 0644),
                      0);
            break;
        case FolderNotWritable:
            break;
        case NoFolder:
            ASSERT_TRUE(QDir(fx.data).removeRecursively());
            break;
        }
        LockingProcess taker(fx.data, c.mode, c.asDealer ? dealer : 0);
        EXPECT_EQ(taker.status(), c.expected);
        if (c.expected != Lock::Held) {
            EXPECT_EQ(taker.error(), c.error);
        }
        taker.end();
        // What stood in the lock file's place stays as it was.
        if (c.setup == LinkInPlace) {
            EXPECT_TRUE(QFileInfo(fx.lockFile()).isSymLink());
        }
        if (c.setup == RootsPrivateFile || c.setup == RootsReadableFile) {
            EXPECT_EQ(QFileInfo(fx.lockFile()).ownerId(), 0u);
        }
    }
}

// A data folder in a folder the dealer cannot write (a share's mount point): the lock lies inside the data
// folder, which he writes anyway, and holds there. Needs root to start the dealer as another user.
TEST(FolderLock, HoldsInADataFolderWhoseParentTheDealerCannotWrite) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user needs root to be started";
    const uid_t dealer = LockingProcess::Nobody();
    LockFolders fx;
    ASSERT_EQ(::chmod(QFile::encodeName(fx.temp.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(fx.parent).constData(), 0755), 0);
    ASSERT_TRUE(chownTo(fx.data, dealer));
    LockingProcess first(fx.data, Lock::Shared, dealer);
    LockingProcess second(fx.data, Lock::Shared, dealer);
    EXPECT_EQ(first.status(), Lock::Held);
    EXPECT_EQ(second.status(), Lock::Held);
    EXPECT_EQ(LockingProcess(fx.data, Lock::Exclusive, dealer).status(), Lock::Busy);
    first.end();
    second.end();
    LockingProcess restore(fx.data, Lock::Exclusive, dealer);
    EXPECT_EQ(restore.status(), Lock::Held);
    EXPECT_EQ(LockingProcess(fx.data, Lock::Shared, dealer).status(), Lock::Busy);
    EXPECT_TRUE(QFileInfo::exists(fx.lockFile()));
    restore.end();
    EXPECT_EQ(QDir(fx.data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(fx.parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"DATA"});
}

} // namespace
