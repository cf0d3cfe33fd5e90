#!/usr/bin/env bash
# The Debian package: built from a copy of the tree by `dpkg-buildpackage -us -uc -b` into
# build/deb/, checked by lintian (no errors), then installed with apt into a clean Debian 12
# chroot (a debootstrap base kept in build/deb/ for later runs) and started there headless for a
# short game. Needs root (the chroot); check.sh runs it with CI=true or --deb.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$krodwell_root"

if [ "$(id -u)" -ne 0 ]; then
    krodwell_log "the Debian package check needs root (it installs into a chroot)"
    exit 1
fi
krodwell_need_packages "${KRODWELL_GAME_PACKAGES[@]}" "${KRODWELL_DEB_PACKAGES[@]}"

deb=$krodwell_root/build/deb
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
project=$(sed -n 's/^project(Krodwell VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)
if [ "$version" != "$project" ]; then
    krodwell_log "debian/changelog says $version, the project $project: add a changelog entry"
    exit 1
fi

krodwell_log "deb: dpkg-buildpackage (krodwell $version)"
rm -rf "$deb/src" "$deb"/*.deb "$deb"/*.changes "$deb"/*.buildinfo
mkdir -p "$deb/src"
# The committed tree and what is changed in it, never build/.
src=$deb/src/krodwell-$version
mkdir -p "$src"
# Without git (a bare machine given the tree), every file but build/ and .git/.
if command -v git >/dev/null && git rev-parse --git-dir >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard
else
    find . \( -path ./build -o -path ./.git \) -prune -o -type f -printf '%P\0'
fi | grep -zv '^build/' | tar -c --null -T - | tar -x -C "$src"
(cd "$src" && DEB_BUILD_OPTIONS="parallel=${KRODWELL_JOBS:-$(nproc)}" \
    dpkg-buildpackage -us -uc -b >"$deb/build.log" 2>&1) || {
    tail -c 3000 "$deb/build.log" >&2
    krodwell_log "deb: the package did not build (all of it in $deb/build.log)"
    exit 1
}
mv "$deb"/src/*.deb "$deb"/src/*.changes "$deb"/src/*.buildinfo "$deb/"
package=$deb/krodwell_${version}_$(dpkg --print-architecture).deb
ls -l "$package" >&2

krodwell_log "deb: lintian"
lintian --display-info "$package" | tee "$deb/lintian.txt" >&2
if grep -q '^E: ' "$deb/lintian.txt"; then
    krodwell_log "deb: lintian found errors"
    exit 1
fi

# A clean Debian 12, made once and kept as a tarball; every run unpacks a fresh copy.
base=$deb/bookworm-base.tar
if [ ! -f "$base" ]; then
    krodwell_log "deb: debootstrap a Debian 12 base into $base (once)"
    rm -rf "$deb/base"
    debootstrap --variant=minbase bookworm "$deb/base" http://deb.debian.org/debian >"$deb/debootstrap.log" 2>&1 || {
        tail -20 "$deb/debootstrap.log" >&2
        exit 1
    }
    tar -C "$deb/base" -cf "$base.part" . && mv "$base.part" "$base"
    rm -rf "$deb/base"
fi
root=$deb/chroot
mounted=()
cleanup() {
    local m
    for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null || true; done
    rm -rf "$root"
}
trap cleanup EXIT
rm -rf "$root"
mkdir -p "$root" "$deb/apt-archives"
tar -C "$root" -xf "$base"
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
# The downloaded packages are kept between runs.
mount --bind "$deb/apt-archives" "$root/var/cache/apt/archives" && mounted+=("$root/var/cache/apt/archives")
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$package" "$root/tmp/"

krodwell_log "deb: apt install into the chroot"
chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin sh -c "export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq /tmp/$(basename "$package") >/tmp/install.log 2>&1 ||
    { tail -30 /tmp/install.log; exit 1; }" >&2

krodwell_log "deb: a game headless in the chroot"
cp scripts/deb-smoke.sh "$root/tmp/"
chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin sh /tmp/deb-smoke.sh "$version" >&2 || {
    krodwell_log "deb: the installed game did not play"
    exit 1
}
