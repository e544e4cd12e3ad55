/*
 * Tests setup::ExtractZipToFolder against archives that ZipWriter builds on the fly in a
 * TempFolder. They cover running numbers continued from passed-in counters, the uninstall log
 * sections "Datei", "Dir" and "Inhalt", and entries that lead outside the target folder. They also
 * cover wrong passwords, damaged archives and entries, and overwriting of existing files and
 * links. Every extraction goes through the local extract helper, which restores the working
 * directory and returns the result with the counters the call advanced. UnsafeEntryReason is
 * checked separately against a table of names.
 */
#include "setup/ZipExtract.h"
#include "setup/common/UninstallLog.h"
#include "setup/medium/ZipWriter.h"
#include "tests/support/TempFolder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Fixed timestamp given to every entry, so lastModified of an unpacked file can be compared
// exactly.
const QDateTime kWhen(QDate(2023, 6, 1), QTime(14, 15, 16));
// Password for encrypted entries and the default password for extraction.
const QString kPassword = QStringLiteral("Ab3dE6gH9");

// Joined into one std::string so that gtest prints both lists readably on a mismatch.
std::string text(const QStringList& list) {
    return list.join(u'\n').toStdString();
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A missing file reads as a marker text, not as an empty array, so it never equals expected
    // empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// Holds the result and the file and folder counters as they stand after the call; they go in as
// start values.
struct Extraction {
    setup::ZipResult result;
    int files = 0;
    int dirs = 0;
};

Extraction extract(const QString& archive, const QString& folder, const QString& log, int files = 0, int dirs = 0,
                   const QString& password = kPassword) {
    // The working directory is saved and set back afterwards, so a change of it during extraction
    // does not carry over into later tests.
    const QString before = QDir::currentPath();
    Extraction e;
    e.files = files;
    e.dirs = dirs;
    e.result = setup::ExtractZipToFolder(archive, folder, password, log, e.files, e.dirs);
    QDir::setCurrent(before);
    return e;
}

} // namespace

TEST(SetupZip, EntriesContinueTheCopyRunsNumbering) {
    TempFolder temp;
    const QString zip = temp.path() + "a.zip";
    {
        ZipWriter writer(zip);
        ASSERT_TRUE(writer.addFile("sub/a.bmp", "picture", kWhen, kPassword));
        ASSERT_TRUE(writer.addFile("b.bmp", "other", kWhen, kPassword));
        ASSERT_TRUE(writer.close());
    }
    const QString base = temp.path() + "BILDER";
    QDir().mkpath(base);
    const QString log = temp.path() + "log.ini";
    // Counters start at 120 files and 3 folders: the two files become 121 (sub/a.bmp, first in the
    // archive) and 122, and the new folder sub becomes Dir 4.
    const Extraction e = extract(zip, base, log, 120, 3);
    EXPECT_EQ(e.result.kind, setup::ZipResult::Ok);
    EXPECT_EQ(e.files, 122);
    EXPECT_EQ(e.dirs, 4);
    EXPECT_EQ(uninstall_log::Value(log, "Dir", "4"), base + "/sub");
    EXPECT_EQ(uninstall_log::Value(log, "Datei", "121"), base + "/sub/a.bmp");
    EXPECT_EQ(uninstall_log::Value(log, "Datei", "122"), base + "/b.bmp");
    // The count follows the running number, 122, not the two entries written by this call.
    EXPECT_EQ(uninstall_log::EntryCount(log, "Datei"), 122);
    EXPECT_EQ(readAll(base + "/sub/a.bmp"), QByteArray("picture"));
    EXPECT_EQ(QFileInfo(base + "/sub/a.bmp").lastModified(), kWhen);
}

TEST(SetupZip, FolderEntriesOnlyLogOnlyFolders) {
    TempFolder temp;
    const QString zip = temp.path() + "a.zip";
    {
        ZipWriter writer(zip);
        writer.addFolder("eins/", kWhen);
        writer.addFolder("eins/zwei/", kWhen);
        ASSERT_TRUE(writer.close());
    }
    QDir().mkpath(temp.path() + "B");
    const QString log = temp.path() + "log.ini";
    const Extraction e = extract(zip, temp.path() + "B", log);
    EXPECT_EQ(e.result.kind, setup::ZipResult::Ok);
    // Folders are logged in archive order, and a folder-only archive logs no file.
    EXPECT_EQ(text(uninstall_log::Entries(log, "Dir")), text({temp.path() + "B/eins", temp.path() + "B/eins/zwei"}));
    EXPECT_EQ(uninstall_log::EntryCount(log, "Datei"), 0);
}

