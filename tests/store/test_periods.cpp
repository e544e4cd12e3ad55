/*
 * Checks the period queries of the weapons book. It covers how DateKey turns a dotted date into a
 * comparison key, which rows count as stock, and how CountInPeriod and IndexInPeriod pick rows by
 * mode. Each test builds a fresh book with the book helper, one row per date pair. It then checks
 * that the count agrees with the positions IndexInPeriod walks through, which end in -1 once the
 * n-th match does not exist.
 */
#include "StoreFixture.h"

namespace {

using W = CWaffenDaten;

// Adds a helper that fills a new book with date pairs; m_books numbers the books P0, P1, … so
// several books in one test get separate files.
class PeriodTest : public StoreFixture {
protected:
    // One entry per (in, out) pair; a null out leaves Ausgangsdatum Null.
    QString book(const QList<std::pair<QString, QString>>& entries, bool bare = false) {
        // The second argument 0 gives a book with no rows, as EmptyBookCountsNothing shows; bare
        // is passed through unchanged.
        const QString path = makeBook(QStringLiteral("P%1").arg(m_books++), 0, bare);
        for (const auto& [in, out] : entries) {
            CWaffenDaten e;
            e.setValue(W::Eingangsdatum, in);
            e.setValue(W::Ausgangsdatum, out);
            // Each entry is appended at -1 with the weapon block, which holds Eingangsdatum,
            // always written. The removal block is written only for a non-null out, so a null out
            // leaves Ausgangsdatum Null while "" is stored as given.
            e.Write(path, -1, 1, 0, out.isNull() ? 0 : 1, 0, 0);
        }
        return path;
    }
    int m_books = 0;
};

// DateKey joins year, month and day as they stand: "1.2.2006" gives "2006" + "2" + "1" = "200621".
// Strings without two dots come back unchanged, and "5.2006" gives "20065".
TEST(DateKey, JoinsYearMonthDayWithoutAddingZeros) {
    const std::pair<const char*, const char*> cases[] = {
        {"31.12.2006", "20061231"}, {"1.2.2006", "200621"}, {"", ""},
        {"2006", "2006"},           {"5.2006", "20065"},    {" ", " "}};
    for (const auto& [date, key] : cases)
        EXPECT_EQ(W::DateKey(QString::fromLatin1(date)), QString::fromLatin1(key)) << date;
}

// On an empty book every count is 0 and every n-th lookup is -1, in all three period modes.
TEST_F(PeriodTest, EmptyBookCountsNothing) {
    const QString path = book({});
    EXPECT_EQ(W::CountCurrent(path), 0);
    EXPECT_EQ(W::IndexOfCurrent(path, 0), -1);
    for (int mode : {1, 2, 3}) {
        EXPECT_EQ(W::CountInPeriod(path, QStringLiteral("01.01.2006"), QStringLiteral("31.12.2006"), mode), 0);
        EXPECT_EQ(W::IndexInPeriod(path, 0, QStringLiteral("01.01.2006"), QStringLiteral("31.12.2006"), mode), -1);
    }
}

// Null and "" both count as stock, but a single space does not, so the stock rows are positions 0,
// 2 and 4. IndexOfCurrent(n) gives the position of the n-th of them and -1 past the last.
TEST_F(PeriodTest, StockIsAnEmptyAusgangsdatum) {
    const QString path = book({{QStringLiteral("01.01.2006"), QString()},
                               {QStringLiteral("02.01.2006"), QStringLiteral(" ")},
                               {QStringLiteral("03.01.2006"), QStringLiteral("")},
                               {QStringLiteral("04.01.2006"), QStringLiteral("05.01.2006")},
                               {QStringLiteral("06.01.2006"), QString()}});
    EXPECT_EQ(W::CountCurrent(path), 3);
    EXPECT_EQ(W::IndexOfCurrent(path, 0), 0);
    EXPECT_EQ(W::IndexOfCurrent(path, 1), 2);
    EXPECT_EQ(W::IndexOfCurrent(path, 2), 4);
    EXPECT_EQ(W::IndexOfCurrent(path, 3), -1);
    const QString gone = book({{QStringLiteral("01.01.2006"), QStringLiteral("02.01.2006")}});
    EXPECT_EQ(W::CountCurrent(gone), 0);
    EXPECT_EQ(W::IndexOfCurrent(gone, 0), -1);
}

// Mode 1 matches Eingangsdatum inside [from, to], mode 2 matches Ausgangsdatum, and mode 3 needs
// both. The row comments name the mode each row satisfies; modes 0 and 4 match nothing.
TEST_F(PeriodTest, PeriodModesCountAndIndexAgree) {
    // with and without the hidden indexes
    for (bool bare : {false, true}) {
        const QString path = book({{QStringLiteral("01.01.2006"), QStringLiteral("31.12.2006")},  // 0: in+out
                                   {QStringLiteral("15.06.2006"), QStringLiteral("01.01.2007")},  // 1: in
                                   {QStringLiteral("20.12.2005"), QStringLiteral("31.12.2006")},  // 2: out
                                   {QStringLiteral("02.02.2006"), QString()},                     // 3: in
                                   {QStringLiteral("31.12.2005"), QStringLiteral("02.01.2007")}}, // 4: none
                                  bare);
        const QString from = QStringLiteral("01.01.2006");
        const QString to = QStringLiteral("31.12.2006");
        const struct {
            int mode;
            QList<int> positions;
        } cases[] = {{1, {0, 1, 3}}, {2, {0, 2}}, {3, {0}}, {0, {}}, {4, {}}};
        for (const auto& c : cases) {
            EXPECT_EQ(W::CountInPeriod(path, from, to, c.mode), c.positions.size()) << c.mode << bare;
            QList<int> found;
            // Asks for one more match than expected, so the last lookup must be -1.
            for (int n = 0; n <= c.positions.size(); ++n)
                found << W::IndexInPeriod(path, n, from, to, c.mode);
            EXPECT_EQ(found, c.positions + QList<int>{-1}) << c.mode << bare;
        }
        // a one-digit day and month give a six-character key, compared as text
        EXPECT_EQ(W::CountInPeriod(path, QStringLiteral("1.1.2006"), QStringLiteral("1.2.2006"), 1), 0);
        // From "20060101" to "200621" compared as text: rows 0, 1 and 3 have Eingangsdatum keys
        // starting "20060", which lie between them, so the count is 3. In the line above,
        // "20060101" sorts below "200611", so nothing matches.
        EXPECT_EQ(W::CountInPeriod(path, QStringLiteral("01.01.2006"), QStringLiteral("1.2.2006"), 1), 3);
    }
}

} // namespace
