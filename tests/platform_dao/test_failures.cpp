/*
 * Checks how opening and writing fail on missing, foreign, zeroed or damaged files, on wrong or
 * unneeded passwords, on a file another open holds for writing, and how Create fails on an
 * existing file or a missing folder. openAndWalk runs a whole open, read, append and close cycle
 * and reports the engine's error code and text. Each failing case can therefore also be checked
 * for an unchanged file and a message that does not leak the password.
 */
#include "DaoTestTable.h"

#include "platform/dao/CDaoException.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>

using daotest::fileBytes;
using daotest::makeTable;

namespace {

// Opens `path`, walks all rows reading field 0; returns the engine error number (0 for none) and its text.
std::pair<long, QString> openAndWalk(const QString& path, const QString& connect, bool write = false) {
    // Every step from Open to Close sits in the try, so a failure at any of them, the append and
    // the commit at Close included, comes back the same way as a code and text.
    try {
        CDaoDatabase db;
        db.Open(path, false, false, connect);
        CDaoRecordset rs(&db);
        rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from T"));
        for (; !rs.IsEOF(); rs.MoveNext())
            rs.GetFieldValueText(0);
        // With write set an empty row is appended, so a case that opens must also survive a write.
        if (write) {
            rs.AddNew();
            rs.Update();
        }
        db.Close();
    } catch (const CDaoException& e) {
        return {e.GetErrorCode(), e.GetDescription()};
    }
    // 0 with an empty text means the whole walk succeeded.
    return {0, {}};
}

TEST(EngineFailures, BadFilesRaiseClearErrorsAndStayAsTheyWere) {
    TempFolder folder;
    // 400 long rows spread the keyed file over several pages, so the damage written 3000 bytes
    // before the end hits a later page rather than the first.
    QList<QStringList> many;
    for (int i = 0; i < 400; ++i)
        many << QStringList{QStringLiteral("Zeile %1 mit etwas Text, damit mehrere Seiten entstehen").arg(i)};
    const QString keyed = folder.file(QStringLiteral("keyed.mdb"));
    makeTable(keyed, QStringLiteral("T"), {QStringLiteral("A")}, many, QStringLiteral("pw"));
    const QString damaged = folder.file(QStringLiteral("damaged.mdb"));
    // damaged is a copy, so keyed stays intact for its own cases.
    QFile::copy(keyed, damaged);
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(file.size() - 3000);
        file.write(QByteArray(64, '\x5a'));
    }
    const QString text = folder.write(QStringLiteral("text.mdb"), "Dies ist keine Datenbank.\n");
    const QString zeros = folder.write(QStringLiteral("zeros.mdb"), QByteArray(8192, '\0'));
    QByteArray jet(4096, '\0');
    // A zeroed page with the marker text at offset 4 must be told apart from plain text: it gives
    // ErrExternalFormat, not ErrUnrecognizedFormat.
    jet.replace(4, 15, "Standard Jet DB");
    const QString access = folder.write(QStringLiteral("access.mdb"), jet);
    const QString plain = folder.file(QStringLiteral("plain.mdb"));
    makeTable(plain, QStringLiteral("T"), {QStringLiteral("A")}, {{QStringLiteral("x")}});

    // A missing file and a folder both give ErrFileNotFound. Plain text is unrecognized, but all
    // zeros opened with a password count as a wrong password. A connect string with DATABASE=x.xls
    // ends in ErrFileNotFound.
    const struct {
        QString path;
        const char* connect;
        long error;
    } cases[] = {
        {keyed, ";PWD=falsch", dao::ErrWrongPassword},
        {keyed, "", dao::ErrWrongPassword},
        {keyed, ";PWD=pw", 0},
        {folder.file(QStringLiteral("fehlt.mdb")), "", dao::ErrFileNotFound},
        {folder.path(), "", dao::ErrFileNotFound},
        {text, "", dao::ErrUnrecognizedFormat},
        {zeros, ";PWD=pw", dao::ErrWrongPassword},
        {damaged, ";PWD=pw", dao::ErrDamaged},
        {access, "", dao::ErrExternalFormat},
        {access, "Excel 8.0;DATABASE=x.xls", dao::ErrFileNotFound},
        // a file without password opens without one, never in place of a keyed file
        {plain, "", 0},
        {plain, ";PWD=egal", dao::ErrNotKeyed},
    };
    for (const auto& c : cases) {
        const QByteArray before = fileBytes(c.path);
        const auto [error, description] = openAndWalk(c.path, QString::fromLatin1(c.connect), true);
        EXPECT_EQ(error, c.error) << c.path.toStdString() << " " << c.connect;
        // Every failure must have a non-empty text that does not contain the password pw, and must
        // leave the file byte for byte unchanged.
        if (c.error != 0) {
            EXPECT_FALSE(description.isEmpty());
            EXPECT_FALSE(description.contains(QStringLiteral("pw"))) << description.toStdString();
            EXPECT_EQ(fileBytes(c.path), before) << c.path.toStdString();
        }
    }
    // The wrong-password message is fixed text with the file's path filled in.
    EXPECT_EQ(openAndWalk(keyed, QStringLiteral(";PWD=falsch")).second,
              QStringLiteral("Die Datenbank '%1' lässt sich mit dem Kennwort dieser Installation nicht öffnen "
                             "(falsches Kennwort oder beschädigte Datei).")
                  .arg(keyed));
}