TEST(SetupZip, EntriesLeadingOutsideAreSkipped) {
    TempFolder temp;
    const QString zip = temp.path() + "a.zip";
    {
        ZipWriter writer(zip);
        // Five entries lead outside base: a parent path, a path climbing out through sub, an
        // absolute path, a drive path and a link to "../.."; only drinnen is inside.
        writer.addFile("../draussen1", "x", kWhen, kPassword);
        writer.addFile("sub/../../draussen2", "x", kWhen, kPassword);
        writer.addFile(temp.path() + "draussen3", "x", kWhen, kPassword);
        writer.addFile("C:\\draussen4", "x", kWhen, kPassword);
        writer.addLink("link", "../..", kWhen);
        writer.addFile("drinnen", "ok", kWhen, kPassword);
        ASSERT_TRUE(writer.close());
    }
    const QString base = temp.path() + "Bilder/Ziel";
    QDir().mkpath(base);
    const QString log = temp.path() + "log.ini";
    const Extraction e = extract(zip, base, log);
    EXPECT_EQ(e.result.kind, setup::ZipResult::Ok);
    // Each of the five outside entries is reported as skipped, and extraction still counts as Ok.
    EXPECT_EQ(e.result.skipped.size(), 5);
    EXPECT_EQ(text(uninstall_log::Entries(log, "Datei")), text({base + "/drinnen"}));
    // Adding System widens the listing beyond plain files and folders, so any extra item in base
    // fails the comparison.
    EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList{"drinnen"});
    // Bilder/draussen1 is where "../draussen1" would land from base Bilder/Ziel.
    for (const char* name : {"draussen1", "draussen2", "draussen3", "Bilder/draussen1", "C:/draussen4"})
        EXPECT_FALSE(QFileInfo::exists(temp.path() + name)) << name;
}

TEST(SetupZip, UnsafeNames) {
    const struct {
        const char* name;
        bool refused;
    } cases[] = {{"a.bmp", false}, {"sub/a.bmp", false}, {"sub\\a.bmp", false}, {"..a/b", false},   {"../a", true},
                 {"a/../b", true}, {"a\\..\\b", true},   {"/etc/x", true},      {"\\etc\\x", true}, {"c:x", true},
                 {"", true}};
    // A name counts as refused when UnsafeEntryReason returns a non-empty text; "..a/b" passes
    // because only a whole ".." path part is refused, and a backslash counts as a separator.
    for (const auto& c : cases)
        EXPECT_EQ(!setup::UnsafeEntryReason(QString::fromUtf8(c.name)).isEmpty(), c.refused) << c.name;
}

TEST(SetupZip, WrongPasswordWritesNothingFurther) {
    TempFolder temp;
    const QString zip = temp.path() + "a.zip";
    // The format checks a password by one byte of an entry's random header, so one archive in 256 takes a
    // wrong password for its first encrypted entry; such an archive is written anew.
    Extraction e;
    // Each try clears archive, target folder and log, then writes a fresh archive; the loop ends
    // once the wrong password is noticed before danach.txt.
    for (int attempt = 0; attempt < 8; ++attempt) {
        QFile::remove(zip);
        QDir(temp.path() + "B").removeRecursively();
        QFile::remove(temp.path() + "log.ini");
        {
            ZipWriter writer(zip);
            // The unencrypted entry is unpacked despite the wrong password, which makes the file
            // counter 1.
            writer.addFile("offen.txt", "plain", kWhen);
            writer.addFile("geheim.txt", "secret", kWhen, kPassword);
            writer.addFile("danach.txt", "later", kWhen, kPassword);
            ASSERT_TRUE(writer.close());
        }
        QDir().mkpath(temp.path() + "B");
        e = extract(zip, temp.path() + "B", temp.path() + "log.ini", 0, 0, "Falsch123");
        if (e.result.entry != QStringLiteral("danach.txt"))
            break;
    }
    EXPECT_EQ(e.result.kind, setup::ZipResult::BadPassword);
    EXPECT_EQ(e.result.entry, QStringLiteral("geheim.txt"));
    EXPECT_EQ(QDir(temp.path() + "B").entryList(QDir::Files), QStringList{"offen.txt"});
    EXPECT_EQ(e.files, 1);
}

TEST(SetupZip, DamagedArchivesEndWithoutAFile) {
    TempFolder temp;
    const QString zip = temp.path() + "a.zip";
    QByteArray content;
    // 3000 numbers make the entry large enough that halving the archive cuts into its data.
    for (int i = 0; i < 3000; ++i)
        content += QByteArray::number(i * 7919 % 1000) + ',';
    {
        ZipWriter writer(zip);
        writer.addFile("gross.txt", content, kWhen, kPassword);
        ASSERT_TRUE(writer.close());
    }
    const QByteArray good = readAll(zip);
    QByteArray flipped = good;
    // Thirty bytes from offset 60 are inverted with 0x5A, damaging the only entry near its start.
    for (int i = 60; i < 90; ++i)
        flipped[i] = char(flipped[i] ^ 0x5A);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"truncated", good.left(good.size() / 2)},
                 {"empty", QByteArray()},
                 {"flipped data", flipped},
                 {"no zip", QByteArray("kein Archiv")}};
    for (const auto& c : cases) {
        const QString damaged = temp.write(QString("kaputt-%1.zip").arg(c.what), c.bytes);
        const QString base = temp.path() + "Z-" + c.what;
        QDir().mkpath(base);
        const Extraction e = extract(damaged, base, temp.path() + "log.ini");
        // Every damaged form must fail and leave no file in its own folder.
        EXPECT_NE(e.result.kind, setup::ZipResult::Ok) << c.what;
        EXPECT_TRUE(QDir(base).entryList(QDir::Files).isEmpty()) << c.what;
    }
    QDir().mkpath(temp.path() + "ok");
    // The undamaged archive, with an empty log path, still unpacks in full, so the failures above
    // come from the damage alone.
    EXPECT_EQ(extract(zip, temp.path() + "ok", {}).result.kind, setup::ZipResult::Ok);
    EXPECT_EQ(readAll(temp.path() + "ok/gross.txt"), content);
}

