#!/usr/bin/env bash
# Configures and builds everything into build/ (the register program's folder is build/prog/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVALISTO_WERROR=ON >/dev/null
cmake --build build --parallel "$(nproc)"
