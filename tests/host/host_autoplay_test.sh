#!/usr/bin/env bash
# The real desktop host, headless (SDL's offscreen driver, Mesa's software rasteriser), plays by
# itself: JVM, JNI start-up, the game, GLES drawing, input through the window loop's own path.
# Its events (its sound lines too), its host calls and its replay must match the simulator's for
# the same seed and script; its last frame must show the pop-up with the score. The window is
# 9:16 (270x480, tier 3), so the game's frame is the whole window, as the simulator's is.
# Usage: host_autoplay_test.sh JAVA JAR LIBRARY_PATH RESOURCES SIM PNG_PIXELS
set -euo pipefail
java=$1 jar=$2 libraries=$3 resources=$4 sim=$5 pixels=$6

source "$(dirname "${BASH_SOURCE[0]}")/../support/cli_check.sh"

# host NAME ARGS...: runs the host in its own home; standard output in $work/NAME.out.
host() {
    local name=$1
    shift
    mkdir -p "$work/$name"
    local status=0
    HOME="$work/$name" XDG_DATA_HOME= SDL_VIDEODRIVER=offscreen \
        "$java" -Xrs -Djava.library.path="$libraries" -Dkrodwell.resources="$resources" \
        -Dkrodwell.host.open=false -jar "$jar" --window 270x480 --fast --events "$@" \
        >"$work/$name.out" 2>"$work/$name.err" || status=$?
    if [ "$status" -ne 0 ]; then
        fail "$name: the host ended with status $status: $(cat "$work/$name.err")"
    fi
    if grep -q '^[EF]/' "$work/$name.err"; then fail "$name: errors in the log: $(cat "$work/$name.err")"; fi
}

# The host's own lines for its calls, and the simulator's host events, as "call argument".
host_lines() { sed -n 's/^host: //p' "$1"; }
sim_calls() {
    sed -n 's/.*"event": "host", "call": "\([A-Za-z]*\)"\(, "arg": "\(.*\)"\)\?}$/\1 \3/p' "$1" |
        sed 's/ $//'
}

# A whole game, a retry, a second game and the close back to the menu.
host game --autoplay RRWRW --think 0.4 --seed 11 --then retry,close
# The host switches on what it adds to the game (sound lines among them); so does --extras.
"$sim" --window 270x480 --seed 11 --answers RRWRW --think 0.4 --then retry,close --extras \
    >"$work/sim.out"
cmp -s "$work/game.out" "$work/sim.out" ||
    fail "the host's events differ from the simulator's: $(diff "$work/sim.out" "$work/game.out" | head -20)"
[ "$(grep -c '"event": "gameover"' "$work/game.out")" -eq 2 ] || fail "two game overs expected"
tail -1 "$work/game.out" | grep -q '"event": "exit"' || fail "no exit at the end"
[ "$(host_lines "$work/game.err")" = "$(sim_calls "$work/sim.out")" ] ||
    fail "host calls differ: $(host_lines "$work/game.err") / $(sim_calls "$work/sim.out")"
grep -q '^host: submitScore ' "$work/game.err" || fail "no new best score submitted"

# Its replay, in the data folder, plays back to the same lines; the best score was stored.
data="$work/game/.local/share/krodwell"
"$sim" --replay "$data/last-run.replay" --extras >"$work/replayed.out" ||
    fail "the replay did not play"
cmp -s "$work/replayed.out" "$work/game.out" ||
    fail "the replay differs: $(diff "$work/game.out" "$work/replayed.out" | head -20)"
grep -q '^user_score=[1-9]' "$data/settings.txt" || fail "no best score in $data/settings.txt"

