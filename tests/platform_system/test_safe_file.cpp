#include "platform/system/KeyFile.h"
#include "platform/system/SafeFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QByteArray bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?");
}

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

constexpr const char* kTraceTarget = "KORVALISTO_TRACE_KEY_FILE";

// Run by the trace test below under strace: writes the key file it is told.
TEST(SafeFileTraced, WritesTheKeyFile) {
    const QString target = qEnvironmentVariable(kTraceTarget);
    if (target.isEmpty())
        GTEST_SKIP() << "runs only under the trace test";
    ASSERT_TRUE(keyfile::Write(target, {{"Jahrbuch", "j"}, {"Behoerden", "b"}, {"Kunden", "k"}, {"Layout", "l"}}));
}

} // namespace

// The key file is on the disk before it takes its name, and the name is on the disk before the write is
// done: a power cut leaves the old key file or the new one, never an empty one. The new file is the owner's
// alone from its creation on.
TEST(SafeFile, TheKeyFileIsSyncedBeforeItsRenameAndTheFolderAfter) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed";
    TempFolder folder;
    const QString target = folder.path() + "Korvalisto_Daten.key";
    const QString log = folder.path() + "trace.log";
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kTraceTarget), target);
    // LeakSanitizer cannot run under a tracer; the sanitized build's traced child goes without it.
    const QString sanitizer = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer + (sanitizer.isEmpty() ? "" : ":") + "detect_leaks=0");
    run.setProcessEnvironment(env);
    run.start(strace, {"-f", "-o", log, "-e", "trace=openat,open,write,fsync,fdatasync,close,rename,renameat,renameat2",
                       QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                       "--gtest_filter=SafeFileTraced.WritesTheKeyFile"});
    ASSERT_TRUE(run.waitForFinished(testwait::kHangGuardMs));
    if (run.exitCode() != 0 && !QFileInfo::exists(target))
        GTEST_SKIP() << "strace cannot trace here: " << run.readAllStandardError().toStdString();
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    // The calls on the temporary file and the folder, in their order.
    const QString temporaryStem = folder.path() + ".Korvalisto_Daten.key.";
    QString temporaryFd, folderFd, temporary;
    QStringList steps;
    for (const QString& line : QString::fromUtf8(bytes(log)).split('\n')) {
        static const QRegularExpression open(
            R"re(open(?:at)?\((?:AT_FDCWD, )?"([^"]+)", ([A-Z_|]+)(?:, (0\d+))?\) = (\d+))re");
        static const QRegularExpression call(R"re((write|fsync|fdatasync|close)\((\d+)[,)])re");
        static const QRegularExpression rename(
            R"re(rename(?:at2?)?\((?:AT_FDCWD, )?"([^"]+)", (?:AT_FDCWD, )?"([^"]+)")re");
        QRegularExpressionMatch m = open.match(line);
        if (m.hasMatch() && m.captured(1).startsWith(temporaryStem)) {
            temporary = m.captured(1);
            temporaryFd = m.captured(4);
            steps << "create " + m.captured(3);
            continue;
        }
        if (m.hasMatch() && m.captured(1) + '/' == folder.path() && m.captured(2).contains("O_DIRECTORY")) {
            folderFd = m.captured(4);
            continue;
        }
        m = call.match(line);
        if (m.hasMatch() && !temporaryFd.isEmpty() && m.captured(2) == temporaryFd) {
            steps << m.captured(1) + " file";
            if (m.captured(1) == "close")
                temporaryFd.clear();
            continue;
        }
        if (m.hasMatch() && !folderFd.isEmpty() && m.captured(2) == folderFd && m.captured(1) != "close") {
            steps << m.captured(1) + " folder";
            continue;
        }
        m = rename.match(line);
        if (m.hasMatch() && m.captured(1) == temporary && m.captured(2) == target)
            steps << "rename";
    }
    EXPECT_EQ(steps, QStringList({"create 0600", "write file", "fsync file", "close file", "rename", "fsync folder"}))
        << bytes(log).toStdString();
    EXPECT_EQ(modeOf(target), 0600);
    EXPECT_TRUE(bytes(target).contains("[Kennwoerter]\nJahrbuch=j\nBehoerden=b\nKunden=k\nLayout=l\n"));
}

// The permissions come with the file's creation, whatever the umask, which is never changed.
TEST(SafeFile, TheNewFileHasItsPermissionsFromItsCreationOnAndTheUmaskStays) {
    TempFolder folder;
    const struct {
        const char* what;
        mode_t umask;
        int mode;
        int expected;
    } cases[] = {
        {"owner-only, umask 0", 0, sys::SafeFile::OwnerOnly, 0600},
        {"owner-only, umask 077", 077, sys::SafeFile::OwnerOnly, 0600},
        {"as a new file, umask 022", 022, sys::SafeFile::KeepMode, 0644},
        {"as a new file, umask 077", 077, sys::SafeFile::KeepMode, 0600},
        {"exact 0640, umask 077", 077, 0640, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedUmask umask(c.umask);
        const QString target = folder.path() + c.what;
        EXPECT_TRUE(sys::WriteFileSafely(target, "x", c.mode));
        EXPECT_EQ(modeOf(target), c.expected);
        const mode_t now = ::umask(c.umask);
        EXPECT_EQ(now, c.umask);
    }
    // An existing file keeps its permissions when it gets new content.
    const QString kept = folder.write("kept", "alt");
    ASSERT_TRUE(QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    EXPECT_TRUE(sys::WriteFileSafely(kept, "neu", sys::SafeFile::KeepMode));
    EXPECT_EQ(modeOf(kept), 0640);
    EXPECT_EQ(bytes(kept), QByteArray("neu"));
}

// A key file is read and written by the register program and the setup alike.
TEST(KeyFile, ReadsWhatItWritesAndWhatTheDealerEdited) {
    TempFolder folder;
    const QString path = folder.path() + "Korvalisto_Daten.key";
    ASSERT_TRUE(keyfile::Write(path, {{"Jahrbuch", "j"}, {"Behoerden", "b"}, {"Kunden", "k"}, {"Layout", "l"}}));
    keyfile::Entries read;
    ASSERT_TRUE(keyfile::Read(path, read));
    EXPECT_EQ(keyfile::DataValues(read),
              keyfile::Entries({{"Jahrbuch", "j"}, {"Behoerden", "b"}, {"Kunden", "k"}, {"Layout", "l"}}));

    folder.write("edited.key", "; von Hand\n[Setup]\nJahrbuch=nicht\n[KENNWOERTER]\n jahrbuch = J 2 \nkatalog=c\r\n"
                               "# Behoerden=x\nBehoerden=b\nKunden=k\nLayout=l\nLayout=l2\n");
    ASSERT_TRUE(keyfile::Read(folder.path() + "edited.key", read));
    EXPECT_EQ(keyfile::Value(read, "Jahrbuch"), "J 2");
    EXPECT_EQ(keyfile::Value(read, "Katalog"), "c");
    EXPECT_EQ(keyfile::Value(read, "Layout"), "l2");

    // An empty key file (a power cut right after an unsynced write) holds no values; a missing one is no
    // key file at all.
    folder.write("empty.key", "");
    EXPECT_TRUE(keyfile::Read(folder.path() + "empty.key", read));
    EXPECT_TRUE(keyfile::DataValues(read).isEmpty());
    EXPECT_FALSE(keyfile::Read(folder.path() + "missing.key", read));
}
