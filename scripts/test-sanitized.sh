#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ (the
# benchmarks left out) and runs every test there. A sanitizer finding ends its program with an error,
# so the test fails; the build tools that make the installed data files run sanitized as well.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# LeakSanitizer is on: the programs and tests (Qt, fontconfig and SQLCipher included) leave no leak at
# exit, so none is suppressed and a new leak fails its test.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

# Line tables only (-g1): a finding still names file and line, and the instrumented code builds in about
# two thirds of the time that full debug information takes.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVALISTO_WERROR=ON \
    -DKORVALISTO_SANITIZE=ON -DKORVALISTO_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build-asan --parallel "$(nproc)"
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" "$@"
