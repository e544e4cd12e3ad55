#pragma once

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

// The seed of a test's random inputs (kill moments, bytes written over a file, ...). A failed run prints
// the seed it used; setting KORVALISTO_TEST_SEED to that number replays the same inputs.
namespace testseed {

inline constexpr const char* kVariable = "KORVALISTO_TEST_SEED";

inline unsigned seed() {
    if (const char* given = std::getenv(kVariable); given != nullptr && *given != '\0')
        return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
    return std::random_device()();
}

// For a failure's message (gtest's SCOPED_TRACE, Qt Test's QVERIFY2): the seed and how to replay it.
inline std::string note(unsigned seed) {
    return "random inputs from seed " + std::to_string(seed) + " (replay with " + kVariable + "=" +
           std::to_string(seed) + ")";
}

} // namespace testseed
