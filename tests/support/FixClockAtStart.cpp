#include "tests/support/TestClock.h"

namespace {

// Runs before main() of every test program: no test reads the day it happens to run on.
const bool kFixedAtStart = (testclock::Fix(), true);

} // namespace
