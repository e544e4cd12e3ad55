// Layout of DrawTextRect, CountTextLines and DrawJustifiedLine on the recording device with a synthetic font:
// every character 10 units wide unless listed, height 10 (ascent 8, descent 2), external leading 3.
#include "platform/gdi/CRecordingDC.h"
#include "printing/TextOutput.h"

#include <gtest/gtest.h>

#include <vector>

using namespace printing;
using gdi::CRecordingDC;
using gdi::RECT;

namespace {

// Checks DrawTextRect, CountTextLines and DrawJustifiedLine against a device that records each
// text run (text, position, kind, clip options, clip rectangle, per-character advances, font)
// instead of painting it. Each test builds its own CRecordingDC from testFont, so a device holds
// only the runs of that test's calls. The parameterised cases compare the returned height and the
// text, x and y of every run. The standalone tests look at clipping, the kind of output call,
// advances and the font left selected. Expected coordinates are written as arithmetic on the box
// size, so each value can be traced back to the box.
CRecordingDC::SyntheticFont testFont() {
    CRecordingDC::SyntheticFont font;
    font.charWidth = 10;
    font.ascent = 8;
    font.descent = 2;
    font.externalLeading = 3;
    font.widths = {{U'ä', 7}, {U'ß', 13}, {U'\u20ac', 17}, {U'\U0001F600', 21}};
    return font;
}

// Flattened view of one recorded run; the defaulted equality compares only text, x and y, so kind,
// options, clip and advances do not affect the parameterised cases.
struct Line {
    QString text;
    int x;
    int y;
    friend bool operator==(const Line&, const Line&) = default;
};

// Found by gtest through argument-dependent lookup, so a failed comparison prints each Line as
// quoted text with its position.
void PrintTo(const Line& l, std::ostream* os) {
    *os << '"' << l.text.toStdString() << "\" @" << l.x << ',' << l.y;
}

// Keeps the recording order, so a case fails if the right lines are drawn in the wrong order.
std::vector<Line> linesOf(const CRecordingDC& dc) {
    std::vector<Line> lines;
    for (const auto& run : dc.texts())
        lines.push_back({run.text, run.x, run.y});
    return lines;
}

// A length of -1 takes the text up to its end or its first NUL. The result is the expected return
// value: lines laid out times the pitch (10, or 13 with DT_EXTERNALLEADING), negative at angle
// 180.
struct Case {
    const char* name;
    QString text;
    int length;
    int x, y, width, height;
    unsigned flags;
    int angle;
    int result;
    std::vector<Line> lines;
};

class DrawTextRectCases : public ::testing::TestWithParam<Case> {};

// The returned height and the drawn lines are checked separately, so a measuring case can expect a
// height with no lines.
TEST_P(DrawTextRectCases, PlacesTheLines) {
    const Case& c = GetParam();
    CRecordingDC dc(testFont());
    EXPECT_EQ(DrawTextRect(dc, c.text, c.length, c.x, c.y, c.width, c.height, c.flags, c.angle), c.result);
    EXPECT_EQ(linesOf(dc), c.lines);
}

const QString crlf = QStringLiteral("Waffe\r\nKaliber");
// Five one-letter lines, used both where a 20-high box still draws three of them and where a
// 180-degree layout draws all five.
const QString five = QStringLiteral("a\nb\nc\nd\ne");

// The lambda turns each Case name into the test name. Worked numbers from the cases: in a box 105
// wide a right-aligned line ends at 105 - 6 = 99, so "abc" (30 wide) starts at 69. Centring puts
// "abc" at (100 - 30) / 2 + 2 = 37. At 90 degrees the second line moves right by 10 (x 110), at
// 270 it moves left (x 90), and at 180 it moves up (y 190).
INSTANTIATE_TEST_SUITE_P(
    Layout, DrawTextRectCases,
    ::testing::Values(
        Case{"empty", "", -1, 0, 0, 100, 20, 0, 0, 0, {}}, Case{"null", QString(), -1, 0, 0, 100, 20, 0, 0, 0, {}},
        Case{"crlfTwoLines", "ab\r\ncd", -1, 0, 0, 100, 20, 0, 0, 20, {{"ab", 0, 0}, {"cd", 0, 10}}},
        Case{"lfCrIsTwoBreaks", "a\n\rb", -1, 0, 0, 100, 100, 0, 0, 30, {{"a", 0, 0}, {"", 0, 10}, {"b", 0, 20}}},
        Case{"lengthCutsTheText", "abcdef", 3, 0, 0, 100, 20, 0, 0, 10, {{"abc", 0, 0}}},
        Case{"nulEndsTheText", QString("ab") + QChar(u'\0') + "cd", 5, 0, 0, 100, 50, 0, 0, 10, {{"ab", 0, 0}}},
        Case{"nulEndsTheLength", QString("ab") + QChar(u'\0') + "cd", -1, 0, 0, 100, 50, 0, 0, 10, {{"ab", 0, 0}}},
        Case{"nulAfterCrLfEndsTheText",
             QString("ab\r\n").append(QChar(u'\0')).append("cd"),
             7,
             0,
             0,
             100,
             50,
             0,
             0,
             10,
             {{"ab", 0, 0}}},
        // Lines are broken against width - 10 = 45, as CountTextLines counts them: after the last blank, and
        // inside a word only before the character that would pass 45, so no letter reaches the clip.
        Case{"wordBreakInsideWord",
             "abcdefgh ij",
             -1,
             0,
             0,
             55,
             100,
             DT_WORDBREAK,
             0,
             30,
             {{"abcd", 0, 0}, {"efgh ", 0, 10}, {"ij", 0, 20}}},
        Case{"wordBreakKeepsTheBlank",
             "abcd efgh",
             -1,
             0,
             0,
             55,
             100,
             DT_WORDBREAK,
             0,
             20,
             {{"abcd ", 0, 0}, {"efgh", 0, 10}}},
        Case{"wordBreakAfterTheLastBlank",
             "ab cd efgh",
             -1,
             0,
             0,
             75,
             100,
             DT_WORDBREAK,
             0,
             20,
             {{"ab cd ", 0, 0}, {"efgh", 0, 10}}},
        Case{"wordBreakRightAlignsWithoutTheRest",
             "ab cdefgh",
             -1,
             0,
             0,
             55,
             100,
             DT_WORDBREAK | DT_RIGHT,
             0,
             30,
             {{"ab ", 50 - 30 - 1, 0}, {"cdef", 50 - 40 - 1, 10}, {"gh", 50 - 20 - 1, 20}}},
        Case{"noBreakIsOneLine", "abcdefgh ij", -1, 0, 0, 45, 100, 0, 0, 10, {{"abcdefgh ij", 0, 0}}},
        Case{"singleLine", "ab\r\ncd", -1, 0, 0, 100, 100, DT_SINGLELINE, 0, 10, {{"ab", 0, 0}}},
        Case{"measureDrawsNothing", "ab\r\ncd\r\nef", -1, 0, 0, 100, 10, DT_CALCRECT, 0, 30, {}},
        Case{"measureWithLowByteDraws",
             "ab\r\ncd",
             -1,
             0,
             0,
             100,
             20,
             DT_CALCRECT | DT_LOWBYTEONLY,
             0,
             20,
             {{"ab", 0, 0}, {"cd", 0, 10}}},
        Case{"lowByteClearsJustify",
             "ab cd ef",
             -1,
             0,
             0,
             105,
             20,
             DT_JUSTIFY | DT_LOWBYTEONLY | DT_RIGHT,
             0,
             10,
             {{"ab cd ef", 105 - 6 - 80, 0}}},
        Case{"fiveLinesInTwo", five, -1, 0, 0, 100, 20, 0, 0, 30, {{"a", 0, 0}, {"b", 0, 10}, {"c", 0, 20}}},
        Case{"right", "abc", -1, 0, 0, 105, 20, DT_RIGHT, 0, 10, {{"abc", 105 - 6 - 30, 0}}},
        Case{"rightBeforeCentre", "abc", -1, 20, 0, 105, 20, DT_RIGHT | DT_CENTER, 0, 10, {{"abc", 125 - 6 - 30, 0}}},
        Case{"centre", "abc", -1, 0, 0, 105, 20, DT_CENTER, 0, 10, {{"abc", (100 - 30) / 2 + 2, 0}}},
        Case{"centreOddSpare", "ab", -1, 0, 0, 106, 20, DT_CENTER, 0, 10, {{"ab", (101 - 20) / 2 + 2, 0}}},
        Case{"centreWiderThanBox", "abcdefgh", -1, 0, 0, 25, 20, DT_CENTER, 0, 10, {{"abcdefgh", -30 + 3, 0}}},
        Case{"umlautsTheirOwnWidth",
             QStringLiteral("äß€"),
             -1,
             0,
             0,
             105,
             20,
             DT_RIGHT,
             0,
             10,
             {{QStringLiteral("äß€"), 105 - 6 - 37, 0}}},
        Case{"surrogatePairOneCharacter",
             QStringLiteral("a\U0001F600"),
             -1,
             0,
             0,
             105,
             20,
             DT_RIGHT,
             0,
             10,
             {{QStringLiteral("a\U0001F600"), 105 - 6 - 31, 0}}},
        Case{"tabsMeasureNothing", "a\tb", -1, 0, 0, 105, 20, DT_RIGHT, 0, 10, {{"a\tb", 105 - 6 - 20, 0}}},
        Case{"verticalCentre", "ab\ncd", -1, 0, 0, 100, 40, DT_VCENTER, 0, 20, {{"ab", 0, 10}, {"cd", 0, 20}}},
        Case{"bottom", "ab\ncd", -1, 0, 0, 100, 40, DT_BOTTOM, 0, 20, {{"ab", 0, 20}, {"cd", 0, 30}}},
        Case{"verticalCentreBeforeBottom",
             "ab\ncd",
             -1,
             0,
             0,
             100,
             40,
             DT_VCENTER | DT_BOTTOM,
             0,
             20,
             {{"ab", 0, 10}, {"cd", 0, 20}}},
        Case{"externalLeading", "ab\ncd", -1, 0, 0, 100, 40, DT_EXTERNALLEADING, 0, 26, {{"ab", 0, 0}, {"cd", 0, 13}}},
        Case{"angle90", "ab\ncd", -1, 100, 200, 60, 40, 0, 90, 20, {{"ab", 100, 200}, {"cd", 110, 200}}},
        Case{"angle90Right", "ab\ncd", -1, 100, 200, 60, 40, DT_RIGHT, 90, 20, {{"ab", 100, 160}, {"cd", 110, 160}}},
        Case{"angle90Centre", "ab", -1, 100, 200, 60, 40, DT_CENTER | DT_VCENTER, 90, 10, {{"ab", 115, 180}}},
        Case{"angle180", "ab\ncd", -1, 100, 200, 60, 40, 0, 180, -20, {{"ab", 100, 200}, {"cd", 100, 190}}},
        Case{"angle180Right", "ab", -1, 100, 200, 60, 40, DT_RIGHT, 180, -10, {{"ab", 60, 200}}},
        Case{"angle180Bottom",
             "ab\ncd",
             -1,
             100,
             200,
             60,
             40,
             DT_BOTTOM,
             180,
             -20,
             {{"ab", 100, 180}, {"cd", 100, 170}}},
        Case{"angle180RunsToTheEnd",
             five,
             -1,
             100,
             200,
             60,
             10,
             0,
             180,
             -50,
             {{"a", 100, 200}, {"b", 100, 190}, {"c", 100, 180}, {"d", 100, 170}, {"e", 100, 160}}},
        Case{"angle270", "ab\ncd", -1, 100, 200, 60, 40, 0, 270, 20, {{"ab", 100, 200}, {"cd", 90, 200}}},
        Case{"angle270RightBottom", "ab", -1, 100, 200, 60, 40, DT_RIGHT | DT_BOTTOM, 270, 10, {{"ab", 70, 240}}},
        Case{"otherAngleIsZero", "ab", -1, 0, 0, 105, 20, DT_RIGHT, 45, 10, {{"ab", 105 - 6 - 20, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// In the unrotated layout the clip is the box widened by 3 on the right: 10 + 45 + 3 = 58.
TEST(DrawTextRect, ClipsEightUnitsRightOfTheWorkingRectangle) {
    CRecordingDC dc(testFont());
    DrawTextRect(dc, u"abcdefgh", -1, 10, 20, 45, 30, DT_WORDBREAK);
    // Eight letters of 10 units break as "abc", "def" and "gh", so three runs are recorded.
    ASSERT_EQ(dc.texts().size(), 3u);
    for (const auto& run : dc.texts()) {
        EXPECT_EQ(run.kind, gdi::CDC::TextRun::ExtText);
        EXPECT_EQ(run.options, gdi::ETO_CLIPPED);
        EXPECT_EQ(run.rect, (RECT{10, 20, 10 + 45 + 3, 20 + 30}));
    }
    // Its last character ends at 40, well inside the clip at 58: nothing of a letter is cut away.
    EXPECT_EQ(dc.texts()[0].text, "abc");
}

// The clip for a box at (100, 200), 60 wide and 40 high turns with the text. At 90 degrees it
// spans x 100..140 and y 140..200. At 180 degrees it reaches 60 to the left and 40 up. At 270
// degrees it spans x 60..100 and y 200..260.
TEST(DrawTextRect, RotatedLayoutsHaveTheirOwnClip) {
    const std::vector<std::pair<int, RECT>> clips = {
        {90, {100, 140, 140, 200}}, {180, {40, 160, 100, 200}}, {270, {60, 200, 100, 260}}};
    for (const auto& [angle, clip] : clips) {
        CRecordingDC dc(testFont());
        DrawTextRect(dc, u"ab", -1, 100, 200, 60, 40, 0, angle);
        ASSERT_EQ(dc.texts().size(), 1u);
        EXPECT_EQ(dc.texts()[0].rect, clip) << angle;
    }
}

// DT_EXPANDTABS gives a tabbed, unclipped call even with DT_NOCLIP. DT_LOWBYTEONLY turns DT_NOCLIP
// back into a clipped ExtText call.
TEST(DrawTextRect, OutputKindFollowsTheFlags) {
    struct Expect {
        unsigned flags;
        gdi::CDC::TextRun::Kind kind;
        bool clipped;
    };
    for (const Expect& e :
         {Expect{0, gdi::CDC::TextRun::ExtText, true}, Expect{DT_NOCLIP, gdi::CDC::TextRun::Text, false},
          Expect{DT_EXPANDTABS, gdi::CDC::TextRun::TabbedText, false},
          Expect{DT_EXPANDTABS | DT_NOCLIP, gdi::CDC::TextRun::TabbedText, false},
          Expect{DT_NOCLIP | DT_LOWBYTEONLY, gdi::CDC::TextRun::ExtText, true}}) {
        CRecordingDC dc(testFont());
        DrawTextRect(dc, u"a\tb", -1, 5, 0, 200, 20, e.flags);
        ASSERT_EQ(dc.texts().size(), 1u);
        EXPECT_EQ(dc.texts()[0].kind, e.kind) << e.flags;
        EXPECT_EQ(bool(dc.texts()[0].options & gdi::ETO_CLIPPED), e.clipped) << e.flags;
    }
    // Tabs expand to the default stops (8 average widths) from the line's start.
    CRecordingDC dc(testFont());
    DrawTextRect(dc, u"a\tb", -1, 5, 0, 200, 20, DT_EXPANDTABS);
    // "a" ends at 10 and the next stop is at 80, so the tab advances 70.
    EXPECT_EQ(dc.texts()[0].advances, (std::vector<int>{10, 70, 10}));
}

// A line is stretched only when it has a blank and its width is greater than 54.
TEST(DrawTextRect, JustifiesOnlyWideLinesWithBlanks) {
    CRecordingDC dc(testFont());
    // Clip width 108: "ab cd ef" (80 wide, two blanks) gets 14 more per blank; the trailing blank of the
    // second line keeps its own width; the others stay as they are.
    DrawTextRect(dc, u"ab cd ef\nab cd ef \nab\nabcdefgh\nab c", -1, 0, 0, 105, 100, DT_JUSTIFY);
    // One run per line, justified or not.
    ASSERT_EQ(dc.texts().size(), 5u);
    const auto& t = dc.texts();
    EXPECT_EQ(t[0].advances, (std::vector<int>{10, 10, 24, 10, 10, 24, 10, 10}));
    EXPECT_EQ(t[1].advances, (std::vector<int>{10, 10, 24, 10, 10, 24, 10, 10, 10}));
    EXPECT_EQ(t[2].advances, (std::vector<int>{10, 10}));         // two characters
    EXPECT_EQ(t[3].advances, (std::vector<int>(8, 10)));          // no blank
    EXPECT_EQ(t[4].advances, (std::vector<int>{10, 10, 10, 10})); // not wider than 54
    // The first line's advances add up to 80 + 2 * 14 = 108, the clip width.
    EXPECT_EQ(t[0].width(), 108);
    // Every run, stretched or not, shares the clip widened by 3 past the box.
    for (const auto& run : t)
        EXPECT_EQ(run.rect, (RECT{0, 0, 108, 100}));
}

TEST(DrawJustifiedLine, SharesFractionsInOrder) {
    auto font = testFont();
    // With blanks 5 wide the line "ab cd ef" measures 60 + 10 = 70.
    font.widths[U' '] = 5;
    CRecordingDC dc(font);
    // 70 units in 79: 9 to share over two blanks, 4.5 each: 4 at the first, 5 at the second.
    DrawJustifiedLine(dc, 0, 0, 8, RECT{0, 0, 79, 10}, u"ab cd ef");
    ASSERT_EQ(dc.texts().size(), 1u);
    // The blanks advance 5 + 4 = 9 and 5 + 5 = 10, so the line ends exactly at 79.
    EXPECT_EQ(dc.texts()[0].advances, (std::vector<int>{10, 10, 9, 10, 10, 10, 10, 10}));
    EXPECT_EQ(dc.texts()[0].width(), 79);
}

// With the width queries failing, the widths still come out per character: "ä" 7 and "ß" 13, so
// the text measures 80 and each blank gets 14 more in 108.
TEST(DrawJustifiedLine, MeasuresEachCharacterWhenTheWidthTablesFail) {
    CRecordingDC dc(testFont());
    dc.setWidthQueriesFail(true);
    DrawJustifiedLine(dc, 3, 4, 8, RECT{0, 0, 108, 10}, u"ab cd äß");
    ASSERT_EQ(dc.texts().size(), 1u);
    EXPECT_EQ(dc.texts()[0].advances, (std::vector<int>{10, 10, 24, 10, 10, 24, 7, 13}));
    // The drawing position comes from the x and y arguments, not from the rectangle's left and
    // top.
    EXPECT_EQ(dc.texts()[0].x, 3);
    EXPECT_EQ(dc.texts()[0].y, 4);
}

TEST(CountTextLines, BreaksAfterBlanksWithTenUnitsReserve) {
    CRecordingDC dc(testFont());
    // DrawTextRect's working rectangle of a box 50 wide: right 45, so 40 are available.
    RECT r{0, 0, 45, 100};
    EXPECT_EQ(CountTextLines(dc, u"aaa bbb ccc", -1, r, DT_WORDBREAK), 3);
    // Ten letters of 10 units break as 4, 4 and 2 against the 40 available.
    EXPECT_EQ(CountTextLines(dc, u"aaaaaaaaaa", -1, r, DT_WORDBREAK), 3); // no blank: before the overflowing one
    // Without DT_WORDBREAK only line feeds break, so the whole text is one line.
    EXPECT_EQ(CountTextLines(dc, u"aaa bbb ccc", -1, r, 0), 1);
    EXPECT_EQ(CountTextLines(dc, u"", -1, r, 0), 0);
    EXPECT_EQ(r, (RECT{0, 0, 45, 100})); // not measuring: unchanged

    RECT two{0, 0, 45, 20}; // the line that crosses the bottom counts
    EXPECT_EQ(CountTextLines(dc, u"a\nb\nc\nd\ne", -1, two, 0), 3);

    RECT measured{0, 0, 45, 5};
    // With DT_CALCRECT the line count is written back into the rectangle, even though the box is
    // only 5 high.
    EXPECT_EQ(CountTextLines(dc, u"aaa bbb ccc", -1, measured, DT_WORDBREAK | DT_CALCRECT), 3);
    EXPECT_EQ(measured.bottom, 30); // no external leading here
    RECT single{0, 0, 45, 100};
    EXPECT_EQ(CountTextLines(dc, u"abcdefgh", -1, single, DT_SINGLELINE | DT_CALCRECT), 1);
    // Right edge is left + 5 + the text width of 8 * 10.
    EXPECT_EQ(single.right, 0 + 5 + 80);
    EXPECT_EQ(single.bottom, 10);
}

TEST(DrawTextRect, CentresWithTheCountOfCountTextLines) {
    CRecordingDC dc(testFont());
    // CountTextLines and DrawTextRect break the same lines ("aaa ", "bbb ", "ccc"), so the block of 30
    // sits in the middle of 60.
    DrawTextRect(dc, u"aaa bbb ccc", -1, 0, 0, 50, 60, DT_WORDBREAK | DT_VCENTER);
    // The three lines are 30 high, so they start at (60 - 30) / 2 = 15.
    EXPECT_EQ(linesOf(dc), (std::vector<Line>{{"aaa ", 0, 15}, {"bbb ", 0, 25}, {"ccc", 0, 35}}));
}

// Selects a font of its own before the calls, then checks that the same font is still selected
// afterwards.
TEST(DrawTextRect, LeavesTheSelectedFontAndReturnsTheSameHeightMeasuring) {
    CRecordingDC dc(testFont());
    gdi::CFont font;
    gdi::LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfFaceName = "Times New Roman";
    font.CreateFontIndirect(&lf);
    gdi::CFont* old = dc.SelectObject(&font);
    const QString text = "Die Waffe wurde am heutigen Tage an den Erwerber übergeben.";
    // Measuring and drawing the same text and box must agree, so a height taken with DT_CALCRECT
    // can size a box for the drawing call.
    const int measured = DrawTextRect(dc, text, -1, 0, 0, 200, 1000, DT_WORDBREAK | DT_CALCRECT);
    const int drawn = DrawTextRect(dc, text, -1, 0, 0, 200, 1000, DT_WORDBREAK);
    EXPECT_EQ(measured, drawn);
    // The recording device keeps the synthetic metrics whatever font is selected, so every drawn
    // line adds 10 to the height.
    EXPECT_EQ(drawn, int(dc.texts().size()) * 10);
    EXPECT_EQ(dc.selectedFont(), font.logFont());
    for (const auto& run : dc.texts())
        EXPECT_EQ(run.font.lfFaceName, "Times New Roman");
    // Restores the earlier selection.
    dc.SelectObject(old);
}

} // namespace
