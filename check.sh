#!/usr/bin/env bash
# Runs every check: format, the test suite in a plain and in a sanitizer build, the fuzzers for a
# bounded time and a short benchmark run. Installs what it needs on Debian 12 (as root).
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
cd "$krodwell_root"

krodwell_need_packages "${KRODWELL_GAME_PACKAGES[@]}" "${KRODWELL_TEST_PACKAGES[@]}"

krodwell_log "format check"
git ls-files -z '*.cpp' '*.hpp' '*.h' '*.c' | xargs -0 -r clang-format --dry-run -Werror

for preset in plain asan; do
    krodwell_log "build and test: $preset"
    krodwell_build "$preset"
    ctest --preset "$preset" -j "$(nproc)"
done

krodwell_log "fuzzers"
krodwell_build fuzz
scripts/run-fuzzers.sh "${KRODWELL_FUZZ_SECONDS:-20}"

krodwell_log "benchmark smoke run"
scripts/run-benchmarks.sh --smoke

krodwell_log "all checks passed"
