#!/usr/bin/env bash
# Runs krodwell-sim as a user would and checks its lines, its errors and its exit codes.
# Usage: krodwell_sim_test.sh TOOL GROUP, where GROUP is one of the functions below.
set -uo pipefail
tool=$1
group=$2
source "$(dirname "${BASH_SOURCE[0]}")/../support/cli_check.sh"

run() {
    "$tool" "$@" >"$work/out" 2>"$work/err"
    rc=$?
}

# refused NAME PATTERN ARGS...: exit code 2, nothing on standard output, PATTERN on standard error.
refused() {
    local name=$1 pattern=$2
    shift 2
    run "$@"
    [ "$rc" -eq 2 ] || fail "$name: exit code $rc, expected 2"
    [ -s "$work/out" ] && fail "$name: unexpected standard output: $(head -c 200 "$work/out")"
    grep -q -- "$pattern" "$work/err" || fail "$name: standard error lacks '$pattern': $(cat "$work/err")"
}

options() {
    refused unknown 'unknown option "--bogus"' --bogus
    refused missing '--seed needs a value' --seed
    refused seed '--seed wants' --seed abc
    refused window '--window wants' --window 720by1280
    refused answers '--answers wants' --answers RXR
    refused then '--then wants' --then later
    refused think '--think wants' --think -2
    refused until '--until wants' --until 0
    run --help
    [ "$rc" -eq 0 ] || fail "help: exit code $rc"
    grep -q -- '--dump-scene' "$work/out" || fail "help: no option list"
}

events() {
    run --seed 7 --answers RW --until 4
    [ "$rc" -eq 0 ] || fail "events: exit code $rc: $(cat "$work/err")"
    head -1 "$work/out" | grep -q '^{"t": 0.2, "event": "step", "n": 1, "category": 0, "group": 0, "question": "[^"]*=?", "answers": \[-\?[0-9]*, -\?[0-9]*, -\?[0-9]*, -\?[0-9]*\], "right": -\?[0-9]*}$' ||
        fail "events: first line: $(head -1 "$work/out")"
    grep -q '^{"t": 1.2, "event": "answer", "n": 1, "slot": [0-3], "value": -\?[0-9]*, "correct": true, "score": 1}$' "$work/out" ||
        fail "events: no right answer at 1.2: $(cat "$work/out")"
    grep -q '"event": "answer", "n": 2, .*"correct": false, "score": 1}$' "$work/out" ||
        fail "events: no wrong second answer"
    tail -1 "$work/out" | grep -q '^{"t": 4, "event": "exit", "best": "0"}$' ||
        fail "events: last line: $(tail -1 "$work/out")"
    cp "$work/out" "$work/first"
    run --seed 7 --answers RW --until 4
    cmp -s "$work/out" "$work/first" || fail "events: the same seed gave another run"
}

exits() {
    # The back key on the menu finishes the host at once.
    run --back 0.1
    [ "$rc" -eq 0 ] || fail "exit: exit code $rc"
    [ "$(wc -l <"$work/out")" -eq 1 ] || fail "exit: expected one line: $(cat "$work/out")"
    grep -q '"event": "exit", "best": "0"' "$work/out" || fail "exit: $(cat "$work/out")"
    # A game without answers ends at its fourth bite; its settings file keeps the score.
    run --seed 1 --settings "$work/settings.txt" --then close
    [ "$rc" -eq 0 ] || fail "exit: game: exit code $rc"
    [ "$(grep -c '"event": "bite"' "$work/out")" -eq 4 ] || fail "exit: four bites expected"
    grep -q '^{"t": 77.6, "event": "gameover", "score": 0}$' "$work/out" || fail "exit: no game over at 77.6"
    grep -q '"call": "showAd"' "$work/out" || fail "exit: no advertisement"
    [ -f "$work/settings.txt" ] || fail "exit: the settings file was not kept"
}

"$group"
exit $((failures > 0))
