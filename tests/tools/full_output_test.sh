#!/usr/bin/env bash
# Every program that prints what it does fails when its standard output cannot take it: a full
# device (reached through a link of the test's own, so a fault replaces only the link) and a
# closed output give status 1 and one line saying so, never a quiet 0.
# Usage: full_output_test.sh SIM DEMO SCREENSHOT
set -uo pipefail
sim=$1
demo=$2
screenshot=$3
source "$(dirname "${BASH_SOURCE[0]}")/../support/cli_check.sh"

ln -s /dev/full "$work/full"
# name|program and arguments
cases=(
    "krodwell-sim|$sim --seed 9 --answers RRWW --then close"
    "krodwell-sim|$sim --seed 9 --until 2"
    "krodwell-demo|$demo --seconds 1"
    "krodwell-screenshot|$screenshot --list"
)
for case in "${cases[@]}"; do
    name=${case%%|*}
    read -r -a command <<<"${case#*|}"
    for into in full closed; do
        if [ "$into" = full ]; then
            "${command[@]}" >"$work/full" 2>"$work/err"
        else
            "${command[@]}" >&- 2>"$work/err"
        fi
        rc=$?
        [ "$rc" -eq 1 ] || fail "${command[*]} into a $into output: exit code $rc"
        if [ "$into" = full ]; then
            expected="$name: cannot write standard output (No space left on device)"
        else
            expected="$name: cannot write standard output (Bad file descriptor)"
        fi
        grep -qxF "$expected" "$work/err" ||
            fail "${command[*]} into a $into output said: $(head -c 300 "$work/err")"
        [ "$(grep -c 'cannot write' "$work/err")" -le 1 ] ||
            fail "${command[*]} into a $into output: said it more than once"
    done
done
[ "$(readlink "$work/full")" = /dev/full ] || fail "the link to the full device was replaced"
exit $((failures > 0))
