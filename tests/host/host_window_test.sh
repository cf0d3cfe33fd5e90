#!/usr/bin/env bash
# The desktop host's window as a desktop user meets it, headless (SDL's offscreen driver):
# a landscape window shows the game letterboxed, unstretched, with bars of one colour; a second
# start on a data folder in use is refused in one line and touches nothing; a lock left by a
# process that was killed blocks nothing; the window's size comes back at the next start; without
# a display it says so in one line.
# Usage: host_window_test.sh JAVA JAR LIBRARY_PATH RESOURCES PYTHON_DIR
set -euo pipefail
java=$1 jar=$2 libraries=$3 resources=$4 scripts=$5

source "$(dirname "${BASH_SOURCE[0]}")/../support/cli_check.sh"

# start HOME_NAME OUT_NAME ARGS...: runs the host in the background in its own home; its pid in $started.
start() {
    local home=$1 name=$2
    shift 2
    mkdir -p "$work/$home"
    HOME="$work/$home" XDG_DATA_HOME= SDL_VIDEODRIVER=offscreen \
        "$java" -Xrs -Djava.library.path="$libraries" -Dkrodwell.resources="$resources" \
        -Dkrodwell.host.open=false -jar "$jar" "$@" >"$work/$name.out" 2>"$work/$name.err" &
    started=$!
}
# run HOME_NAME OUT_NAME ARGS...: the same in the foreground; its status in $status.
run() {
    start "$@"
    status=0
    wait "$started" || status=$?
}

# The same game's last frame in a 1280x720 window and alone at 405x720.
# Wrong answers make a short game.
shot=(--fast --autoplay WWWWWWWWWWWW --think 0.1 --seed 3)
run boxed boxed --window 1280x720 "${shot[@]}" --screenshot "$work/boxed.png"
[ "$status" -eq 0 ] || fail "1280x720: status $status: $(cat "$work/boxed.err")"
run alone alone --window 405x720 "${shot[@]}" --screenshot "$work/alone.png"
[ "$status" -eq 0 ] || fail "405x720: status $status: $(cat "$work/alone.err")"
python3 "$scripts/letterbox_check.py" "$work/boxed.png" "$work/alone.png" >"$work/check" 2>&1 ||
    fail "letterbox: $(cat "$work/check")"
# The sky's blue above the game's ground line (0.49 of 720 rows down), the soil's brown below.
grep -q '^area 405x720 at column 437; bars (92, 184, 237) from row 0; (107, 71, 38) from row 353;' \
    "$work/check" ||
    fail "letterbox: $(cat "$work/check")"

# A game runs in one home; a second start there is refused.
data="$work/shared/.local/share/krodwell"
start shared first --window 320x480
first=$started
trap 'kill -KILL "$first" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 300); do
    [ -s "$data/settings.txt" ] && break
    kill -0 "$first" 2>/dev/null || break
    sleep 0.1
done
[ -s "$data/settings.txt" ] || fail "the first game did not start: $(cat "$work/first.err")"
cp "$data/settings.txt" "$work/settings.before"
run shared second --window 320x480 "${shot[@]}"
[ "$status" -eq 1 ] || fail "the second start ended with status $status"
[ "$(cat "$work/second.err")" = "krodwell: the game is already running with the data folder $data (process $first); its window is brought to the front" ] ||
    fail "the second start said: $(cat "$work/second.err")"
# The running game takes the request: its window comes to the front, and it says so.
for _ in $(seq 100); do
    [ -e "$data/krodwell.raise" ] || break
    sleep 0.1
done
[ ! -e "$data/krodwell.raise" ] || fail "the running game left the request to raise its window"
for _ in $(seq 50); do
    grep -q 'started again with this data folder: the window is raised' "$work/first.err" && break
    sleep 0.1
done
grep -q 'started again with this data folder: the window is raised' "$work/first.err" ||
    fail "the running game did not say it raised its window: $(cat "$work/first.err")"
[ ! -s "$work/second.out" ] || fail "the second start printed: $(cat "$work/second.out")"
cmp -s "$data/settings.txt" "$work/settings.before" || fail "the second start changed the settings"
[ ! -e "$data/last-run.replay" ] || fail "the second start wrote a replay"

