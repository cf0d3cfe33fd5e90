#!/usr/bin/env bash
# Runs krodwell-study as a user would: the same table for a seed whatever the processes, one row
# alone as in its table, its replay played by krodwell-sim to the same end, and refused options.
# Usage: krodwell_study_test.sh STUDY SIM CHARTS GROUP, where CHARTS is the chart script and
# GROUP one of the functions below.
set -uo pipefail
study=$1
sim=$2
charts=$3
group=$4
source "$(dirname "${BASH_SOURCE[0]}")/../support/cli_check.sh"

# A small study: four kinds of player, two games each.
small=(--seed 21 --games 8 --players grid:2x2 --quiet)

tables() {
    "$study" "${small[@]}" --jobs 1 --out "$work/one" || fail "tables: jobs 1 failed"
    "$study" "${small[@]}" --jobs 1 --out "$work/again" || fail "tables: the second run failed"
    "$study" "${small[@]}" --jobs 4 >"$work/four" || fail "tables: jobs 4 failed"
    [ "$(wc -l <"$work/one")" -eq 8 ] || fail "tables: expected 8 rows: $(cat "$work/one")"
    cmp -s "$work/one" "$work/again" || fail "tables: the same seed gave another table"
    cmp -s "$work/one" "$work/four" || fail "tables: 4 jobs gave another table than 1"
    for row in 0 1 2 3 4 5 6 7; do
        grep -q "^{\"row\": $row, " <(sed -n "$((row + 1))p" "$work/one") ||
            fail "tables: line $((row + 1)) is not row $row"
    done
    "$study" --seed 22 --games 8 --players grid:2x2 --quiet --jobs 2 >"$work/other"
    cmp -s "$work/one" "$work/other" && fail "tables: another seed gave the same table"
    # One row played alone is the row of its table.
    "$study" "${small[@]}" --replay-row 5 --replay-out "$work/row5.replay" >"$work/row5" ||
        fail "tables: --replay-row failed"
    cmp -s "$work/row5" <(sed -n 6p "$work/one") ||
        fail "tables: row 5 alone: $(cat "$work/row5"), in the table: $(sed -n 6p "$work/one")"
}

# score, length and the set-up time of a row's game from krodwell-sim's lines
replayed() {
    python3 - "$1" <<'PY'
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
start = next(e["t"] for e in events if e["event"] == "step" and e["n"] == 1)
over = [e for e in events if e["event"] == "gameover"]
right = sum(1 for e in events if e["event"] == "answer" and e["correct"])
print(over[0]["score"] if over else "none", right, round(over[0]["t"] - start, 4) if over else "none")
PY
}

replay() {
    for row in 0 3; do
        "$study" "${small[@]}" --replay-row $row --replay-out "$work/game.replay" >"$work/row" ||
            fail "replay: row $row: the study failed"
        "$sim" --replay "$work/game.replay" >"$work/events" 2>"$work/err" ||
            fail "replay: row $row: krodwell-sim failed: $(cat "$work/err")"
        expected=$(python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); print(r["score"], r["score"], round(r["length"], 4))' "$work/row")
        got=$(replayed "$work/events")
        [ "$got" = "$expected" ] ||
            fail "replay: row $row: score, right answers, length: $got, the row says $expected"
    done
}

# The chart script draws its four pictures from a small table.
charts() {
    "$study" "${small[@]}" --jobs 2 --out "$work/grid" || fail "charts: the study failed"
    "$charts" --grid "$work/grid" --kind "a=$work/grid" --kind "b=$work/grid" \
        --out "$work/charts" 2>"$work/err" || fail "charts: the script failed: $(cat "$work/err")"
    for chart in heatmap scores difficulty lengths; do
        head -c 8 "$work/charts/study-$chart.png" 2>/dev/null | od -An -tx1 | grep -q '89 50 4e 47' ||
            fail "charts: no study-$chart.png"
    done
    echo '{"row": 0, "skill"' >"$work/cut"
    "$charts" --grid "$work/cut" --kind "a=$work/grid" --out "$work/charts" 2>"$work/err" &&
        fail "charts: a cut table was drawn"
    grep -q 'cut:1: not a JSON line' "$work/err" || fail "charts: cut table: $(cat "$work/err")"
}

