#include "base/Clock.h"
#include "tests/support/Installation.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

// Every test program starts on the tests' fixed day, before any fixture runs, and an installation's reset
// brings that day back; only a test that asks for it sees the system clock.
TEST(TestClock, FixedBeforeMainAndAfterEveryReset) {
    EXPECT_EQ(Clock::Now(), testclock::Instant());
    EXPECT_EQ(Clock::TodayUtcText(), testclock::kTodayText);

    testclock::UseRealClock();
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QDateTime now = Clock::Now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, QDateTime::currentDateTimeUtc());

    Installation::ResetHooks();
    EXPECT_EQ(Clock::Now(), testclock::Instant());
}
