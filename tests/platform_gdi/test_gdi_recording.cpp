// The device context's own bookkeeping, on the recording device with a synthetic font.
#include "platform/gdi/CRecordingDC.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace gdi;

namespace {

// Characters not listed here measure 10 units; the tests below assume a height of 10 and an ascent
// of 8.
CRecordingDC::SyntheticFont font10() {
    CRecordingDC::SyntheticFont font;
    font.widths = {{U'i', 4}, {U'ü', 9}};
    return font;
}

TEST(DeviceContext, SelectReturnsThePreviousObject) {
    CRecordingDC dc(font10());
    LOGFONT lf;
    lf.lfHeight = -40;
    lf.lfWeight = FW_HEAVY;
    lf.lfFaceName = "Times New Roman";
    CFont first;
    first.CreateFontIndirect(&lf);
    lf.lfFaceName = QString(40, QChar(u'x')); // a face name longer than 31 characters is cut
    CFont second;
    second.CreateFontIndirect(&lf);
    EXPECT_EQ(second.logFont().lfFaceName.size(), LF_FACESIZE - 1);

    // The first selection hands back the device's stock font, which later restores the face name
    // "Arial".
    CFont* stock = dc.SelectObject(&first);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(dc.SelectObject(&second), &first);
    EXPECT_EQ(dc.SelectObject(&first), &second);
    EXPECT_EQ(dc.SelectObject(stock), &first);
    EXPECT_EQ(dc.selectedFont().lfFaceName, "Arial");

    CFont never; // not created: nothing changes
    EXPECT_EQ(dc.SelectObject(&never), nullptr);
    EXPECT_EQ(dc.selectedFont().lfFaceName, "Arial");

    // A deleted font that is still selected keeps drawing as it was.
    dc.SelectObject(&first);
    first.DeleteObject();
    dc.TextOut(0, 0, u"x");
    // Each recorded text run copies the LOGFONT selected at drawing time, so a later DeleteObject
    // does not change it.
    EXPECT_EQ(dc.texts().back().font.lfHeight, -40);
    EXPECT_EQ(dc.texts().back().font.lfWeight, FW_HEAVY);

    CPen pen(PS_NULL, 0, RGB(1, 2, 3));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush brush(RGB(192, 192, 192));
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.Rectangle(0, 0, 10, 10);
    // Putting the old pen and brush back restores the defaults: a solid black pen of width 1 and a
    // solid white brush. Each shape keeps the pen and brush it was drawn with.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.Rectangle(1, 1, 5, 5);
    ASSERT_EQ(dc.shapes().size(), 2u);
    EXPECT_EQ(dc.shapes()[0].pen.lopnStyle, PS_NULL);
    EXPECT_EQ(dc.shapes()[0].brush.lbColor, RGB(192, 192, 192));
    EXPECT_EQ(dc.shapes()[1].pen, (LOGPEN{PS_SOLID, 1, RGB(0, 0, 0)}));
    EXPECT_EQ(dc.shapes()[1].brush, (LOGBRUSH{BS_SOLID, RGB(255, 255, 255)}));
}

TEST(DeviceContext, MeasuresWithTheSelectedFont) {
    CRecordingDC dc(font10());
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 10);
    EXPECT_EQ(tm.tmAscent, 8);
    int widths[3] = {};
    // The range from 'h' to 'j' is inclusive and fills three entries; a reversed range fails
    // without filling anything.
    ASSERT_TRUE(dc.GetCharWidth('h', 'j', widths));
    EXPECT_EQ(widths[0], 10);
    EXPECT_EQ(widths[1], 4);
    EXPECT_EQ(widths[2], 10);
    EXPECT_FALSE(dc.GetCharWidth('j', 'h', widths));
    SIZE size;
    ASSERT_TRUE(dc.GetTextExtentPoint(u"Tür", &size));
    // The width is T 10 + ü 9 + r 10 = 29, and the height is the font's 10.
    EXPECT_EQ(size, (SIZE{29, 10}));
    dc.setWidthQueriesFail(true);
    EXPECT_FALSE(dc.GetCharWidth32('a', 'a', widths));
    // With width queries failing, only the per-character width calls fail; extent measuring still
    // uses the font widths.
    EXPECT_TRUE(dc.GetTextExtentPoint(u"i", &size));
    EXPECT_EQ(size.cx, 4);
}

