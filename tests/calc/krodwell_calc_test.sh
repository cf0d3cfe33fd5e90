#!/usr/bin/env bash
# Runs krodwell-calc on prepared input and checks its standard output, its standard error and its
# exit code. Usage: krodwell_calc_test.sh TOOL GROUP, where GROUP is one of the functions below.
set -uo pipefail
tool=$1
group=$2
source "$(dirname "${BASH_SOURCE[0]}")/../support/cli_check.sh"

# run ARGS...: runs the tool on $work/in, leaves $work/out, $work/err and $rc.
run() {
    "$tool" "$@" <"$work/in" >"$work/out" 2>"$work/err"
    rc=$?
}

# expect NAME RC STDOUT ARGS...: exact standard output, empty standard error.
expect() {
    local name=$1 want_rc=$2 want_out=$3
    shift 3
    run "$@"
    printf '%s' "$want_out" >"$work/want"
    [ "$rc" -eq "$want_rc" ] || fail "$name: exit code $rc, expected $want_rc"
    cmp -s "$work/out" "$work/want" ||
        fail "$name: output differs:$(diff "$work/want" "$work/out" | sed 's/^/\n  /')"
    [ -s "$work/err" ] && fail "$name: unexpected standard error: $(cat "$work/err")"
}

# expect_error NAME RC PATTERN ARGS...: nothing on standard output, PATTERN on standard error.
expect_error() {
    local name=$1 want_rc=$2 pattern=$3
    shift 3
    run "$@"
    [ "$rc" -eq "$want_rc" ] || fail "$name: exit code $rc, expected $want_rc"
    [ -s "$work/out" ] && fail "$name: unexpected standard output: $(cat "$work/out")"
    grep -q -- "$pattern" "$work/err" || fail "$name: standard error lacks '$pattern': $(cat "$work/err")"
}

values() {
    # CRLF, an empty and a blank line, a NUL byte, and a last line without a line feed.
    printf '1+2\n7/2\r\n0.1+0.2\n2*-3\n\n1/0\n0-1/0\n0/0\n0-0/0\n   \nx\nab\0cd\n4' >"$work/in"
    expect "values" 0 "3
3.5
0.30000000000000004
error: Unknown operator: '*-'.
error: The expression has no value.
inf
-inf
nan
nan
error: The expression has no value.
error: Detected variable, but the variable map is null.
error: The line holds a NUL byte.
4
"
    : >"$work/in"
    expect "empty input" 0 ""
}

vars() {
    printf 'x*y\nz\nbig+h\n' >"$work/in"
    expect "variables" 0 "-4
error: Unable to find the variable 'z'.
1016
" --var x=1.5 --var y=-2 --var x=2 --var big=1e3 --var h=0x10
}

help() {
    : >"$work/in"
    for args in "--help" "--var x=1 --help"; do
        # shellcheck disable=SC2086
        run $args
        [ "$rc" -eq 0 ] || fail "$args: exit code $rc"
        grep -q '^Usage: krodwell-calc' "$work/out" || fail "$args: no usage on standard output"
        [ -s "$work/err" ] && fail "$args: unexpected standard error"
    done
}

args() {
    printf '1\n' >"$work/in"
    local -a bad=("--bogus" "extra" "--var" "--var x" "--var =1" "--var 1x=2" "--var x-y=2"
        "--var x=" "--var x=1y" "--var x=1 --var" "--bogus --help" "--var x=1e999"
        "--var x=nan" "--var x=-inf")
    for args in "${bad[@]}"; do
        # shellcheck disable=SC2086
        expect_error "$args" 2 "^Usage: krodwell-calc" $args
    done
    expect_error "stray word" 2 '^krodwell-calc: unexpected argument "extra"$' extra
    expect_error "infinite value" 2 \
        '^krodwell-calc: --var wants NAME=VALUE with a finite number as VALUE, not "x=1e999"$' \
        --var x=1e999
}

io() {
    printf '1\n2\n' >"$work/in"
    ln -s /dev/full "$work/full"
    "$tool" <"$work/in" >"$work/full" 2>"$work/err"
    rc=$?
    [ "$rc" -eq 1 ] || fail "full output: exit code $rc"
    grep -q 'cannot write standard output' "$work/err" || fail "full output: $(cat "$work/err")"

    # A line past the limit is refused by its number and never kept; the lines after it count.
    { head -c 1000000 /dev/zero | tr '\0' '0'; printf '\n1+1\n'; head -c 65536 /dev/zero | tr '\0' 1; printf '\n'; } >"$work/long"
    "$tool" <"$work/long" >"$work/out" 2>"$work/err"
    rc=$?
    [ "$rc" -eq 0 ] || fail "long line: exit code $rc: $(cat "$work/err")"
    [ "$(sed -n 1p "$work/out")" = "error: line 1 is longer than 65536 bytes." ] ||
        fail "long line: $(head -c 200 "$work/out")"
    [ "$(sed -n 2p "$work/out")" = 2 ] || fail "long line: the next line: $(sed -n 2p "$work/out")"
    [ "$(wc -l <"$work/out")" -eq 3 ] || fail "long line: $(wc -l <"$work/out") lines"
    sed -n 3p "$work/out" | grep -q '^error: line' && fail "long line: a line of 65536 bytes was refused"

    "$tool" <"$work" >"$work/out" 2>"$work/err"
    rc=$?
    [ "$rc" -eq 1 ] || fail "directory input: exit code $rc"
    grep -q 'cannot read standard input' "$work/err" || fail "directory input: $(cat "$work/err")"

    "$tool" <&- >"$work/out" 2>"$work/err"
    rc=$?
    [ "$rc" -eq 1 ] || fail "closed input: exit code $rc"
    grep -q 'cannot read standard input' "$work/err" || fail "closed input: $(cat "$work/err")"
}

case $group in
values | vars | help | args | io) "$group" ;;
*)
    echo "unknown group '$group'" >&2
    exit 2
    ;;
esac
[ "$failures" -eq 0 ]
