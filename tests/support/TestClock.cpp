/*
 * Sets the override of base/Clock: Fix() pins it at Instant(), and UseRealClock() clears it with
 * std::nullopt.
 */
#include "tests/support/TestClock.h"

#include "base/Clock.h"

#include <optional>

namespace testclock {

void Fix() {
    Clock::setNow(Instant());
}

void UseRealClock() {
    Clock::setNow(std::nullopt);
}

} // namespace testclock
