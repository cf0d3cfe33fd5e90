#!/usr/bin/env bash
# The arm64 check: cross-builds the headless game for aarch64 (the arm64 preset), plays seeded
# games with it under qemu-aarch64 and with the native plain build and compares what they print
# byte for byte, then runs the headless test suite under the emulator. Installs the cross
# compiler, qemu and the arm64 libraries through Debian's multiarch (as root).
# KRODWELL_JOBS sets the parallel jobs of the builds and of ctest (default: every core).
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/common.sh"
cd "$krodwell_root"
jobs=${KRODWELL_JOBS:-$(nproc)}

krodwell_need_packages "${KRODWELL_GAME_PACKAGES[@]}" "${KRODWELL_TEST_PACKAGES[@]}"
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    if [ "$(id -u)" -ne 0 ]; then
        krodwell_log "the arm64 check needs Debian's arm64 architecture and ${KRODWELL_ARM64_PACKAGES[*]}"
        krodwell_log "as root: dpkg --add-architecture arm64 && apt-get update &&" \
            "apt-get install ${KRODWELL_ARM64_PACKAGES[*]}"
        exit 1
    fi
    krodwell_log "arm64: adding Debian's arm64 architecture"
    dpkg --add-architecture arm64
fi
krodwell_need_packages "${KRODWELL_ARM64_PACKAGES[@]}"

started=$SECONDS
krodwell_log "arm64: the native simulator and art (plain), then the cross build"
cmake --preset plain >/dev/null
cmake --build --preset plain -j "$jobs" --target krodwell-sim krodwell_resources
cmake --preset arm64 >/dev/null
cmake --build --preset arm64 -j "$jobs"
built=$SECONDS

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A replay of uneven frame steps (as a window's are), with the play tap, touches that move while
# held, and the back key: numbers read from text must come out the same bits on both.
awk 'BEGIN {
    n = 3600
    print "krodwell-replay 1"; print "window 720 1280"; print "seed 1718000077"; print "best 2"
    print "frames " n
    split("0.016666666666666666 0.02 0.033333333333333333 0.016", steps, " ")
    for (f = 1; f <= n; f++) {
        print "frame " f " " (f == 1 ? 0 : steps[f % 4 + 1])
        if (f == 30) print "touch 30 began 0 362.5 1098"
        if (f == 31) print "touch 31 ended 0 362.5 1098"
        if (f > 60 && f % 97 == 0) {
            x = f % 2 ? 180 : 540; y = f % 3 ? 900 : 1100
            print "touch " f " began 1 " x " " y
            print "touch " f " moved 1 " x + 0.25 " " y - 0.5
        }
        if (f > 60 && f % 97 == 1) {
            x = f % 2 ? 540 : 180; y = f % 3 ? 1100 : 900
            print "touch " f " ended 1 " x - 0.25 " " y + 0.5
        }
        if (f == 3000) print "back 3000"
    }
    print "end"
}' >"$work/uneven.replay"

# Seeded games, one a line: scripts of every length, windows of every tier, think times, back
# keys on the menu and in a game, retries, scene dumps, a stop in the middle of a game, and the
# replay. Seed 77 with this script is the game that a build with contraction plays differently.
games=(
    "--seed 77 --answers RRWRWWRRRWWWWRRRRRRRRWRR"
    "--seed 77 --answers RRWRWWRRRWWWWRRRRRRRRWRR --think 0.7 --window 320x480"
    "--seed 1"
    "--seed 0 --answers WWWW --then close"
    "--seed 7 --answers RRWR --think 0.8 --then retry,close"
    "--seed 7 --back 12.5"
    "--seed 3 --dump-scene 1 --until 1"
    "--seed 42 --window 320x480 --answers RRRRRRRRRRRRRRRRRRRRRRRRRRRRRR --then close"
    "--seed 2147483647 --answers RWRWRWRWRWRW --think 0.4 --then retry,retry,close"
    "--seed 123456 --window 1080x1920 --think 0.3 --answers RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR"
    "--seed 99 --back 0.1 --until 5"
    "--seed 5 --answers RRWW --dump-scene 0.5 --dump-scene 10 --dump-scene 30 --until 40"
    "--seed 1718000000 --answers RRRWWR --think 2.5 --then retry,close"
    "--seed 31337 --window 240x320 --answers R --then retry --until 150"
    "--seed 8 --answers RRRRRRRRRR --think 0.05 --until 20"
    "--seed 9 --window 768x1024 --answers WRWRWRWRWR --think 1.7 --back 30"
    "--seed 11 --dump-scene 70 --until 100"
    "--seed 12 --answers RRRRRRRRRRRRRRRRRRRR --think 1.2 --dump-scene 50 --then retry,close"
    "--seed 13 --answers RWWRRWWRRWWR --think 0.9 --back 8 --dump-scene 8.5"
    "--seed 14 --window 1440x2560 --answers RRRRRRRRRRRRRRR --then close"
    "--seed 2000000000 --window 600x1024 --think 0.6 --then retry,retry,close --answers RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR"
    "--seed 15 --window 480x800 --answers RRRRWRRRRWRRRRW --think 1.9 --back 20 --back 21"
    "--replay $work/uneven.replay"
)

native=build/plain/tools/sim/krodwell-sim
cross=build/arm64/tools/sim/krodwell-sim
lines=0
for game in "${games[@]}"; do
    read -r -a args <<<"$game"
    for side in native cross; do
        if [ "$side" = native ]; then
            command=("$native")
        else
            command=(qemu-aarch64 "$cross")
        fi
        rc=0
        "${command[@]}" "${args[@]}" >"$work/$side.out" 2>"$work/$side.err" || rc=$?
        echo "$rc" >"$work/$side.rc"
    done
    for part in out err rc; do
        if ! cmp -s "$work/native.$part" "$work/cross.$part"; then
            krodwell_log "arm64: krodwell-sim $game: the $part of the arm64 build differs:"
            diff "$work/native.$part" "$work/cross.$part" | head -20 >&2
            exit 1
        fi
    done
    if [ "$(cat "$work/native.rc")" -ne 0 ] || [ ! -s "$work/native.out" ]; then
        krodwell_log "arm64: krodwell-sim $game failed on both: $(head -c 300 "$work/native.err")"
        exit 1
    fi
    lines=$((lines + $(wc -l <"$work/native.out")))
done
played=$SECONDS
krodwell_log "arm64: ${#games[@]} games print the same $lines lines on x86-64 and on arm64"

krodwell_log "arm64: the headless test suite under qemu-aarch64"
ctest --preset arm64 -j "$jobs"
krodwell_log "arm64: build $((built - started)) s, games $((played - built)) s," \
    "tests $((SECONDS - played)) s"