errors() {
    for bad in "--games 0" "--games x" "--players grid:0x3" "--players 1.5,1" "--players 0.5,0" \
        "--jobs 0" "--window 10" "--replay-row 3" "--replay-row 9 --replay-out x --games 4" \
        "--bogus"; do
        # shellcheck disable=SC2086
        "$study" $bad >"$work/out" 2>"$work/err"
        rc=$?
        [ "$rc" -eq 2 ] || fail "errors: $bad: exit code $rc, expected 2"
        [ -s "$work/out" ] && fail "errors: $bad: unexpected standard output"
        grep -q '^krodwell-study: ' "$work/err" || fail "errors: $bad: no message: $(cat "$work/err")"
    done
    # A table that cannot be written fails and leaves nothing behind.
    "$study" --games 1 --quiet --out "$work/no/such/folder/table" 2>"$work/err"
    [ $? -eq 1 ] || fail "errors: an unwritable table did not fail"
    grep -q 'cannot write' "$work/err" || fail "errors: unwritable table: $(cat "$work/err")"
    "$study" --help >"$work/out" || fail "errors: --help failed"
    grep -q 'log-normal' "$work/out" || fail "errors: --help does not describe the model"
}

# Stopped by a signal once its first row is out, it ends as the signal would and leaves neither
# its scratch folder nor a part of its table behind.
interrupted() {
    for signal in TERM INT; do
        mkdir -p "$work/tmp-$signal"
        coproc STUDY {
            TMPDIR="$work/tmp-$signal" exec "$study" --seed 3 --games 1000000 --jobs 2 --quiet \
                2>"$work/err"
        }
        local pid=$STUDY_PID first=""
        read -r first <&"${STUDY[0]}"
        kill -"$signal" "$pid"
        cat <&"${STUDY[0]}" >"$work/rest"
        wait "$pid"
        local rc=$? expected
        expected=$((128 + $(kill -l "$signal")))
        [ "$rc" -eq "$expected" ] || fail "interrupted: $signal: exit code $rc, expected $expected"
        grep -q '^{"row": 0, ' <<<"$first" || fail "interrupted: $signal: first line: $first"
        [ "$(wc -l <"$work/rest")" -lt 999999 ] || fail "interrupted: $signal: every row came"
        grep -qx "krodwell-study: stopped by signal $(kill -l "$signal")" "$work/err" ||
            fail "interrupted: $signal: $(cat "$work/err")"
        [ -z "$(ls -A "$work/tmp-$signal")" ] ||
            fail "interrupted: $signal: left $(ls -A "$work/tmp-$signal")"
    done
    # Its reader gone (`| head`): it stops as SIGPIPE would end it, and says nothing.
    mkdir -p "$work/tmp-pipe"
    TMPDIR="$work/tmp-pipe" "$study" --seed 3 --games 1000000 --jobs 2 --quiet 2>"$work/err" |
        head -n 1 >"$work/first"
    local statuses=("${PIPESTATUS[@]}")
    [ "${statuses[0]}" -eq 141 ] || fail "interrupted: a closed pipe: exit code ${statuses[0]}"
    grep -q '^{"row": 0, ' "$work/first" || fail "interrupted: a closed pipe: $(cat "$work/first")"
    [ -s "$work/err" ] && fail "interrupted: a closed pipe: said $(cat "$work/err")"
    [ -z "$(ls -A "$work/tmp-pipe")" ] || fail "interrupted: a closed pipe: scratch left behind"
    # Into a file: its part goes too, once some rows are in it.
    mkdir -p "$work/tmp-file"
    TMPDIR="$work/tmp-file" "$study" --seed 3 --games 1000000 --jobs 2 --quiet \
        --out "$work/table" 2>"$work/err" &
    local pid=$! part=""
    for _ in $(seq 600); do
        part=$(find "$work" -maxdepth 1 -name 'table.??????.part' -size +0 | head -n 1)
        [ -n "$part" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$part" ] || fail "interrupted: into a file: no part of the table came"
    kill -TERM "$pid"
    wait "$pid"
    [ $? -eq 143 ] || fail "interrupted: into a file: not ended by the signal"
    [ -n "$(find "$work" -maxdepth 1 -name 'table*')" ] &&
        fail "interrupted: into a file: left $(find "$work" -maxdepth 1 -name 'table*')"
    [ -z "$(ls -A "$work/tmp-file")" ] || fail "interrupted: into a file: scratch left behind"
}

# What is at --out decides: a regular file (or a link to one) is replaced whole, a device or a
# FIFO is written as it is (or refused at once when nobody reads it), and nothing planted under
# a fixed temporary name is followed.
outputs() {
    "$study" "${small[@]}" --jobs 1 --out "$work/expected" || fail "outputs: the first run failed"
    # A link planted where a fixed temporary name would be is never followed.
    echo keep >"$work/victim"
    ln -s victim "$work/table.part"
    "$study" "${small[@]}" --jobs 1 --out "$work/table" || fail "outputs: beside a planted link"
    cmp -s "$work/table" "$work/expected" || fail "outputs: beside a planted link: another table"
    [ "$(cat "$work/victim")" = keep ] || fail "outputs: the planted link's target was written"
    # A link at FILE: its target is replaced, the link stays.
    echo old >"$work/target"
    ln -s target "$work/link"
    "$study" "${small[@]}" --jobs 1 --out "$work/link" || fail "outputs: through a link failed"
    [ -L "$work/link" ] || fail "outputs: the link was replaced"
    cmp -s "$work/target" "$work/expected" || fail "outputs: the link's target is not the table"
    # Two studies with one FILE: each writes a temporary of its own, and FILE is one whole table.
    "$study" --seed 21 --games 120 --players grid:2x2 --quiet --jobs 1 --out "$work/both" &
    local first=$!
    "$study" --seed 22 --games 120 --players grid:2x2 --quiet --jobs 1 --out "$work/both" ||
        fail "outputs: the second of two studies failed"
    wait "$first" || fail "outputs: the first of two studies failed"
    "$study" --seed 21 --games 120 --players grid:2x2 --quiet --jobs 1 >"$work/both-21"
    "$study" --seed 22 --games 120 --players grid:2x2 --quiet --jobs 1 >"$work/both-22"
    cmp -s "$work/both" "$work/both-21" || cmp -s "$work/both" "$work/both-22" ||
        fail "outputs: two studies with one FILE mixed their tables"
    # A full device (through a link of the test's own, so that a fault replaces only the link).
    ln -s /dev/full "$work/full"
    "$study" "${small[@]}" --jobs 1 --out "$work/full" 2>"$work/err"
    [ $? -eq 1 ] || fail "outputs: a full device did not fail"
    grep -qx "krodwell-study: cannot write $work/full (No space left on device)" "$work/err" ||
        fail "outputs: a full device: $(cat "$work/err")"
    [ "$(readlink "$work/full")" = /dev/full ] || fail "outputs: the link to the device was replaced"
    # A FIFO: read, it gets the table; unread, it is refused at once.
    mkfifo "$work/fifo"
    # Held open here too from the start, so the study finds a reader however late cat opens it;
    # closed once the study is done, so that cat then sees the end.
    exec 3<>"$work/fifo"
    cat "$work/fifo" >"$work/from-fifo" 3>&- &
    local reader=$!
    "$study" "${small[@]}" --jobs 1 --out "$work/fifo" 3>&- || fail "outputs: into a read FIFO failed"
    exec 3>&-
    wait "$reader"
    cmp -s "$work/from-fifo" "$work/expected" || fail "outputs: the FIFO's reader got another table"
    [ -p "$work/fifo" ] || fail "outputs: the FIFO was replaced"
    "$study" "${small[@]}" --jobs 1 --out "$work/fifo" 2>"$work/err"
    [ $? -eq 1 ] || fail "outputs: an unread FIFO did not fail"
    grep -qx "krodwell-study: cannot write $work/fifo (it is a FIFO that nobody reads)" "$work/err" ||
        fail "outputs: an unread FIFO: $(cat "$work/err")"
    [ -p "$work/fifo" ] || fail "outputs: the unread FIFO was replaced"
    [ -z "$(find "$work" -name '*.part' ! -name table.part)" ] ||
        fail "outputs: temporaries left: $(find "$work" -name '*.part')"
}

"$group"
exit $((failures > 0))
