#!/usr/bin/env bash
# Checks that every tracked C++ source and header is formatted as the root .clang-format says.
# Prints the offending places and fails when one is not; fix them with `clang-format -i FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "clang-format: $(git ls-files -- '*.cpp' '*.h' | wc -l) files formatted"