// The schema of a table with many fields reaches beyond the first page, which alone shows whether the key
// is right: damage on the later pages is damage, not a wrong password.
TEST(EngineFailures, ADamagedSchemaPageIsDamageNotAWrongKey) {
    TempFolder folder;
    QStringList columns;
    for (int i = 0; i < 120; ++i)
        columns << QStringLiteral("Feld mit einem recht langen Namen Nummer %1").arg(i);
    const QString path = folder.file(QStringLiteral("breit.mdb"));
    // The single row repeats the 120 long names as its values.
    makeTable(path, QStringLiteral("T"), columns, {columns}, QStringLiteral("pw"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 3 * 4096);
        // Writes 64 bytes at offset 100 of every complete 4096-byte page after the first; a size
        // above 12288 bytes guarantees at least the pages at 4096 and 8192 are hit.
        for (qint64 at = 4096; at + 4096 <= file.size(); at += 4096) {
            file.seek(at + 100);
            file.write(QByteArray(64, '\x5a'));
        }
    }
    // With the right key the first page checks out, so the later damage reports ErrDamaged; with a
    // wrong key the first page already fails.
    EXPECT_EQ(openAndWalk(path, QStringLiteral(";PWD=pw")).first, dao::ErrDamaged);
    EXPECT_EQ(openAndWalk(path, QStringLiteral(";PWD=falsch")).first, dao::ErrWrongPassword);
}

TEST(EngineFailures, AFileLockedByAnotherWriterFailsAfterAWaitAndChangesNothing) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("t.mdb"));
    makeTable(path, QStringLiteral("T"), {QStringLiteral("A")}, {{QStringLiteral("x")}}, QStringLiteral("pw"));
    CDaoDatabase holder;
    holder.Open(path, false, false, QStringLiteral(";PWD=pw"));
    CDaoRecordset held(&holder);
    held.Open(dao::dbOpenDynaset, QStringLiteral("Select * from T"));
    held.AddNew();
    held.Update(); // the holder now has the file's write lock until it ends
    const QByteArray before = fileBytes(path);
    // The second open with write set must fail, because the holder has not ended.
    const auto [error, description] = openAndWalk(path, QStringLiteral(";PWD=pw"), true);
    EXPECT_EQ(error, dao::ErrFileLocked);
    // The text points to another program holding the file.
    EXPECT_TRUE(description.contains(QStringLiteral("anderen Programm")));
    EXPECT_EQ(fileBytes(path), before);
    held.Close();
    holder.Close();
    // Once the holder closes, its appended row is committed, so T has 2 rows: x and the empty one.
    EXPECT_EQ(daotest::column(path, QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("pw")).size(), 2);
}

TEST(EngineFailures, CreateRefusesExistingFilesAndMissingFolders) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("da.mdb"));
    makeTable(path, QStringLiteral("T"), {QStringLiteral("A")});
    CDaoDatabase db;
    try {
        // Create on a file that already exists gives ErrDatabaseExists.
        db.Create(path);
        FAIL();
    } catch (const CDaoException& e) {
        EXPECT_EQ(e.GetErrorCode(), dao::ErrDatabaseExists);
    }
    try {
        // A path through a folder that does not exist gives ErrInvalidPath.
        db.Create(folder.path() + QStringLiteral("nicht/da.mdb"));
        FAIL();
    } catch (const CDaoException& e) {
        EXPECT_EQ(e.GetErrorCode(), dao::ErrInvalidPath);
    }
}

} // namespace
