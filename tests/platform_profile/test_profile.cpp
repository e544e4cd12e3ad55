/*
 * Tests the profile functions that read and write INI-style settings files, with each test
 * building its file in a TempFolder and checking either the returned strings or the exact bytes
 * left on disk. Reads look up section and key without regard to case, and give the default only
 * when the file, section or key is absent. Writes change or add one key in place and keep every
 * other line, including comments, line ends and unknown lines. The tests also cover how names
 * resolve against a base folder, counted lists and the permissions of files a write creates.
 */
#include "platform/profile/Profile.h"
#include "tests/support/OwnerOnlyCheck.h"
#include "tests/support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using profile::GetPrivateProfileString;
using profile::WritePrivateProfileString;

namespace {

// Reads the raw bytes, so line ends and spacing are compared exactly; a file that cannot be opened
// gives an empty array.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Profile, FindsSectionsAndKeysWithoutRegardToCase) {
    TempFolder dir;
    // The comment line is skipped, and the spaces around "Path" and after "/srv/daten/" are
    // trimmed, while the trailing slash stays part of the value.
    const QString file = dir.write("a.ini", "; Kommentar\n[Daten]\nPath = /srv/daten/ \n[Start]\nW=800\n");
    EXPECT_EQ(GetPrivateProfileString("daten", "PATH", "x", file), "/srv/daten/");
    EXPECT_EQ(GetPrivateProfileString("START", "w", "", file), "800");
    // The key of another section is not found.
    EXPECT_EQ(GetPrivateProfileString("Start", "Path", "leer", file), "leer");
}

TEST(Profile, MissingFileSectionOrKeyGivesTheDefault) {
    TempFolder dir;
    const QString file = dir.write("a.ini", "[Start]\nXPos=\n");
    EXPECT_EQ(GetPrivateProfileString("Start", "XPos", "0", file), ""); // present but empty: not the default
    EXPECT_EQ(GetPrivateProfileString("Start", "YPos", "0", file), "0");
    EXPECT_EQ(GetPrivateProfileString("Anfang", "Show", "0", file), "0");
    // dir.path() ends in '/', so this names a file that does not exist; the empty default comes
    // back unchanged.
    EXPECT_EQ(GetPrivateProfileString("Start", "W", "", dir.path() + "fehlt.ini"), "");
}

TEST(Profile, ReadsUtf8AndQuotedValues) {
    TempFolder dir;
    // A UTF-8 byte order mark and CRLF line ends are accepted: the section is still found, the
    // quotes are stripped and "ü" is read as UTF-8.
    const QString file = dir.write("a.ini", "\xEF\xBB\xBF[Korvalisto]\r\nJahr=\"Korvalisto Kühne 2007\"\r\n");
    EXPECT_EQ(GetPrivateProfileString("Korvalisto", "Jahr", "", file), QString::fromUtf8("Korvalisto Kühne 2007"));
}

TEST(Profile, WriteChangesOneKeyAndKeepsTheRest) {
    TempFolder dir;
    const QString file = dir.write("a.ini", "; Kopf\n[Start]\nXPos=1\nyPos=2\n\n[Sort]\nCol=3\nunbekannt\n[Leer]\n");
    ASSERT_TRUE(WritePrivateProfileString("start", "YPOS", "50", file));
    ASSERT_TRUE(WritePrivateProfileString("Start", "W", "800", file));
    ASSERT_TRUE(WritePrivateProfileString("Sort", "UP", "1", file));
    ASSERT_TRUE(WritePrivateProfileString("Anfang", "Show", "1", file));
    // Traced: "yPos=2" becomes "YPOS=50" with the key spelled as written; W is added after the
    // last key of [Start], ahead of its blank line; UP lands after the line without '=' and before
    // [Leer]; the unknown section [Anfang] is added at the end after one blank line.
    EXPECT_EQ(contentOf(file).toStdString(),
              "; Kopf\n[Start]\nXPos=1\nYPOS=50\nW=800\n\n[Sort]\nCol=3\nunbekannt\nUP=1\n"
              "[Leer]\n\n[Anfang]\nShow=1\n");
}

TEST(Profile, WriteKeepsWindowsLineEndsAndCreatesNewFiles) {
    TempFolder dir;
    const QString crlf = dir.write("crlf.ini", "[Daten]\r\nPath=alt\r\n");
    ASSERT_TRUE(WritePrivateProfileString("Daten", "Path", "/neu/", crlf));
    // The rewritten line keeps the CRLF of the file it replaces.
    EXPECT_EQ(contentOf(crlf).toStdString(), "[Daten]\r\nPath=/neu/\r\n");

    const QString fresh = dir.path() + "neu.ini";
    // A new file gets '\n' line ends and the value unquoted in UTF-8, even with spaces in it.
    ASSERT_TRUE(WritePrivateProfileString("CHM", "Path", QString::fromUtf8("/home/anna/Hilfe für alle"), fresh));
    EXPECT_EQ(contentOf(fresh).toStdString(), "[CHM]\nPath=/home/anna/Hilfe für alle\n");
    EXPECT_EQ(GetPrivateProfileString("chm", "path", "", fresh), QString::fromUtf8("/home/anna/Hilfe für alle"));
}

