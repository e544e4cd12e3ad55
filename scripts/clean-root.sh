#!/usr/bin/env bash
# Runs a command on the checkout's committed files in a freshly made minimal Debian root that holds nothing
# but what debootstrap's minbase brings and what the project's own scripts then install, so a build or a
# test that needs a package, a header or a font that only this machine has fails here as it would on a new
# machine. The folder ../shared beside the checkout (postal codes, import samples) goes along, read-only.
#
#   bash scripts/clean-root.sh CMD...        e.g. bash scripts/clean-root.sh bash scripts/test.sh
#
# Runs as root (CI and the development machines are root). The bootstrapped base is made once per machine
# in $KORVALISTO_ROOT_CACHE (default /var/tmp/korvalisto-root-base) and never entered: every run works in
# a copy of it that is removed at the end. Inside the root the file /etc/korvalisto-clean-root marks it,
# so that `.ci/run` started there runs its stages in place.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || { echo "usage: $0 CMD..." >&2; exit 2; }
[ "$(id -u)" = 0 ] || { echo "$0: runs as root (chroot, mount)" >&2; exit 2; }

project=$(pwd)
shared=$(readlink -f "$project/../shared" || true)
base=${KORVALISTO_ROOT_CACHE:-/var/tmp/korvalisto-root-base}
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")

# The mirror this machine's apt uses, so that the root reaches the same packages.
mirror() {
    local uri=""
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
    fi
    if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
        uri=$(awk '/^deb / {print $2; exit}' /etc/apt/sources.list)
    fi
    echo "${uri:-http://deb.debian.org/debian}"
}

# What this script itself needs on the machine it runs on (a fresh root of its own has neither).
host_tools=()
command -v debootstrap >/dev/null || host_tools+=(debootstrap)
command -v git >/dev/null || host_tools+=(git)
if [ ${#host_tools[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${host_tools[@]}" >/dev/null
fi

# Two runs at once make the base once: the second waits for the first.
mkdir -p "$(dirname "$base")"
exec 9>"$base.lock"
flock 9
if [ ! -f "$base/.complete" ]; then
    echo "clean-root: bootstrapping a minimal Debian ${suite} root into ${base}"
    rm -rf --one-file-system "$base"
    log=$(mktemp /var/tmp/korvalisto-bootstrap.XXXXXX.log)
    if ! debootstrap --variant=minbase "$suite" "$base" "$(mirror)" >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        echo "clean-root: debootstrap failed (whole log: $log)" >&2
        exit 1
    fi
    rm -f "$log"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        cp /etc/apt/sources.list.d/debian.sources "$base/etc/apt/sources.list.d/"
        rm -f "$base/etc/apt/sources.list"
    fi
    touch "$base/.complete"
fi
flock -u 9
exec 9>&-

root=$(mktemp -d /var/tmp/korvalisto-root.XXXXXX)
cleanup() {
    local m
    for m in tmp dev sys proc; do
        umount -l "$root/$m" 2>/dev/null || true
    done
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
cp -a "$base/." "$root/"
rm -f "$root/.complete"
touch "$root/etc/korvalisto-clean-root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --make-rslave "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"

# A clean clone of the checkout's committed HEAD: no build folder, nothing untracked or uncommitted.
commit=$(git -C "$project" rev-parse HEAD)
mkdir -p "$root/ci"
git clone -q --no-local "$project" "$root/ci/project"
git -C "$root/ci/project" checkout -q "$commit"
if [ -d "$shared" ]; then
    cp -a "$shared" "$root/ci/shared"
    chmod -R a-w "$root/ci/shared"
fi

echo "clean-root: '$*' on ${commit} in a fresh root"
quoted=$(printf '%q ' "$@")
set +e
chroot "$root" /usr/bin/env -i CI="${CI:-true}" HOME=/root \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /ci/project && ${quoted}" </dev/null
status=$?
set -e
echo "clean-root: '$*' exited with ${status}"
exit $status