# A game that ends on its pop-up: the last frame shows the pop-up and the score.
host popup --autoplay RRR --think 0.3 --seed 3 --screenshot "$work/shot.png"
grep -q '"event": "gameover", "score": 3}' "$work/popup.out" || fail "no game over with 3"
if [ -f "$work/shot.png" ]; then
    python3 "$pixels" "$work/shot.png" 51,320 131,200 169,200 >"$work/pixels"
    read -r _ w h <"$work/pixels"
    [ "$w $h" = "270 480" ] || fail "the screenshot is $w x $h"
    check() { # x y and a test on r g b
        local x=$1 y=$2 test=$3 r g b
        read -r r g b <<<"$(awk -v x="$x" -v y="$y" '$1 == x && $2 == y {print $3, $4, $5}' "$work/pixels")"
        eval "$test" || fail "pixel $x,$y is $r $g $b, not $4"
    }
    check 51 320 '[ "$r" -gt 230 ] && [ "$g" -gt 180 ] && [ "$g" -lt 235 ] && [ "$b" -lt 160 ]' \
        "the pop-up's cream"
    check 131 200 '[ "$r" -gt 230 ] && [ "$g" -gt 230 ] && [ "$b" -gt 230 ]' "the white score"
    check 169 200 '[ "$b" -gt 180 ] && [ "$g" -lt 130 ]' "the score bar's purple"
else
    fail "no screenshot"
fi

# raw NAME ARGS...: the host as `host` runs it, its status in $status, nothing judged.
raw() {
    local name=$1
    shift
    mkdir -p "$work/$name"
    status=0
    # Bounded: a run that would never end is a failure, not a hung check.
    HOME="$work/$name" XDG_DATA_HOME= SDL_VIDEODRIVER=offscreen timeout 120 \
        "$java" -Xrs -Djava.library.path="$libraries" -Dkrodwell.resources="$resources" \
        -Dkrodwell.host.open=false -jar "$jar" --window 270x480 --fast "$@" \
        >"${out:-$work/$name.out}" 2>"$work/$name.err" || status=$?
}

# Its events into a full output (a link of the test's own to the device): status 1, said once.
ln -s /dev/full "$work/full-device"
out="$work/full-device" raw full --events --autoplay RRR --think 0.3 --seed 3 --then close
[ "$status" -eq 1 ] || fail "events into a full output: status $status"
[ "$(grep -c 'cannot write standard output' "$work/full.err")" -eq 1 ] &&
    grep -qx 'krodwell: cannot write standard output (No space left on device)' "$work/full.err" ||
    fail "events into a full output said: $(cat "$work/full.err")"
[ "$(readlink "$work/full-device")" = /dev/full ] || fail "the link to the full device was replaced"

# A FIFO where the replay goes: refused at once in one line (never waited on), left as it is,
# and the new best is kept.
fifo_data="$work/fifo/.local/share/krodwell"
mkdir -p "$fifo_data"
mkfifo "$fifo_data/last-run.replay"
raw fifo --autoplay RRR --think 0.3 --seed 3 --then close
[ "$status" -eq 0 ] || fail "a FIFO at the replay: status $status: $(cat "$work/fifo.err")"
[ -p "$fifo_data/last-run.replay" ] || fail "the FIFO at the replay was replaced"
[ "$(grep -c "last-run.replay" "$work/fifo.err")" -ge 1 ] &&
    grep -q "cannot write $fifo_data/last-run.replay (it is a FIFO, not a regular file; it is left alone)" "$work/fifo.err" ||
    fail "a FIFO at the replay: $(cat "$work/fifo.err")"
grep -q '^user_score=3$' "$fifo_data/settings.txt" || fail "a FIFO at the replay: the best was lost"

# A first run given --until alone ends there: no help card stops its clock.
out="$work/until.out" raw until --events --until 3
[ "$status" -eq 0 ] || fail "--until alone: status $status: $(cat "$work/until.err")"
tail -1 "$work/until.out" | grep -q '"event": "exit"' || fail "--until alone: $(tail -1 "$work/until.out")"

[ "$failures" -eq 0 ] || exit 1
echo "host autoplay test passed"
