/*
 * Exercises the smaller record classes: the authority and customer address books, the dealer row
 * and letter texts of the ownership file, print-layout fields, postal-code look-ups, the year
 * catalogue and the password key file. Each test creates its database under a password role,
 * either through the record class or through StoreTable::createDatabase. It writes rows through
 * the record class and reopens the file with StoreTable or the DAO classes to check schema and
 * stored values. errorOf checks the DAO or store error code a call raises.
 */
#include "StoreFixture.h"

#include "store/CBehoerdeDaten.h"
#include "store/CDruckFeld.h"
#include "store/CEigentuemerDaten.h"
#include "store/CJahrDaten.h"
#include "store/CKundeDaten.h"
#include "store/ComboBoxList.h"
#include "store/Passwords.h"
#include "store/PlzSuche.h"
#include "store/StoreTable.h"

#include <QFile>

#include <array>
#include <vector>

namespace {

class RecordTest : public StoreFixture {};

// Before the first write the authority table has five fields. The first append adds an ID field
// and one index. Rows are read by position from 0, and deleting a row moves the later rows down.
TEST_F(RecordTest, AddressBookKeyStepPositionsMemoAndNull) {
    const QString path = m_folder.file(QStringLiteral("Adresse_Behörde.MDB"));
    CBehoerdeDaten::CreateDatabase(path);
    EXPECT_EQ(CBehoerdeDaten::Count(path), 0);
    {
        StoreTable access(path, store::PasswordRole::AuthorityBook, QStringLiteral("Behörde"));
        EXPECT_EQ(access.tableDef().GetFieldCount(), 5);
        access.close();
    }
    CBehoerdeDaten a;
    a.m_name = QStringLiteral("Landratsamt");
    // 300 characters plus a CRLF line; it comes back unchanged at the first read.
    a.m_strasse = QString(300, QLatin1Char('s')) + QStringLiteral("\r\nZeile 2");
    EXPECT_EQ(a.Write(path, -1), 1);
    CBehoerdeDaten b;
    b.m_name = QStringLiteral("Ordnungsamt");
    EXPECT_EQ(b.Write(path, -1), 1);
    {
        StoreTable access(path, store::PasswordRole::AuthorityBook, QStringLiteral("Behörde"));
        CDaoFieldInfo id;
        // After the first append, field 5 is the added ID, there is one index and the first row's
        // ID is 1.
        access.tableDef().GetFieldInfo(5, id);
        EXPECT_EQ(id.m_strName, QStringLiteral("ID"));
        EXPECT_EQ(access.tableDef().GetIndexCount(), 1);
        EXPECT_EQ(access.recordset().GetFieldValue(QStringLiteral("ID")).toInt(), 1);
        access.close();
    }
    CBehoerdeDaten read;
    ASSERT_EQ(read.Read(path, 0), 1);
    EXPECT_EQ(read.m_strasse, a.m_strasse);
    // m_abteilung was never set and reads back as an empty string.
    EXPECT_EQ(read.m_abteilung, QString());
    EXPECT_EQ(CBehoerdeDaten::Delete(path, 0), 1);
    ASSERT_EQ(read.Read(path, 0), 1);
    EXPECT_EQ(read.m_name, QStringLiteral("Ordnungsamt"));
    EXPECT_EQ(CBehoerdeDaten::Count(path), 1);
    // Reading at -1 returns 0 instead of raising, while deleting past the last row raises
    // ErrNoCurrentRecord.
    EXPECT_EQ(read.Read(path, -1), 0);
    EXPECT_EQ(errorOf([&] { CBehoerdeDaten::Delete(path, 1); }), dao::ErrNoCurrentRecord);
    // the authority book needs its own password
    store::SetPassword(store::PasswordRole::AuthorityBook, QStringLiteral("anders"));
    // With a changed authority-book password, even Count fails with ErrForeignDataKey.
    EXPECT_EQ(errorOf([&] { CBehoerdeDaten::Count(path); }), store::ErrForeignDataKey);
}

// Delete on an empty book returns 0. Write at -1 appends and Write at 0 replaces the first row,
// keeping the values set before. A birthday of 56 characters is more than its column accepts and
// raises ErrFieldTooSmall.
TEST_F(RecordTest, CustomerBookIsTheTwinWithItsOwnFields) {
    const QString path = m_folder.file(QStringLiteral("Adresse_Kunde.MDB"));
    CKundeDaten::CreateDatabase(path);
    EXPECT_EQ(CKundeDaten::Delete(path, 0), 0);
    CKundeDaten k;
    k.m_vorname = QStringLiteral("Anna");
    k.m_name = QStringLiteral("Schäfer");
    k.m_gueltigkeitEwb = QStringLiteral("31.12.2030");
    k.m_behoerde = QStringLiteral("Kreis Süd");
    EXPECT_EQ(k.Write(path, -1), 1);
    k.m_ort = QStringLiteral("Köln");
    EXPECT_EQ(k.Write(path, 0), 1);
    CKundeDaten read;
    ASSERT_EQ(read.Read(path, 0), 1);
    EXPECT_EQ(read.m_name, QStringLiteral("Schäfer"));
    EXPECT_EQ(read.m_ort, QStringLiteral("Köln"));
    EXPECT_EQ(read.m_geburtstag, QString());
    EXPECT_EQ(read.m_behoerde, QStringLiteral("Kreis Süd"));
    EXPECT_EQ(CKundeDaten::Count(path), 1);
    k.m_geburtstag = QString(56, QLatin1Char('1'));
    EXPECT_EQ(errorOf([&] { k.Write(path, 0); }), dao::ErrFieldTooSmall);

    // The whole book in one walk gives the rows as Read gives them, in natural order, Null as empty.
    CKundeDaten second;
    second.m_name = QStringLiteral("Öztürk");
    ASSERT_EQ(second.Write(path, -1), 1);
    // ReadAll returns every row in natural order, with unset fields as empty strings.
    const std::vector<CKundeDaten> all = CKundeDaten::ReadAll(path);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].m_name, QStringLiteral("Schäfer"));
    EXPECT_EQ(all[0].m_ort, QStringLiteral("Köln"));
    EXPECT_EQ(all[1].m_name, QStringLiteral("Öztürk"));
    EXPECT_EQ(all[1].m_geburtstag, QString());
}

