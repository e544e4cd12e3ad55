#!/usr/bin/env bash
# Builds the project and starts the register program from its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/prog/Korvalisto_Mervale_Vela "$@"