# Killed without a chance to clean up, the first leaves its lock file; it blocks nothing.
kill -KILL "$first"
wait "$first" 2>/dev/null || true
[ -e "$data/krodwell.lock" ] || fail "no lock file left behind"
run shared third --window 320x480 "${shot[@]}"
[ "$status" -eq 0 ] || fail "after a killed game the next start ended with $status: $(cat "$work/third.err")"
[ -s "$data/last-run.replay" ] || fail "the next game wrote no replay"

# Its window's size is kept for the next start without --window.
grep -qx 'width=320' "$data/window.txt" && grep -qx 'height=480' "$data/window.txt" ||
    fail "the window's size was not kept: $(cat "$data/window.txt")"
run shared fourth "${shot[@]}" --screenshot "$work/kept.png"
[ "$status" -eq 0 ] || fail "the start with the kept size ended with $status: $(cat "$work/fourth.err")"
[ "$(python3 "$scripts/png_pixels.py" "$work/kept.png")" = "size 320 480" ] ||
    fail "the kept size did not come back: $(python3 "$scripts/png_pixels.py" "$work/kept.png")"

# A window.txt that cannot be read (a loop of links, a file nobody may read): the game starts at
# its default size, one line names the file, and nothing is written over it at the close.
data_odd="$work/odd/.local/share/krodwell"
mkdir -p "$data_odd"
ln -s window.txt "$data_odd/window.txt"
run odd loop "${shot[@]}" --screenshot "$work/loop.png"
[ "$status" -eq 0 ] || fail "a looping window.txt: status $status: $(cat "$work/loop.err")"
[ "$(grep -c 'window.txt' "$work/loop.err")" -eq 1 ] &&
    grep -q "$data_odd/window.txt is a loop of symbolic links" "$work/loop.err" ||
    fail "a looping window.txt said: $(grep -v '^ALSA\|^AL lib' "$work/loop.err")"
[ "$(readlink "$data_odd/window.txt")" = window.txt ] || fail "the looping window.txt was replaced"
rm "$data_odd/window.txt"
printf 'krodwell settings 1\nwidth=400\nheight=700\nend\n' >"$data_odd/window.txt"
mkdir "$data_odd/window.txt.d" && mv "$data_odd/window.txt" "$data_odd/window.txt.d/" &&
    ln -s window.txt.d/window.txt "$data_odd/window.txt" && chmod 000 "$data_odd/window.txt.d"
if [ "$(id -u)" -ne 0 ]; then
    run odd closed "${shot[@]}"
    [ "$status" -eq 0 ] || fail "an unreadable window.txt: status $status: $(cat "$work/closed.err")"
    [ "$(grep -c 'window.txt' "$work/closed.err")" -eq 1 ] ||
        fail "an unreadable window.txt said: $(grep -v '^ALSA\|^AL lib' "$work/closed.err")"
fi
chmod 755 "$data_odd/window.txt.d"

# A home that does not exist: one line, status 1, and no folder made above the game's own.
for variable in HOME XDG_DATA_HOME; do
    status=0
    env HOME="$work/home" XDG_DATA_HOME= "$variable=$work/missing/x" SDL_VIDEODRIVER=offscreen \
        "$java" -Djava.library.path="$libraries" -Dkrodwell.resources="$resources" -jar "$jar" \
        --window 320x480 >"$work/missing.out" 2>&1 || status=$?
    [ "$status" -eq 1 ] || fail "a missing $variable: status $status"
    [ "$(cat "$work/missing.out")" = "krodwell: $work/missing/x does not exist, and the game makes no folder above its own; set HOME (or XDG_DATA_HOME) to a folder that exists" ] ||
        fail "a missing $variable said: $(cat "$work/missing.out")"
    [ ! -e "$work/missing" ] || fail "a missing $variable: $work/missing was made"
done

# Without a display: one line of its own, nothing before it, and the data folder untouched.
status=0
mkdir -p "$work/nodisplay"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME="$work/nodisplay" XDG_DATA_HOME= \
    "$java" -Djava.library.path="$libraries" -Dkrodwell.resources="$resources" -jar "$jar" \
    >"$work/nodisplay.out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "without a display the status is $status"
[ "$(wc -l <"$work/nodisplay.out")" -eq 1 ] && grep -q '^krodwell: no display to open a window on; ' "$work/nodisplay.out" ||
    fail "without a display it said: $(cat "$work/nodisplay.out")"
[ ! -e "$work/nodisplay/.local" ] || fail "without a display the data folder was made"

[ "$failures" -eq 0 ] || exit 1
echo "host window test passed"
