#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need. Idempotent: apt-get runs only
# when a package is missing. Runs as root (CI and the development machines are root; no sudo).
set -euo pipefail

PACKAGES=(
    g++ cmake ninja-build pkg-config clang-format git
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libsqlcipher-dev sqlcipher
    mdbtools-dev libfreexl-dev libshp-dev
    libminizip-dev zlib1g-dev
    libchm-dev fp-utils qt6-translations-l10n
    fonts-liberation2 fonts-dejavu-core poppler-utils libcups2-dev
    libgtest-dev libgmock-dev libbenchmark-dev faketime tzdata strace python3
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # Another apt run (a second build started beside this one) holds the lock for a while: wait for it.
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
