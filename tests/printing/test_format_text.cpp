// The printf-like filling of formats from the string table and the layout tables, done by our own code.
#include "printing/FormatText.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

using printing::FormatArg;
using printing::FormatText;

TEST(FormatText, FillsNumbersTextsAndPercent) {
    const std::vector<FormatArg> footer = {15LL, 1LL, 2007LL, 3LL, 12LL, QStringLiteral("Ute Hallmann")};
    const struct {
        const char* format;
        std::vector<FormatArg> args;
        const char* expected;
    } cases[] = {
        {"Seite %d von %d", {3LL, 12LL}, "Seite 3 von 12"},
        {"%02d.%02d.%d Seite %d/%d %s", footer, "15.01.2007 Seite 3/12 Ute Hallmann"},
        {"100%% %d", {7LL}, "100% 7"},
        {"%4d|%-4d|%04d", {7LL, 8LL, -9LL}, "   7|8   |-009"},
        {"%5s|%-5s", {QStringLiteral("ab"), QStringLiteral("cd")}, "   ab|cd   "},
        // What does not fit stays as written; nothing is read past the arguments.
        {"%s %d", {1LL, QStringLiteral("x")}, "%s 1"},
        {"%d %d %d", {1LL}, "1 %d %d"},
        {"%n %x %p %", {1LL}, "%n %x %p %"},
        {"%s", {}, "%s"},
        {"ein %s", {QStringLiteral("%d %s")}, "ein %d %s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatText(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected)) << c.format;
}
