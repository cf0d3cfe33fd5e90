#!/usr/bin/env bash
# The desktop host with a scores board: a real board process on a loopback port, the host
# headless with --daily --board, two games (Today's game, then a retry). The board must have
# proved both, the first on the day's board and the second as a free game; the streak is in the
# settings, the address is kept; --watch plays a kept game as the simulator does; a game played
# while the board is down is sent at the next start.
# Usage: host_board_test.sh JAVA JAR LIBRARY_PATH RESOURCES BOARD SIM
set -euo pipefail
java=$1 jar=$2 libraries=$3 resources=$4 board=$5 sim=$6

source "$(dirname "${BASH_SOURCE[0]}")/../support/cli_check.sh"

"$board" --listen 127.0.0.1:0 --data "$work/board" >"$work/board.out" 2>"$work/board.err" &
board_pid=$!
trap 'kill $board_pid 2>/dev/null || true; wait $board_pid 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    grep -q 'listening' "$work/board.out" 2>/dev/null && break
    sleep 0.1
done
port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/board.out")
[ -n "$port" ] || fail "the board did not start: $(cat "$work/board.err")"
url=http://127.0.0.1:$port

mkdir -p "$work/home"
host() {
    local status=0
    HOME="$work/home" XDG_DATA_HOME= SDL_VIDEODRIVER=offscreen \
        "$java" -Xrs -Djava.library.path="$libraries" -Dkrodwell.resources="$resources" \
        -Dkrodwell.host.open=false -jar "$jar" --window 270x480 --fast --events "$@" \
        >"$work/host.out" 2>"$work/host.err" || status=$?
    [ "$status" -eq 0 ] || fail "the host ended with status $status: $(cat "$work/host.err")"
}
get() { python3 -c 'import sys, urllib.request; sys.stdout.write(urllib.request.urlopen(sys.argv[1]).read().decode())' "$1"; }

# What does not go together is refused before anything runs.
refused() {
    local why=$1 status=0
    shift
    HOME="$work/refused" SDL_VIDEODRIVER=offscreen "$java" -Djava.library.path="$libraries" \
        -Dkrodwell.resources="$resources" -jar "$jar" "$@" >/dev/null 2>"$work/refused.err" ||
        status=$?
    [ "$status" -eq 2 ] && grep -qF -- "$why" "$work/refused.err" ||
        fail "$* was not refused with \"$why\": $status $(head -2 "$work/refused.err")"
}
mkdir -p "$work/refused"
refused "--daily chooses the seed" --daily --seed 3
refused "an http:// or https:// address" --board ftp://example.org
refused "--watch plays a kept game" --watch "$url/api/games/0000000000000000/replay" --daily

host --daily --board "$url" --autoplay RRWRW --think 0.4 --then retry,close
today=$(date -u +%F)
daily=$(get "$url/api/board?day=$today")
free=$(get "$url/api/board?day=$today&mode=free")
scores=$(sed -n 's/.*"event": "gameover", "score": \([0-9]*\)}.*/\1/p' "$work/host.out")
[ "$(echo "$scores" | wc -l)" -eq 2 ] || fail "two game overs expected: $scores"
first=$(echo "$scores" | head -1) second=$(echo "$scores" | tail -1)
grep -q "\"score\": $first," <<<"$daily" || fail "Today's game is not on the day's board: $daily"
grep -q "\"score\": $second," <<<"$free" || fail "the second game is not on the free board: $free"
data="$work/home/.local/share/krodwell"
grep -q '^daily_streak=1$' "$data/settings.txt" || fail "no streak in the settings"
grep -q "^board_url=$url\$" "$data/settings.txt" || fail "the board's address is not kept"
[ -z "$(ls -A "$data/board-queue" 2>/dev/null)" ] || fail "games left in the queue"

# Today's game's replay is kept.
replay_id=$(sed -n 's/.*"id": "\([0-9a-f]*\)".*/\1/p' <<<"$daily" | head -1)
get "$url/api/games/$replay_id/replay" >"$work/kept.replay"
[ "$(head -1 "$work/kept.replay")" = "krodwell-replay 1" ] || fail "the kept replay is not there"

# Watched in the window, the kept game plays as krodwell-sim plays it, and nothing of the
# player's changes.
before=$(md5sum "$data/settings.txt" "$data/scores.txt")
host --watch "$url/api/games/$replay_id/replay" --until 200
"$sim" --replay "$work/kept.replay" --extras >"$work/kept.out"
cmp -s <(grep -v '"event": "exit"' "$work/host.out") <(grep -v '"event": "exit"' "$work/kept.out") ||
    fail "the watched game differs: $(diff "$work/kept.out" "$work/host.out" | head -10)"
grep -q '"event": "gameover"' "$work/kept.out" || fail "the kept game has no game over"
[ "$(md5sum "$data/settings.txt" "$data/scores.txt")" = "$before" ] ||
    fail "watching changed the player's files"

# The board down: the game waits in the queue, and the next run with the board up sends it.
kill $board_pid
wait $board_pid 2>/dev/null || true
host --autoplay RRR --think 0.3 --seed 5 --then close
[ "$(ls "$data/board-queue" | wc -l)" -eq 1 ] || fail "the game was not kept while the board was down"
"$board" --listen "127.0.0.1:$port" --data "$work/board" >"$work/board.out" 2>"$work/board.err" &
board_pid=$!
for _ in $(seq 100); do
    grep -q 'listening' "$work/board.out" 2>/dev/null && break
    sleep 0.1
done
host --autoplay W --think 60 --until 0.5
[ -z "$(ls -A "$data/board-queue")" ] || fail "the kept game was not sent at the next start"
grep -q '"score": 3,' <<<"$(get "$url/api/board?day=$today&mode=free")" ||
    fail "the kept game is not on the board"
[ "$failures" -eq 0 ] || exit 1
echo "host board test passed"