TEST(DeviceContext, RecordsTextWithItsClipAndState) {
    CRecordingDC dc(font10());
    CRgn area;
    area.CreateRectRgn(0, 0, 200, 100);
    EXPECT_EQ(dc.SelectClipRgn(&area), SIMPLEREGION);
    // SetBkMode returns the previous mode, and the device starts in OPAQUE.
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    dc.SetTextColor(RGB(255, 0, 0));
    const RECT box{5, 6, 50, 20};
    const int dx[3] = {12, 13, 14};
    dc.ExtTextOut(5, 6, ETO_CLIPPED, &box, u"abc", dx);
    dc.SelectClipRgn(nullptr);
    dc.ExtTextOut(7, 8, ETO_CLIPPED, nullptr, u"de"); // no rectangle: nothing to clip to
    ASSERT_EQ(dc.texts().size(), 2u);
    const auto& first = dc.texts()[0];
    EXPECT_EQ(first.kind, CDC::TextRun::ExtText);
    EXPECT_EQ(first.advances, (std::vector<int>{12, 13, 14}));
    EXPECT_EQ(first.rect, box);
    EXPECT_EQ(first.clipRegion, (RECT{0, 0, 200, 100}));
    // The effective clip intersects the run's rectangle with the clip region: {5,6,50,20} within
    // {0,0,200,100} leaves the box.
    EXPECT_EQ(first.effectiveClip(), (RECT{5, 6, 50, 20}));
    EXPECT_EQ(first.bkMode, TRANSPARENT);
    EXPECT_EQ(first.textColor, RGB(255, 0, 0));
    const auto& second = dc.texts()[1];
    EXPECT_EQ(second.options, 0u);
    EXPECT_FALSE(second.effectiveClip().has_value());
    // Without dx, the advances come from the font widths: 10 for each of 'd' and 'e'.
    EXPECT_EQ(second.advances, (std::vector<int>{10, 10}));
}

TEST(DeviceContext, TabbedTextExpandsToTheStops) {
    CRecordingDC dc(font10());
    // Default stops every 8 average widths (80) from the origin.
    EXPECT_EQ(dc.TabbedTextOut(5, 0, u"a\tb\tc", 0, nullptr, 5), (SIZE{170, 10}));
    // The tabs are measured from origin 5. 'a' ends at 10, so the tab runs to 80 (advance 70); 'b'
    // ends at 90, so the next tab runs to 160 (70); 'c' ends at 170.
    EXPECT_EQ(dc.texts().back().advances, (std::vector<int>{10, 70, 10, 70, 10}));
    // One position: a stop every that many units; several: at those distances, then the default grid.
    const int every = 25;
    dc.TabbedTextOut(0, 0, u"a\tb", 1, &every, 0);
    EXPECT_EQ(dc.texts().back().advances, (std::vector<int>{10, 15, 10}));
    const int stops[2] = {30, 45};
    dc.TabbedTextOut(0, 0, u"a\tb\tc\td", 2, stops, 0);
    // 'a' ends at 10, tab to 30 (20); 'b' ends at 40, tab to 45 (5); 'c' ends at 55. The listed
    // stops are used up, so the tab falls to the default grid at 80 (25).
    EXPECT_EQ(dc.texts().back().advances, (std::vector<int>{10, 20, 10, 5, 10, 25, 10}));
    EXPECT_EQ(dc.texts().back().kind, CDC::TextRun::TabbedText);
}

TEST(DeviceContext, LinesRunFromTheCurrentPosition) {
    CRecordingDC dc(font10());
    dc.MoveTo(10, 20);
    dc.LineTo(110, 20);
    dc.LineTo(110, 70);
    ASSERT_EQ(dc.shapes().size(), 2u);
    EXPECT_EQ(dc.shapes()[0].rect, (RECT{10, 20, 110, 20}));
    EXPECT_EQ(dc.shapes()[1].rect, (RECT{110, 20, 110, 70}));
    EXPECT_EQ(dc.shapes()[1].kind, CDC::Shape::Line);
    // Each LineTo records a line from the current position and then moves it. MoveTo returns the
    // position it replaces.
    EXPECT_EQ(dc.MoveTo(0, 0), (POINT{110, 70}));
}

TEST(DeviceContext, ClipRegionKinds) {
    CRecordingDC dc(font10());
    CRgn empty;
    empty.CreateRectRgn(5, 5, 5, 9);
    // A zero-width rectangle counts as an empty region.
    EXPECT_EQ(dc.SelectClipRgn(&empty), NULLREGION);
    CRgn never;
    EXPECT_EQ(dc.SelectClipRgn(&never), RGN_ERROR);
    // A failed selection of an uncreated region keeps the previous clip.
    EXPECT_EQ(dc.clipRegion(), (RECT{5, 5, 5, 9}));
    EXPECT_EQ(dc.SelectClipRgn(nullptr), NULLREGION);
    EXPECT_FALSE(dc.clipRegion().has_value());
}

} // namespace