class EigentumTest : public StoreFixture {
protected:
    // Builds an ownership file with two tables: Eigentümer, with one text column per
    // EigentuemerColumns entry, and Einstellungen, with seven memo columns. Both are locked with
    // the year-book password.
    QString makeEigentum() {
        QVector<CDaoFieldInfo> owner;
        for (const QString& column : CEigentuemerDaten::EigentuemerColumns())
            owner << StoreTable::textField(column);
        QVector<CDaoFieldInfo> texts;
        for (const char* column : {"Kopf", "Kopf_Einstellung", "Betreff", "Betreff_Einstellung", "Fusszeile",
                                   "Fusszeile_Einstellung", "Adresse"})
            texts << StoreTable::textField(QString::fromLatin1(column), 0, dao::dbMemo);
        const QString path = m_folder.file(QStringLiteral("eigentum.mdb"));
        StoreTable::createDatabase(path,
                                   {{QStringLiteral("Eigentümer"), owner}, {QStringLiteral("Einstellungen"), texts}},
                                   store::PasswordRole::YearBook);
        return path;
    }
};

// On an empty table, ReadEigentuemer returns 0 and leaves the caller's values untouched
// ("vorher"). WriteEigentuemer at 0 also returns 0, and only -1 appends. The Null in dealer[3]
// reads back equal to it.
TEST_F(EigentumTest, DealerRowAndLetterTexts) {
    const QString path = makeEigentum();
    CEigentuemerDaten::Eigentuemer values;
    values.fill(QStringLiteral("vorher"));
    EXPECT_EQ(CEigentuemerDaten::ReadEigentuemer(path, values, 0), 0);
    EXPECT_EQ(values[0], QStringLiteral("vorher"));
    CEigentuemerDaten::Eigentuemer dealer;
    for (size_t i = 0; i < dealer.size(); ++i)
        dealer[i] = QStringLiteral("w%1").arg(i);
    dealer[3] = QString();
    EXPECT_EQ(CEigentuemerDaten::WriteEigentuemer(path, dealer, 0), 0);
    EXPECT_EQ(CEigentuemerDaten::WriteEigentuemer(path, dealer, -1), 1);
    EXPECT_EQ(CEigentuemerDaten::ReadEigentuemer(path, values, 0), 1);
    EXPECT_EQ(values, dealer);

    // Appends four letter-text rows K0 to K3, then overwrites row 2 with a multi-line address.
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(CEigentuemerDaten::WriteEinstellungen(path, QStringLiteral("K%1").arg(row), QStringLiteral("x"),
                                                        QStringLiteral("B"), QStringLiteral("1;"), QStringLiteral("F"),
                                                        QStringLiteral("0;"), QString(), -1),
                  1);
    }
    const QString address = QStringLiteral("Landratsamt\r\nWaffenbehörde\r\n12345 Stadt");
    EXPECT_EQ(CEigentuemerDaten::WriteEinstellungen(path, QStringLiteral("Kopf"), QStringLiteral("k;"),
                                                    QStringLiteral("Betreff"), QStringLiteral("0;"),
                                                    QStringLiteral("Fuß"), QStringLiteral("1;"), address, 2),
              1);
    QString t[7];
    EXPECT_EQ(CEigentuemerDaten::ReadEinstellungen(path, t[0], t[1], t[2], t[3], t[4], t[5], t[6], 2), 1);
    EXPECT_EQ(QStringList(std::begin(t), std::end(t)),
              QStringList({"Kopf", "k;", "Betreff", "0;", QStringLiteral("Fuß"), "1;", address}));
    // Row 3 was written with a Null address, and position 4 lies past the four rows.
    EXPECT_EQ(CEigentuemerDaten::ReadEinstellungen(path, t[0], t[1], t[2], t[3], t[4], t[5], t[6], 3), 1);
    EXPECT_EQ(t[0], QStringLiteral("K3"));
    EXPECT_EQ(t[6], QString()); // Null reads as empty
    EXPECT_EQ(errorOf([&] { CEigentuemerDaten::ReadEinstellungen(path, t[0], t[1], t[2], t[3], t[4], t[5], t[6], 4); }),
              dao::ErrNoCurrentRecord);
    // the key step ran once, at the first append
    StoreTable access(path, store::PasswordRole::YearBook, QStringLiteral("Einstellungen"));
    // After four appends the table still has exactly one index.
    EXPECT_EQ(access.tableDef().GetIndexCount(), 1);
}

