#include "tests/support/DaoFailure.h"
#include "tests/support/TempFolder.h"

#include "platform/dao/DaoConstants.h"
#include "resources/StringTable.h"
#include "store/CWaffenDaten.h"
#include "store/Passwords.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <functional>

// The passwords of the data folder's files live in the data folder's own key file.
namespace {

using store::DataKeyState;
using store::PasswordRole;

QByteArray bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void setAll(const QString& stem) {
    for (int role = 0; role < int(PasswordRole::None); ++role)
        store::SetPassword(PasswordRole(role), stem + QString::number(role));
}

// A key file of the program folder as an installation made before the data folder had one wrote it: all five
// passwords; and one as it is written now: the catalogue's only.
QString olderProgramKey(const TempFolder& folder) {
    setAll(QStringLiteral("alt"));
    const QString key = folder.file(QStringLiteral("prog/Korvalisto.key"));
    EXPECT_TRUE(store::WriteKeyFile(key));
    return key;
}

QString programKey(const TempFolder& folder) {
    setAll(QStringLiteral("neu"));
    const QString key = folder.file(QStringLiteral("prog/Korvalisto.key"));
    EXPECT_TRUE(store::WriteKeyFile(key, store::ProgramFolderRoles()));
    return key;
}

TEST(DataFolderKey, TheDataFolderKeyFileGivesTheDataPasswordsOrNoneAtAll) {
    const struct {
        const char* name;
        bool olderProgramKeyFile;
        QByteArray dataKeyFile; // empty: none
        DataKeyState state;
        const char* yearBookPassword; // expected afterwards; empty: none
    } cases[] = {
        {"older installation, no data key file: written from the program folder",
         true,
         {},
         DataKeyState::Written,
         "alt0"},
        {"new installation, no data key file", false, {}, DataKeyState::Missing, ""},
        {"data key file present", false, "[Kennwoerter]\nJahrbuch=j\nBehoerden=b\nKunden=k\nLayout=l\n",
         DataKeyState::Loaded, "j"},
        {"data key file present beside an older program key file", true,
         "[Kennwoerter]\nJahrbuch=j\nBehoerden=b\nKunden=k\nLayout=l\n", DataKeyState::Loaded, "j"},
        {"data key file without the layout password", true, "[Kennwoerter]\nJahrbuch=j\nBehoerden=b\nKunden=k\n",
         DataKeyState::Incomplete, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString key = c.olderProgramKeyFile ? olderProgramKey(folder) : programKey(folder);
        setAll(QStringLiteral("vorher"));
        ASSERT_TRUE(store::LoadProgramKeyFile(key));
        const QString data = folder.file(QStringLiteral("prog/DATA/"));
        if (!c.dataKeyFile.isEmpty())
            folder.write(QStringLiteral("prog/DATA/Korvalisto_Daten.key"), c.dataKeyFile);
        EXPECT_EQ(store::LoadDataFolderKey(data), c.state);
        EXPECT_EQ(store::Password(PasswordRole::YearBook), QString::fromLatin1(c.yearBookPassword));
        EXPECT_EQ(store::Password(PasswordRole::Catalogue), c.olderProgramKeyFile ? "alt4" : "neu4");
        const QString written = data + QStringLiteral("Korvalisto_Daten.key");
        EXPECT_EQ(QFileInfo::exists(written), c.state != DataKeyState::Missing);
        if (c.state == DataKeyState::Written) {
            // The data folder's passwords only, for its owner only; read back as they were.
            EXPECT_EQ(QFile::permissions(written) & 0x0ff, QFileDevice::Permissions());
            EXPECT_FALSE(bytes(written).contains("Katalog"));
            setAll(QStringLiteral("x"));
            EXPECT_EQ(store::LoadDataFolderKey(data), DataKeyState::Loaded);
            EXPECT_EQ(store::Password(PasswordRole::Layout), QStringLiteral("alt3"));
        }
        if (c.state == DataKeyState::Missing || c.state == DataKeyState::Incomplete) {
            // Nothing of that folder is made with a key that is not its own.
            const QString book = data + QStringLiteral("Korvalisto 2030.MDB");
            EXPECT_EQ(daoFailureOf([&] { CWaffenDaten::CreateYearDatabase(book); }).code, store::ErrPasswordMissing);
            EXPECT_FALSE(QFileInfo::exists(book));
        }
    }
}

TEST(DataFolderKey, ABookMovedWithoutItsKeyFileNamesItselfAndTheKeyFileItNeeds) {
    TempFolder folder;
    ASSERT_TRUE(store::LoadProgramKeyFile(programKey(folder)));
    // Two data folders, each with a key file of its own; a book of the first one is moved into the second.
    const QString first = folder.file(QStringLiteral("erster/"));
    const QString second = folder.file(QStringLiteral("zweiter/"));
    folder.write(QStringLiteral("erster/Korvalisto_Daten.key"), "[Kennwoerter]\nJahrbuch=a\nBehoerden=b\nKunden=c\n"
                                                                "Layout=d\n");
    folder.write(QStringLiteral("zweiter/Korvalisto_Daten.key"), "[Kennwoerter]\nJahrbuch=e\nBehoerden=f\n"
                                                                 "Kunden=g\nLayout=h\n");
    ASSERT_EQ(store::LoadDataFolderKey(first), DataKeyState::Loaded);
    const QString made = first + QStringLiteral("Korvalisto 2024.MDB");
    CWaffenDaten::CreateYearDatabase(made);
    CWaffenDaten weapon;
    weapon.setValue(CWaffenDaten::Waffenart, QStringLiteral("Büchse"));
    ASSERT_EQ(weapon.Write(made, -1, 1, 0, 0, 0, 0), 1);
    const QString moved = second + QStringLiteral("Korvalisto 2024.MDB");
    ASSERT_TRUE(QFile::rename(made, moved));
    const QByteArray before = bytes(moved);

    ASSERT_EQ(store::LoadDataFolderKey(second), DataKeyState::Loaded);
    for (const auto& operation : std::initializer_list<std::function<void()>>{
             [&] { CWaffenDaten::Count(moved); },
             [&] { CWaffenDaten().Read(moved, 0); },
             [&] { CWaffenDaten().Write(moved, -1, 1, 0, 0, 0, 0); },
         }) {
        const DaoFailure failure = daoFailureOf(operation);
        EXPECT_EQ(failure.code, store::ErrForeignDataKey);
        EXPECT_EQ(failure.text, resources::LoadString(63903).arg(moved, QStringLiteral("Korvalisto_Daten.key")));
    }
    EXPECT_EQ(bytes(moved), before);

    // With its own folder's key file beside it, it opens again.
    ASSERT_TRUE(QFile::remove(second + QStringLiteral("Korvalisto_Daten.key")));
    ASSERT_TRUE(
        QFile::copy(first + QStringLiteral("Korvalisto_Daten.key"), second + QStringLiteral("Korvalisto_Daten.key")));
    ASSERT_EQ(store::LoadDataFolderKey(second), DataKeyState::Loaded);
    EXPECT_EQ(CWaffenDaten::Count(moved), 1);
}

// A data folder "prog/DATA/" whose eigentum.mdb and year book are keyed with `stem` + role number.
QString keyedDataFolder(const TempFolder& folder, const QString& stem) {
    setAll(stem);
    const QString data = folder.file(QStringLiteral("prog/DATA/"));
    CWaffenDaten::CreateYearDatabase(data + QStringLiteral("eigentum.mdb"));
    CWaffenDaten::CreateYearDatabase(data + QStringLiteral("Korvalisto 2024.MDB"));
    CWaffenDaten weapon;
    weapon.setValue(CWaffenDaten::Waffennummer, QStringLiteral("N-1"));
    EXPECT_EQ(weapon.Write(data + QStringLiteral("Korvalisto 2024.MDB"), -1, 1, 0, 0, 0, 0), 1);
    return data;
}

// A power cut soon after the key file was written could leave it empty; the program folder's key file of an
// older installation still holds passwords the folder's books open with, and only then are they taken.
TEST(DataFolderKey, AKeyFileLeftEmptyIsWrittenAgainFromValuesThatOpenTheFolder) {
    const struct {
        const char* name;
        const char* booksKeyedWith;
        DataKeyState state;
    } cases[] = {
        {"the older program key file opens the books", "alt", DataKeyState::Written},
        {"the books were keyed otherwise", "anders", DataKeyState::Incomplete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString data = keyedDataFolder(folder, QString::fromLatin1(c.booksKeyedWith));
        const QString key = olderProgramKey(folder);
        ASSERT_TRUE(store::LoadProgramKeyFile(key));
        const QString dataKey = folder.write(QStringLiteral("prog/DATA/Korvalisto_Daten.key"), "");
        setAll(QStringLiteral("vorher"));
        EXPECT_EQ(store::LoadDataFolderKey(data), c.state);
        if (c.state == DataKeyState::Written) {
            EXPECT_EQ(store::Password(PasswordRole::YearBook), QStringLiteral("alt0"));
            EXPECT_EQ(CWaffenDaten::Count(data + QStringLiteral("Korvalisto 2024.MDB")), 1);
            EXPECT_TRUE(bytes(dataKey).contains("Jahrbuch=alt0\nBehoerden=alt1\nKunden=alt2\nLayout=alt3\n"));
            EXPECT_EQ(QFile::permissions(dataKey) & 0x0ff, QFileDevice::Permissions());
        } else {
            EXPECT_EQ(store::Password(PasswordRole::YearBook), QString());
            EXPECT_EQ(bytes(dataKey), QByteArray());
        }
    }
}

// A data folder of an installation made before data folders had key files, moved onto a newer installation:
// its passwords are in that older installation's program key file, which the dealer copies into the data
// folder or picks; a key file that the folder's files refuse is not taken.
TEST(DataFolderKey, AMovedOlderDataFolderTakesTheOldProgramKeyFileCopiedIntoItOrPicked) {
    for (const bool picked : {false, true}) {
        SCOPED_TRACE(picked ? "picked" : "copied into the data folder");
        TempFolder folder;
        const QString data = keyedDataFolder(folder, QStringLiteral("alt"));
        const QString oldKey = olderProgramKey(folder);
        const QString elsewhere = folder.file(QStringLiteral("stick/Korvalisto.key"));
        ASSERT_TRUE(QFile::rename(oldKey, elsewhere));
        ASSERT_TRUE(store::LoadProgramKeyFile(programKey(folder)));
        EXPECT_EQ(store::LoadDataFolderKey(data), DataKeyState::Missing);
        const QString book = data + QStringLiteral("Korvalisto 2024.MDB");
        EXPECT_EQ(daoFailureOf([&] { CWaffenDaten::Count(book); }).code, store::ErrPasswordMissing);

        // Another folder's key file is refused and changes nothing.
        const QString foreign = folder.write(QStringLiteral("fremd/Korvalisto_Daten.key"),
                                             "[Kennwoerter]\nJahrbuch=e\nBehoerden=f\nKunden=g\nLayout=h\n");
        EXPECT_EQ(store::TakeDataKeyFile(data, foreign), DataKeyState::NotFitting);
        EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("Korvalisto_Daten.key")));

        if (picked) {
            EXPECT_EQ(store::TakeDataKeyFile(data, elsewhere), DataKeyState::Written);
        } else {
            ASSERT_TRUE(QFile::copy(elsewhere, data + QStringLiteral("Korvalisto.key")));
            EXPECT_EQ(store::LoadDataFolderKey(data), DataKeyState::Written);
        }
        EXPECT_EQ(CWaffenDaten::Count(book), 1);
        // From now on the folder has its own key file.
        setAll(QStringLiteral("x"));
        EXPECT_EQ(store::LoadDataFolderKey(data), DataKeyState::Loaded);
        EXPECT_EQ(CWaffenDaten::Count(book), 1);
    }
}

// A year book whose first page is damaged refuses every key, as a book of another folder does; when the
// folder's other files open with its key file, the book is damaged and not another folder's.
TEST(DataFolderKey, ABookWithADamagedFirstPageIsReportedDamagedNotForeign) {
    TempFolder folder;
    ASSERT_TRUE(store::LoadProgramKeyFile(programKey(folder)));
    const QString data = keyedDataFolder(folder, QStringLiteral("hier"));
    ASSERT_TRUE(store::WriteKeyFile(data + QStringLiteral("Korvalisto_Daten.key"), store::DataFolderRoles()));
    ASSERT_EQ(store::LoadDataFolderKey(data), DataKeyState::Loaded);
    const QString book = data + QStringLiteral("Korvalisto 2024.MDB");
    {
        QFile file(book);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(200));
        ASSERT_EQ(file.write(QByteArray(64, 'X')), 64);
    }
    const DaoFailure failure = daoFailureOf([&] { CWaffenDaten::Count(book); });
    EXPECT_EQ(failure.code, dao::ErrDamaged);
    EXPECT_EQ(failure.text, resources::LoadString(63049).arg(book));
}

} // namespace