TEST(SetupZip, ExistingFilesAreOverwrittenAndLinksReplaced) {
    TempFolder temp;
    const QString zip = temp.path() + "a.zip";
    {
        ZipWriter writer(zip);
        writer.addFile("alt.txt", "neu", kWhen, kPassword);
        writer.addFile("verweis.txt", "neu", kWhen, kPassword);
        ASSERT_TRUE(writer.close());
    }
    const QString base = temp.path() + "B/";
    temp.write("B/alt.txt", "alt");
    temp.write("ausserhalb.txt", "bleibt");
    QFile::link(temp.path() + "ausserhalb.txt", base + "verweis.txt");
    const Extraction e = extract(zip, base, {});
    EXPECT_EQ(e.result.kind, setup::ZipResult::Ok);
    EXPECT_EQ(readAll(base + "alt.txt"), QByteArray("neu"));
    EXPECT_EQ(readAll(base + "verweis.txt"), QByteArray("neu"));
    EXPECT_FALSE(QFileInfo(base + "verweis.txt").isSymLink());
    EXPECT_EQ(readAll(temp.path() + "ausserhalb.txt"), QByteArray("bleibt"));
}

TEST(SetupZip, ADamagedEntryIsReportedAsDamagedAndTheEntriesAfterItAreUnpacked) {
    TempFolder temp;
    const QString zip = temp.path() + "a.zip";
    QByteArray scrambled; // text that deflates to some thousand bytes
    // Each round appends the 64 hex characters of a SHA-256, so 63 rounds give 4032 bytes.
    while (scrambled.size() < 4000)
        scrambled += QCryptographicHash::hash(scrambled.right(32), QCryptographicHash::Sha256).toHex();
    {
        ZipWriter writer(zip);
        ASSERT_TRUE(writer.addFile("eins.txt", "erstes", kWhen, kPassword));
        ASSERT_TRUE(writer.addFile("zwei.txt", scrambled, kWhen, kPassword));
        ASSERT_TRUE(writer.addFile("drei.txt", "drittes", kWhen, kPassword));
        ASSERT_TRUE(writer.close());
    }
    // The second entry's data is spoilt behind its encryption header, so its password still checks out.
    QByteArray bytes = readAll(zip);
    // Local header signatures; the second one starts the entry zwei.txt.
    const qsizetype first = bytes.indexOf("PK\x03\x04");
    const qsizetype second = bytes.indexOf("PK\x03\x04", first + 4);
    ASSERT_GT(second, 0);
    const auto le16 = [&](qsizetype at) { return int(uchar(bytes[at])) | int(uchar(bytes[at + 1])) << 8; };
    // Data starts after the 30-byte local header, the name (length at offset 26) and the extra
    // field (length at offset 28).
    const qsizetype data = second + 30 + le16(second + 26) + le16(second + 28);
    // Starting 20 bytes into the data leaves the 12-byte encryption header intact, so the password
    // check passes and the damage shows only while unpacking.
    for (qsizetype i = data + 20; i < data + 60; ++i)
        bytes[i] = char(bytes[i] ^ 0x5A);
    const QString damaged = temp.write("kaputt.zip", bytes);
    const QString base = temp.path() + "B/";
    QDir().mkpath(base);
    const QString log = temp.path() + "log.ini";
    const Extraction e = extract(damaged, base, log);
    EXPECT_EQ(e.result.kind, setup::ZipResult::Damaged);
    EXPECT_EQ(e.result.damaged, QStringList{"zwei.txt"});
    // Sorting by name puts drei.txt before eins.txt.
    EXPECT_EQ(QDir(base).entryList(QDir::Files, QDir::Name), QStringList({"drei.txt", "eins.txt"}));
    EXPECT_EQ(readAll(base + "drei.txt"), QByteArray("drittes"));
    // What was unpacked is logged with its content, for the uninstaller.
    EXPECT_EQ(uninstall_log::Entries(log, uninstall_log::FileSection),
              QStringList({base + "eins.txt", base + "drei.txt"}));
    // Inhalt 2 belongs to drei.txt, the second logged file; "7 " matches the seven bytes of
    // "drittes".
    EXPECT_EQ(uninstall_log::Value(log, "Inhalt", "2"), uninstall_log::ContentOf(base + "drei.txt"));
    EXPECT_TRUE(uninstall_log::Value(log, "Inhalt", "2").startsWith("7 "));
}