TEST(Profile, NoWriteWhenTheFolderIsMissing) {
    TempFolder dir;
    const QString file = dir.path() + "fehlt/a.ini";
    // The write fails rather than create the folder, so neither the file nor the folder exists
    // afterwards.
    EXPECT_FALSE(WritePrivateProfileString("Start", "W", "1", file));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(dir.path() + "fehlt"));
}

TEST(Profile, TextsThatWouldBreakTheLinesAreNotWritten) {
    TempFolder dir;
    const QString file = dir.write("a.ini", "[Daten]\nPath=/alt/\n");
    // A value with a line break, a key with '=' or a section with ']' would each inject or split
    // lines; all are refused, and the file keeps its old bytes.
    EXPECT_FALSE(WritePrivateProfileString("Daten", "Path", "/neu\n[Anfang]\nShow=1", file));
    EXPECT_FALSE(WritePrivateProfileString("Daten", "Pa=th", "x", file));
    EXPECT_FALSE(WritePrivateProfileString("Dat]en", "Path", "x", file));
    EXPECT_EQ(contentOf(file).toStdString(), "[Daten]\nPath=/alt/\n");
}

TEST(Profile, AbsoluteNamesStayRelativeNamesGoIntoTheBaseFolder) {
    struct Case {
        const char* name;
        const char* base;
        const char* path;
    };
    // A name starting with '/' (also "//") is kept as it is; a relative one is joined to the base,
    // which may lack its trailing slash.
    const Case cases[] = {
        {"/etc/x.ini", "/opt/prog/", "/etc/x.ini"},
        {"//server/share/x.ini", "/opt/prog/", "//server/share/x.ini"},
        {"x.ini", "/opt/prog/", "/opt/prog/x.ini"},
        {"x.ini", "/opt/prog", "/opt/prog/x.ini"},
        {"sub/x.ini", "/opt/prog/", "/opt/prog/sub/x.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(profile::ResolveProfilePath(c.name, c.base), QString(c.path)) << c.name << " in " << c.base;
}

TEST(Profile, ACountedListReadsTheEntriesThatAreThereWhateverTheCountSays) {
    TempFolder folder;
    const QString path = folder.write(QStringLiteral("Waffenart.ini"),
                                      "[Eintrag]\nAnzahl=2000000000\n1=Büchse\n2= \"Flinte\" \n4=Revolver\n"
                                      "x=kein Eintrag\n01=auch keiner\n[Andere]\n5=fremd\n");
    const struct {
        int count;
        QStringList entries;
    } cases[] = {
        {2000000000, {QStringLiteral("Büchse"), QStringLiteral("Flinte"), QString(), QStringLiteral("Revolver")}},
        {2, {QStringLiteral("Büchse"), QStringLiteral("Flinte")}},
        {0, {}},
        {-5, {}},
    };
    // Entries are keys "1", "2" and so on, read as far as the count allows. With the huge count
    // the list ends at the highest key present, "4", and the gap at 3 gives an empty string. "x",
    // "01" and the other section's key are never counted, and a count of 0 or below gives nothing.
    for (const auto& c : cases)
        EXPECT_EQ(profile::GetPrivateProfileList(QStringLiteral("eintrag"), c.count, path), c.entries) << c.count;
    EXPECT_TRUE(profile::GetPrivateProfileList(QStringLiteral("Eintrag"), 10, folder.file(QStringLiteral("fehlt.ini")))
                    .isEmpty());
}

// A settings or pick-list file that the write makes is the owner's alone, whatever the umask; one that
// is there keeps what its owner gave it.
TEST(Profile, AFileTheWriteMakesIsTheOwnersAlone) {
    // With umask 022 a plain new file would get 0644; the created file must still come out 0600,
    // while the existing one keeps its 0640.
    const ScopedUmask umask(022);
    TempFolder dir;
    const QString made = dir.file("neu.ini");
    ASSERT_TRUE(WritePrivateProfileString("Start", "W", "800", made));
    EXPECT_EQ(permissionsOf(made), 0600);
    const QString kept = dir.write("da.ini", "[Start]\nW=1\n");
    ASSERT_TRUE(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(WritePrivateProfileString("Start", "W", "800", kept));
    EXPECT_EQ(permissionsOf(kept), 0640);
}