// Numbers are stored as text and read as atoi does. "22mm" gives 22, " 35" gives 35, "abc" and ""
// give 0, and "-7" gives -7. Reading from the empty Eintragung table returns 0 and leaves m_posX
// at 99. An unknown table raises ErrItemNotFound.
TEST_F(RecordTest, LayoutRowsReadNumbersAsAtoiDoes) {
    const QString path = m_folder.file(QStringLiteral("p1.mdb"));
    QVector<CDaoFieldInfo> fields;
    for (const char* c : {"Text", "Pos_X", "Pos_Y", "Breite", "Hoehe", "Font", "FontSize", "FontEigenschaften"})
        fields << StoreTable::textField(QString::fromLatin1(c));
    StoreTable::createDatabase(path, {{QStringLiteral("Journal"), fields}, {QStringLiteral("Eintragung"), fields}},
                               store::PasswordRole::Layout);
    {
        StoreTable access(path, store::PasswordRole::Layout, QStringLiteral("Journal"));
        access.recordset().AddNew();
        const QStringList row = {"Titel", "22mm", " 35", "abc", "-7", "Arial", "", "700"};
        for (int i = 0; i < row.size(); ++i)
            access.recordset().SetFieldValue(i, row[i]);
        access.recordset().Update();
        access.close();
    }
    CDruckFeld field;
    field.m_posX = 99;
    EXPECT_EQ(field.Read(path, QStringLiteral("Eintragung"), 0), 0);
    EXPECT_EQ(field.m_posX, 99);
    ASSERT_EQ(field.Read(path, QStringLiteral("Journal"), 0), 1);
    EXPECT_EQ(field.m_text, QStringLiteral("Titel"));
    EXPECT_EQ(field.m_font, QStringLiteral("Arial"));
    EXPECT_EQ(std::vector<int>({field.m_posX, field.m_posY, field.m_breite, field.m_hoehe, field.m_fontSize,
                                field.m_fontEigenschaften}),
              std::vector<int>({22, 35, 0, -7, 0, 700}));
    EXPECT_EQ(errorOf([&] { field.Read(path, QStringLiteral("Journal"), 1); }), dao::ErrNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { field.Read(path, QStringLiteral("Behörde_Kauf"), 0); }), dao::ErrItemNotFound);
}

// Records list calls: clearItems leaves only "<clear>", so an expected list starting with it shows
// the list was cleared and refilled. A list still holding "keep" shows it was not touched.
struct RecordingList : ComboBoxList {
    void clearItems() override { items = QStringList{QStringLiteral("<clear>")}; }
    void addItem(const QString& text) override { items << text; }
    QStringList items;
};

