/*
 * Checks that the data files placed in the program folder by the build open with the
 * installation's own key files, and that each holds its expected content. The program folder's key
 * file is loaded first and the template data folder's key file second, because the keyed files
 * read below need the passwords those loads set. The test then reads, in turn, the catalogue of
 * years, the owner file, the print-field layouts, the postal-code book and a plain pick list.
 */
#include "platform/dao/CDaoException.h"
#include "store/CDruckFeld.h"
#include "store/CEigentuemerDaten.h"
#include "store/CJahrDaten.h"
#include "store/Passwords.h"
#include "store/PlzSuche.h"
#include "store/StoreTable.h"

#include <gtest/gtest.h>

#include <QFile>

// The data files the build has placed into the program folder, opened with its key files (read only): the
// program folder's for the catalogue, the template data folder's for the files of the data folder.
namespace {

const QString kProgram = QStringLiteral(KORVALISTO_PROGRAM_DIR);

TEST(InstalledData, FilesOpenWithTheKeysOfTheInstallation) {
    ASSERT_TRUE(store::LoadProgramKeyFile(kProgram + QStringLiteral("Korvalisto.key")));
    // The 0x0ff mask keeps only Qt's group and other permission bits, so an empty result means
    // only the owner can read or write the key file.
    EXPECT_EQ(QFile::permissions(kProgram + QStringLiteral("Korvalisto.key")) & 0x0ff, QFileDevice::Permissions());
    ASSERT_EQ(store::LoadDataFolderKey(kProgram + QStringLiteral("DATA/")), store::DataKeyState::Loaded);
    EXPECT_EQ(QFile::permissions(kProgram + QStringLiteral("DATA/Korvalisto_Daten.key")) & 0x0ff,
              QFileDevice::Permissions());

    // There are 30 year entries, 2006 through 2035: row 0 is the first year and row 29 the last.
    ASSERT_EQ(CJahrDaten::Count(kProgram + QStringLiteral("Korvalisto.mdb")), 30);
    CJahrDaten year;
    year.Read(kProgram + QStringLiteral("Korvalisto.mdb"), 0);
    EXPECT_EQ(year.m_bezeichnung, QStringLiteral("Korvalisto 2006"));
    year.Read(kProgram + QStringLiteral("Korvalisto.mdb"), 29);
    EXPECT_EQ(year.m_bezeichnung, QStringLiteral("Korvalisto 2035"));

    const QString eigentum = kProgram + QStringLiteral("DATA/eigentum.mdb");
    CEigentuemerDaten::Eigentuemer dealer;
    EXPECT_EQ(CEigentuemerDaten::ReadEigentuemer(eigentum, dealer, 0), 1);
    // Rows 0 to 3 of the settings each have a non-empty third and fifth value and a fourth value
    // ending in ';'. Row 4 does not exist, so reading it throws.
    for (int row = 0; row < 4; ++row) {
        QString t[7];
        ASSERT_EQ(CEigentuemerDaten::ReadEinstellungen(eigentum, t[0], t[1], t[2], t[3], t[4], t[5], t[6], row), 1);
        EXPECT_FALSE(t[2].isEmpty()) << row;
        EXPECT_FALSE(t[4].isEmpty()) << row;
        EXPECT_TRUE(t[3].endsWith(QLatin1Char(';')));
    }
    QString t[7];
    EXPECT_THROW(CEigentuemerDaten::ReadEinstellungen(eigentum, t[0], t[1], t[2], t[3], t[4], t[5], t[6], 4),
                 CDaoException);

    const QString p1 = kProgram + QStringLiteral("DATA/p1.mdb");
    for (const char* table : {"Journal", "Austragung", "Eintragung", "Behörde_Kauf", "Behörde_Verkauf"}) {
        CDruckFeld field;
        // Each print-field table ships with no rows, since Read of row 0 returns 0, but still
        // defines 8 fields. It is opened with the layout password.
        EXPECT_EQ(field.Read(p1, QString::fromUtf8(table), 0), 0) << table;
        StoreTable access(p1, store::PasswordRole::Layout, QString::fromUtf8(table), true);
        EXPECT_EQ(access.tableDef().GetFieldCount(), 8);
    }

    QString output;
    EXPECT_EQ(OrtZuPlzSuchen(kProgram + QStringLiteral("PDB/plz.mdb"), QStringLiteral("PLZ"), QStringLiteral("01067"),
                             output, nullptr),
              1);
    EXPECT_EQ(output, QStringLiteral("Dresden"));
    // The postal-code book opens with PasswordRole::None, as a plain unkeyed file.
    EXPECT_EQ(StoreTable::count(kProgram + QStringLiteral("PDB/plz.mdb"), store::PasswordRole::None,
                                QStringLiteral("PLZ"), true),
              16477);

    QFile pickList(kProgram + QStringLiteral("DATA/Waffenart.ini"));
    ASSERT_TRUE(pickList.open(QIODevice::ReadOnly));
    const QByteArray text = pickList.readAll();
    // The pick list keeps CRLF line ends, and its [Eintrag] section begins with the Anzahl line.
    EXPECT_TRUE(text.startsWith("[Eintrag]\r\nAnzahl="));
    EXPECT_TRUE(text.contains("\r\n1=Pistole\r\n"));
}

} // namespace
