#!/usr/bin/env bash
# Runs every test again with the system date moved to a year's edge: at 31.12. 23:30 UTC, and at 01.01.
# 00:30 local time in Berlin (still the old year in UTC). The tests fix the register's clock themselves, so
# a test that still reads the real date fails here at once instead of on some later day of the year. The
# monotonic clock stays real, so timers and timeouts run as usual.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
year=$(date -u +%Y)

# The library is preloaded directly rather than through the faketime wrapper: the wrapper makes every
# process share one clock behind a semaphore, and the tests that kill a process on purpose can kill one
# that holds it, which leaves every other test waiting forever. Each process starts at the given moment.
# File times are not faked (NO_FAKE_STAT): the library guards its faked stat calls with a semaphore that a
# forked child shares, and a child killed on purpose inside a stat call left its parent waiting forever.
library=$(find /usr/lib -name libfaketime.so.1 -print -quit)
[ -n "$library" ] || { echo "libfaketime.so.1 not found (Debian package libfaketime)" >&2; exit 1; }

run_at() {
    local zone=$1 when=$2
    echo "--- every test at ${when} (${zone})"
    TZ=$zone LD_PRELOAD=$library FAKETIME="@${when}" FAKETIME_DONT_FAKE_MONOTONIC=1 FAKETIME_DISABLE_SHM=1 NO_FAKE_STAT=1 \
        ctest --test-dir build --output-on-failure --parallel "$(nproc)" "${@:3}"
}

run_at UTC "${year}-12-31 23:30:00" "$@"
run_at Europe/Berlin "$((year + 1))-01-01 00:30:00" "$@"