TEST_F(RecordTest, PostalCodeLookUps) {
    const QString path = m_folder.file(QStringLiteral("PDB/plz.mdb"));
    // PasswordRole::None creates the file without a password, so it is opened below without
    // connect text.
    StoreTable::createDatabase(
        path, QStringLiteral("PLZ"),
        {StoreTable::textField(QStringLiteral("PLZ")), StoreTable::textField(QStringLiteral("Ort"))},
        store::PasswordRole::None);
    {
        CDaoDatabase db;
        db.Open(path);
        CDaoRecordset rs(&db);
        rs.Open(dao::dbOpenDynaset, QStringLiteral("select * from [PLZ]"));
        const QList<QStringList> rows = {{"01067", "Dresden"},       {"54290", "Trier"},      {"54292", "Trier"},
                                         {"99998", "Körner"},        {"99998", "Schlotheim"}, {"99998", "Weinbergen"},
                                         {"12345", "O'Brien-Stadt"}, {"66111", "Saarbrücken"}};
        for (const QStringList& row : rows) {
            rs.AddNew();
            rs.SetFieldValue(0, row[0]);
            rs.SetFieldValue(1, row[1]);
            rs.Update();
        }
        db.Close();
    }
    // toOrt selects OrtZuPlzSuchen, which searches by code, and otherwise PlzZuOrtSuchen, which
    // searches by town. result, output and list are what each call must give.
    const struct {
        bool toOrt;
        const char* key;
        int result;
        const char* output;
        QStringList list;
    } cases[] = {
        {true, "99998", 1, "Körner", {"<clear>", QStringLiteral("Körner"), "Schlotheim", "Weinbergen"}},
        {true, "5429", 1, "Trier", {"keep"}},
        {true, "00000", 0, "", {"keep"}},
        {false, "trier", 1, "54290", {"<clear>", "54290", "54292"}},
        {false, "o'brien", 1, "12345", {"<clear>", "12345"}},
        {false, "SAARBRÜ", 1, "66111", {"<clear>", "66111"}},
        {false, "Nirgendwo", 0, "", {"keep"}},
    };
    for (const auto& c : cases) {
        RecordingList list;
        list.items = {QStringLiteral("keep")};
        QString output;
        const QString key = QString::fromUtf8(c.key);
        const int result = c.toOrt ? OrtZuPlzSuchen(path, QStringLiteral("PLZ"), key, output, &list)
                                   : PlzZuOrtSuchen(path, QStringLiteral("PLZ"), key, output, &list);
        EXPECT_EQ(result, c.result) << c.key;
        EXPECT_EQ(output, QString::fromUtf8(c.output)) << c.key;
        EXPECT_EQ(list.items, c.list) << c.key;
    }
    QString output;
    // A missing database raises ErrFileNotFound rather than returning 0.
    EXPECT_EQ(errorOf([&] { OrtZuPlzSuchen(m_folder.file(QStringLiteral("fehlt.mdb")), "PLZ", "1", output, nullptr); }),
              dao::ErrFileNotFound);
}

// An empty catalogue counts 0, and Read at 0 returns 0.
TEST_F(RecordTest, YearCatalogue) {
    const QString path = m_folder.file(QStringLiteral("Korvalisto.mdb"));
    StoreTable::createDatabase(path, QStringLiteral("Jahr"), {StoreTable::textField(QStringLiteral("Bezeichnung"))},
                               store::PasswordRole::Catalogue);
    EXPECT_EQ(CJahrDaten::Count(path), 0);
    CJahrDaten year;
    EXPECT_EQ(year.Read(path, 0), 0);
}

// Passwords containing "=" check that the text after the first "=" is kept whole. Role 0 is
// YearBook and role 4 is Catalogue, as the expectations show. The key file must be readable and
// writable by its owner only.
TEST(Passwords, KeyFileRoundTripAndBadFiles) {
    TempFolder folder;
    for (int role = 0; role < 5; ++role)
        store::SetPassword(store::PasswordRole(role), QStringLiteral("p%1=x").arg(role));
    const QString key = folder.file(QStringLiteral("Korvalisto.key"));
    ASSERT_TRUE(store::WriteKeyFile(key));
    EXPECT_EQ(QFile::permissions(key),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    for (int role = 0; role < 5; ++role)
        store::SetPassword(store::PasswordRole(role), QString());
    // Loading restores all five roles after they were cleared. ConnectText prefixes ";PWD=", and
    // PasswordRole::None has none.
    ASSERT_TRUE(store::LoadPasswords(key));
    EXPECT_EQ(store::Password(store::PasswordRole::Catalogue), QStringLiteral("p4=x"));
    EXPECT_EQ(store::ConnectText(store::PasswordRole::YearBook), QStringLiteral(";PWD=p0=x"));
    EXPECT_EQ(store::ConnectText(store::PasswordRole::None), QString());
    EXPECT_FALSE(store::LoadPasswords(folder.file(QStringLiteral("fehlt.key"))));
    // A file with only one role, or with the wrong section name, is rejected. The failed loads
    // keep the passwords loaded earlier.
    EXPECT_FALSE(store::LoadPasswords(folder.write(QStringLiteral("halb.key"), "[Kennwoerter]\nJahrbuch=a\n")));
    EXPECT_FALSE(store::LoadPasswords(folder.write(
        QStringLiteral("anders.key"), "[Sonst]\nJahrbuch=a\nBehoerden=b\nKunden=c\nLayout=d\nKatalog=e\n")));
    EXPECT_EQ(store::Password(store::PasswordRole::Catalogue), QStringLiteral("p4=x")); // kept
    EXPECT_NE(store::RandomPassword(), store::RandomPassword());
    EXPECT_EQ(store::RandomPassword().size(), 32);
}

} // namespace
