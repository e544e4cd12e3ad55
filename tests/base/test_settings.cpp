/*
 * Exercises the settings helpers. A file name is resolved against ProgramFolder unless it is
 * absolute, and the settings file sits under DataFolder and ComputerFolder. Each test sets the
 * global folders it depends on inside its own TempFolder. The tests also check the read buffer's
 * limit and the integer parse behind number settings.
 */
#include "base/Globals.h"
#include "base/Settings.h"
#include "tests/support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <climits>

TEST(Settings, NumberValueIsTheLeadingInteger) {
    // Leading blanks and tabs are skipped and parsing stops at the first non-digit. A sign must
    // touch the digits, so "- 2" gives 0. A value beyond int saturates at INT_MAX or INT_MIN.
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"12", 12},
        {"  7x", 7},
        {"-3", -3},
        {"+4", 4},
        {"abc", 0},
        {"0", 0},
        {"\t15 ", 15},
        {"1.9", 1},
        {"- 2", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(NumberValue(QString::fromUtf8(text)), value) << '"' << text << '"';
}

TEST(Settings, RelativeNamesAreTakenInTheProgramFolder) {
    TempFolder dir;
    ProgramFolder = dir.path() + "prog/";
    dir.write("prog/x.ini", "[A]\nk=im Programmordner\n");
    const QString absolute = dir.write("anderswo/x.ini", "[A]\nk=absolut\n");
    EXPECT_EQ(ReadSettingString("A", "k", "", "x.ini"), "im Programmordner");
    EXPECT_EQ(ReadSettingString("A", "k", "", absolute), "absolut");
    EXPECT_TRUE(WriteSettingString("A", "neu", "1", "x.ini"));
    // Section and key are matched without regard to case: "a"/"NEU" reads what was written as
    // "A"/"neu".
    EXPECT_EQ(ReadSettingString("a", "NEU", "", dir.path() + "prog/x.ini"), "1");
}

TEST(Settings, ReadsAtMostTheBufferSize) {
    TempFolder dir;
    const QString file = dir.write("x.ini", "[A]\nk=" + QByteArray(600, 'z') + "\n");
    // The default buffer leaves room for a terminator: 600 characters come back as 511, and a
    // buffer of 10 gives 9.
    EXPECT_EQ(ReadSettingString("A", "k", "", file).size(), 511);
    EXPECT_EQ(ReadSettingString("A", "k", "", file, 10), "zzzzzzzzz");
}

TEST(Settings, SettingsFileFollowsTheDataFolder) {
    TempFolder dir;
    DataFolder = dir.path();
    ComputerFolder = "PC1/";
    EXPECT_EQ(SettingsFilePath(), dir.path() + "PC1/Korvalisto_Mervale_Vela.ini");
    // The computer folder is missing: nothing is written.
    EXPECT_FALSE(WriteSetting(keys::StartW, "800"));
    EXPECT_FALSE(QFile::exists(SettingsFilePath()));
    // With ComputerFolder empty, the file sits directly in DataFolder, which exists, so the write
    // succeeds.
    ComputerFolder.clear();
    EXPECT_TRUE(WriteSetting(keys::StartW, "800"));
    EXPECT_EQ(ReadSetting(keys::StartW), "800");
    EXPECT_TRUE(QFile::exists(dir.path() + "Korvalisto_Mervale_Vela.ini"));
}

TEST(Settings, AMissingSettingsFileGivesEveryDefault) {
    TempFolder dir;
    DataFolder = dir.path();
    ComputerFolder = "PC1/";
    const std::pair<SettingKey, const char*> cases[] = {
        {keys::StartXPos, "0"},
        {keys::StartYPos, "0"},
        {keys::StartW, ""},
        {keys::StartH, ""},
        {keys::StartErsteSchritte, "1"},
        {keys::AnfangShow, "0"},
        {keys::ChmPath, ""},
        {keys::KorvalistoJahr, "Korvalisto 2006"},
        {keys::SortCol, "1"},
        {keys::SortUp, "0"},
        {keys::SucheFeldstr1, ""},
        {keys::SucheSuchstr1, ""},
    };
    for (const auto& [key, value] : cases)
        EXPECT_EQ(ReadSetting(key), QString::fromUtf8(value)) << key.section << "/" << key.key;
    for (const SettingKey& link : {keys::ChmLink1, keys::ChmLink2, keys::ChmLink3})
        EXPECT_FALSE(ReadSetting(link).isEmpty()) << link.key;
}
