// The renderer seam: which renderer a kind gets, what it is handed, and the page format of the labels.
#include "platform/gdi/CRecordingDC.h"
#include "printing/PageNumberFormat.h"
#include "printing/PageRendererRegistry.h"
#include "printing/PreviewKind.h"
#include "tests/printing/TestPageRenderer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace printing;

namespace {

// The recording device is built with a default synthetic font.
gdi::CRecordingDC::SyntheticFont font() {
    return {};
}

} // namespace

// While these two test renderers are registered, kinds with neither 0's nor 4's renderer fall back
// as follows.
TEST(PageRendererRegistry, EachKindGetsItsOwnRendererAndUnknownKindsTheRemovalReceipt) {
    ScopedTestRenderer removal(RemovalReceipt, "Austragung");
    ScopedTestRenderer journal(JournalPage, "Journal");
    gdi::CRecordingDC dc(font());
    const struct {
        int kind;
        bool drawn;
        QString form;
    } cases[] = {
        {0, true, "Austragung"},    {4, true, "Journal"}, {7, true, "Austragung"}, {-1, true, "Austragung"},
        {1000, true, "Austragung"}, {1, false, ""},       {6, false, ""},
    };
    for (const auto& c : cases) {
        rendererCalls().clear();
        EXPECT_EQ(DrawFormPage(dc, c.kind, PageInputs{}, 0, 0, 1.0, 0), c.drawn) << c.kind;
        // ASSERT stops the case before rendererCalls()[0] could be read from an empty list.
        ASSERT_EQ(rendererCalls().size(), c.drawn ? 1 : 0) << c.kind;
        if (c.drawn) {
            EXPECT_EQ(rendererCalls()[0].form, c.form) << c.kind;
        }
    }
}

TEST(PageRendererRegistry, KindsOutsideTheFormsAreNotRegisteredAndTheOldFactoryComesBack) {
    // Kind 7 is outside the forms: the registration is refused and the factory returned is empty.
    EXPECT_FALSE(registerPageRenderer(7, [] { return std::make_unique<TestPageRenderer>("sieben"); }));
    {
        // Registrations nest: the inner one wins while it lives, and leaving each scope brings
        // back the factory it replaced.
        ScopedTestRenderer first(SaleLetter, "erster");
        {
            ScopedTestRenderer second(SaleLetter, "zweiter");
            EXPECT_EQ(createPageRenderer(SaleLetter) != nullptr, true);
            gdi::CRecordingDC dc(font());
            rendererCalls().clear();
            DrawFormPage(dc, SaleLetter, {}, 0, 0, 1.0, 0);
            EXPECT_EQ(rendererCalls().at(0).form, "zweiter");
        }
        gdi::CRecordingDC dc(font());
        rendererCalls().clear();
        DrawFormPage(dc, SaleLetter, {}, 0, 0, 1.0, 0);
        EXPECT_EQ(rendererCalls().at(0).form, "erster");
    }
    // After both scopes end, no factory is left for SaleLetter.
    EXPECT_EQ(createPageRenderer(SaleLetter), nullptr);
}

TEST(PageRendererRegistry, TheRendererGetsTheInputsAndTheDrawingArguments) {
    ScopedTestRenderer period(PeriodPage, "Zeitraum");
    gdi::CRecordingDC dc(font());
    rendererCalls().clear();
    // The inputs are Position 3, EntryCount 9, the period from and to, and period mode 2; then
    // origin 90, 10, scale 2.0 and text flags 0x10.
    ASSERT_TRUE(DrawFormPage(dc, PeriodPage, PageInputs{3, 9, "01.01.2026", "31.03.2026", 2}, 90, 10, 2.0, 0x10));
    const RendererCall& call = rendererCalls().at(0);
    EXPECT_EQ(call.Position, 3);
    EXPECT_EQ(call.EntryCount, 9);
    EXPECT_EQ(call.PeriodFrom, "01.01.2026");
    EXPECT_EQ(call.PeriodTo, "31.03.2026");
    EXPECT_EQ(call.PeriodMode, 2);
    EXPECT_EQ(call.originX, 90);
    EXPECT_EQ(call.originY, 10);
    EXPECT_EQ(call.scale, 2.0);
    EXPECT_EQ(call.textFlags, 0x10);
    // A fresh renderer per page: the inputs of one page never reach the next.
    rendererCalls().clear();
    // Empty inputs on the next call must reach the renderer as 0 and an empty string.
    DrawFormPage(dc, PeriodPage, PageInputs{}, 0, 0, 1.0, 0);
    EXPECT_EQ(rendererCalls().at(0).Position, 0);
    EXPECT_EQ(rendererCalls().at(0).PeriodFrom, "");
}

TEST(PreviewKinds, EffectiveKindAndEntryForms) {
    for (int kind = -2; kind <= 8; ++kind) {
        // Kinds 0 to 6 are kept and every other kind becomes 0; only 0 to 3 are entry forms.
        const bool known = kind >= 0 && kind <= 6;
        EXPECT_EQ(EffectivePreviewKind(kind), known ? kind : 0) << kind;
        EXPECT_EQ(IsEntryForm(kind), kind >= 0 && kind <= 3) << kind;
    }
}

TEST(PageNumberFormat, FillsTwoNumbersAndNothingElse) {
    const struct {
        const char* format;
        int page, count;
        const char* expected;
    } cases[] = {
        {"Seite %d von %d", 1, 12, "Seite 1 von 12"},
        {"Seite %d von %d", 1, 0, "Seite 1 von 0"},
        {"Seite %d", 3, 5, "Seite 3"},
        {"%d/%d/%d", 2, 4, "2/4/%d"},
        {"100%% – %d", 7, 8, "100% – 7"},
        {"Seite %s von %n %x", 1, 2, "Seite %s von %n %x"},
        {"ohne Zahl %", 1, 2, "ohne Zahl %"},
        {"", 1, 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPageOf(QString::fromUtf8(c.format), c.page, c.count), QString::fromUtf8(c.expected))
            << c.format;
}
