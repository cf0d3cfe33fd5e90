#!/usr/bin/env bash
# Runs every check: format, the test suite in a plain and in a sanitizer build, the board's tests
# on a PostgreSQL cluster of their own, the fuzzers for a bounded time, a short benchmark run and
# the web build (scripts/check-web.sh). Installs what it needs on Debian 12 (as root).
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
cd "$krodwell_root"

krodwell_need_packages "${KRODWELL_GAME_PACKAGES[@]}" "${KRODWELL_TEST_PACKAGES[@]}"

krodwell_log "format check"
if git rev-parse --git-dir >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.hpp' '*.h' '*.c'
else
    find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.hpp' \) -print0
fi | xargs -0 -r clang-format --dry-run -Werror

for preset in plain asan; do
    krodwell_log "build and test: $preset"
    krodwell_build "$preset"
    ctest --preset "$preset" -j "$(nproc)"
done

krodwell_log "the board on PostgreSQL (a throwaway cluster)"
scripts/check-postgres.sh plain

krodwell_log "fuzzers"
krodwell_build fuzz
scripts/run-fuzzers.sh "${KRODWELL_FUZZ_SECONDS:-20}"

krodwell_log "benchmark smoke run"
scripts/run-benchmarks.sh --smoke

# The same games on arm64 (a cross build run under qemu); it adds Debian's arm64 architecture to
# the machine, so it runs only when asked or on CI.
if [ "${CI:-}" = true ] || [[ " $* " == *" --arm64 "* ]]; then
    krodwell_log "arm64 cross check"
    scripts/check-arm64.sh
else
    krodwell_log "arm64 cross check not run: ./check.sh --arm64 (or CI=true) runs it"
fi

# The Debian package, built, checked by lintian and played in a clean Debian 12 chroot: it needs
# root and a network for debootstrap and apt, so it runs only when asked or on CI.
if [ "${CI:-}" = true ] || [[ " $* " == *" --deb "* ]]; then
    krodwell_log "Debian package check"
    scripts/check-deb.sh
else
    krodwell_log "Debian package check not run: ./check.sh --deb (or CI=true) runs it"
fi

# KRODWELL_WEB=0 leaves the browser build out (it needs emscripten, Chromium and npm).
if [ "${KRODWELL_WEB:-1}" != 0 ]; then
    krodwell_log "the web build"
    scripts/check-web.sh
fi

krodwell_log "all checks passed"
