#!/usr/bin/env bash
# Builds the project and runs every test (GUI tests on Qt's offscreen platform, no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@"
