# Shared by play.sh and check.sh: installs missing Debian packages, then configures and builds.
# shellcheck shell=bash

krodwell_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Packages the game needs to build and run.
KRODWELL_GAME_PACKAGES=(g++ cmake ninja-build pkg-config libpugixml-dev libsdl2-dev libstb-dev
    openjdk-17-jdk-headless libcairo2-dev libfreetype-dev fonts-dejavu-core help2man)
# On top of those, what the tests, the benchmarks, the fuzzers and the format check need.
KRODWELL_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev clang
    libclang-rt-14-dev clang-format python3 desktop-file-utils appstream)
# The study's charts (scripts/study-charts.py), which a test draws too.
KRODWELL_TEST_PACKAGES+=(python3-matplotlib)
# The page's art packing (scripts/pack-web-data.py recompresses the PNGs with optipng), which a
# test runs natively and checks pixel for pixel through Pillow.
KRODWELL_TEST_PACKAGES+=(optipng python3-pil)
# Drawing: the GLES and EGL headers, Mesa's EGL and its software rasteriser (the window, SDL's
# offscreen driver, and the EGL offscreen context of the screenshots and the tests).
KRODWELL_GAME_PACKAGES+=(libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri)
# Sound: OpenAL Soft (its wave-file backend records the host's sounds in the tests).
KRODWELL_GAME_PACKAGES+=(libopenal-dev)

# The scores board (server/): HTTP, its two databases and SHA-256; the tests start a PostgreSQL
# cluster of their own.
KRODWELL_GAME_PACKAGES+=(libcpp-httplib-dev libsqlite3-dev libpqxx-dev libssl-dev)
KRODWELL_TEST_PACKAGES+=(postgresql)

# The arm64 cross build (scripts/check-arm64.sh): the cross compiler, the emulator and, through
# Debian's multiarch, the arm64 libraries of the headless build (nothing of GLES, SDL or muparser,
# whose arm64 packages would pull in Mesa or replace the amd64 ones).
KRODWELL_ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user libpugixml-dev:arm64 libgtest-dev:arm64
    libgmock-dev:arm64)

# The Debian package check (scripts/check-deb.sh): build-essential (which dpkg-buildpackage asks
# for, and which apt without recommends does not bring), debhelper and lintian, and debootstrap for the
# clean chroot it installs the package into.
KRODWELL_DEB_PACKAGES=(build-essential debhelper dpkg-dev fakeroot lintian debootstrap help2man appstream
    desktop-file-utils)

# The browser build and its checks: emscripten (with node) for the page and the core's tests under
# node, the headless Chromium the page tests drive, dpkg-source to unpack pugixml's Debian source,
# googletest's sources (/usr/src), stb's headers and optipng for the art's PNGs; npm fetches the
# test driver (puppeteer-core).
KRODWELL_WEB_PACKAGES=(emscripten nodejs chromium dpkg-dev libgtest-dev libstb-dev python3
    ca-certificates optipng)
# The page tests' driver, from npm (24.x runs on Debian's node and drives the system Chromium).
KRODWELL_PUPPETEER=puppeteer-core@24

krodwell_log() { printf 'krodwell: %s\n' "$*" >&2; }

# Installs the named packages that are not installed yet; as non-root, names them and fails. One
# dpkg-query for all of them (a name:arch asks for that architecture, a bare name for any).
krodwell_need_packages() {
    [ $# -eq 0 ] && return 0
    local -A installed=()
    local missing=() pkg status
    while read -r pkg status; do
        if [ "$status" = "install ok installed" ]; then
            installed[$pkg]=1
            installed[${pkg%%:*}]=1
        fi
    done < <(dpkg-query -W -f='${Package}:${Architecture} ${Status}\n' "$@" 2>/dev/null || true)
    for pkg in "$@"; do
        [ -n "${installed[$pkg]:-}" ] || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        krodwell_log "missing Debian packages: ${missing[*]}"
        krodwell_log "install them as root: apt-get install ${missing[*]}"
        return 1
    fi
    krodwell_log "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    krodwell_apt update -qq || return 1
    krodwell_apt install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || return 1
}

# apt-get, waiting up to ten minutes for the lock of another apt (a fresh machine may be running
# its own first-boot upgrades); any other failure is at once.
krodwell_apt() {
    local tries=0 errors rc
    errors=$(mktemp)
    while :; do
        rc=0
        apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$errors" || rc=$?
        if [ $rc -ne 0 ] && grep -q 'Could not get lock' "$errors" && [ $tries -lt 60 ]; then
            [ $tries -eq 0 ] && krodwell_log "another apt holds its lock: waiting"
            tries=$((tries + 1))
            sleep 10
            continue
        fi
        cat "$errors" >&2
        rm -f "$errors"
        return $rc
    done
}

# Configures and builds one preset. A tree configured already is not configured again (its build
# runs CMake by itself when a CMakeLists.txt changes) unless the presets changed since it was
# generated or options are given.
krodwell_build() {
    local preset=$1
    shift
    local dir=$krodwell_root/build/$preset
    (cd "$krodwell_root" &&
        if [ $# -gt 0 ] || [ ! -f "$dir/CMakeCache.txt" ] || [ ! -f "$dir/build.ninja" ] ||
            [ CMakePresets.json -nt "$dir/build.ninja" ]; then
            cmake --preset "$preset" "$@" >/dev/null
        fi &&
        cmake --build --preset "$preset" -j "$(nproc)")
}
