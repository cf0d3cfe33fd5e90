#!/usr/bin/env bash
# Runs krodwell-screenshot from the command line: a PNG of the asked size, the scene list, and
# clear errors (exit code 2 with the usage) for arguments it cannot use.
set -uo pipefail
tool=$1
source "$(dirname "${BASH_SOURCE[0]}")/../../support/cli_check.sh"

# The width and height from a PNG's header, as "W H".
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

"$tool" --scene demo --time 1.5 --size 180x320 --out "$work/shot.png" 2>"$work/err"
rc=$?
[ "$rc" -eq 0 ] || fail "shot: exit code $rc: $(cat "$work/err")"
[ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
    fail "shot: not a PNG"
[ "$(png_size "$work/shot.png")" = "180 320" ] || fail "shot: size $(png_size "$work/shot.png")"

# A shrunk shot rounds its size up: 180x320 by 3 is 60x107.
"$tool" --scene demo --size 180x320 --shrink 3 --out "$work/small.png" 2>"$work/err" ||
    fail "shrink: exit code $?: $(cat "$work/err")"
[ "$(png_size "$work/small.png")" = "60 107" ] || fail "shrink: size $(png_size "$work/small.png")"

"$tool" --list >"$work/list" || fail "list: exit code $?"
grep -q '^demo	' "$work/list" || fail "list: no demo in $(cat "$work/list")"

# expect_usage NAME MESSAGE ARGS...: exit code 2, the message and the usage on standard error.
expect_usage() {
    local name=$1 message=$2
    shift 2
    "$tool" "$@" >"$work/out" 2>"$work/err"
    rc=$?
    [ "$rc" -eq 2 ] || fail "$name: exit code $rc, expected 2"
    grep -qF -- "$message" "$work/err" || fail "$name: no \"$message\" in: $(cat "$work/err")"
    grep -q '^usage:' "$work/err" || fail "$name: no usage"
    [ ! -e "$work/never.png" ] || fail "$name: wrote a file"
}
expect_usage no-out "--out is missing" --scene demo
expect_usage unknown-scene 'no scene called "menu2"' --scene menu2 --out "$work/never.png"
expect_usage bad-time '--time wants' --time soon --out "$work/never.png"
expect_usage negative-time '--time wants' --time -1 --out "$work/never.png"
expect_usage bad-size '--size wants' --size 10x10 --out "$work/never.png"
expect_usage odd-size '--size wants' --size 300 --out "$work/never.png"
expect_usage bad-shrink '--shrink wants' --shrink 9 --out "$work/never.png"
expect_usage no-value '--time needs a value' --out "$work/never.png" --time
expect_usage unknown-option 'unknown option "--colour"' --colour red --out "$work/never.png"
expect_usage unknown-alone 'unknown option "--bogus"' --bogus
expect_usage stray-word 'unexpected argument "extra"' --out "$work/never.png" extra
expect_usage spaced-size '--size wants WxH, each from 16 to 4096, not " 320x480"' --size ' 320x480' --out "$work/never.png"
expect_usage signed-size '--size wants' --size +320x+480 --out "$work/never.png"
expect_usage huge-time '--time wants' --time 1e999 --out "$work/never.png"
expect_usage nan-time '--time wants' --time nan --out "$work/never.png"
expect_usage nowhere '--resources wants a folder that exists, not "/nonexistent"' --resources /nonexistent --out "$work/never.png"

# A time too small for a double is nearly 0, not out of range.
"$tool" --scene demo --time 1e-320 --size 32x32 --out "$work/tiny.png" 2>"$work/err" ||
    fail "tiny time: exit code $?: $(cat "$work/err")"

# A full device and a file size limit: a clear error, status 1, and no cut file; a shot already
# there stays as it was. The device is reached through a link of the test's own, so that a fault
# replaces the link, never the machine's device.
ln -s /dev/full "$work/full"
"$tool" --scene demo --size 180x320 --out "$work/full" 2>"$work/err"
rc=$?
[ "$rc" -eq 1 ] || fail "full device: exit code $rc, expected 1"
grep -q "cannot write $work/full (No space left on device)" "$work/err" || fail "full device: $(cat "$work/err")"
[ "$(readlink "$work/full")" = /dev/full ] || fail "full device: the link was replaced"
cp "$work/shot.png" "$work/before.png"
(
    trap '' XFSZ
    ulimit -f 16
    exec "$tool" --scene demo --size 1024x2048 --out "$work/shot.png"
) 2>"$work/err"
rc=$?
[ "$rc" -eq 1 ] || fail "size limit: exit code $rc, expected 1"
grep -q "cannot write $work/shot.png (File too large)" "$work/err" || fail "size limit: $(cat "$work/err")"
cmp -s "$work/shot.png" "$work/before.png" || fail "size limit: the old shot was changed"
ls "$work" | grep -q '\.part$' && fail "size limit: a temporary is left: $(ls "$work")"

"$tool" --out "$work/missing/dir/shot.png" 2>"$work/err"
rc=$?
[ "$rc" -eq 1 ] || fail "unwritable: exit code $rc, expected 1"
grep -q 'cannot write' "$work/err" || fail "unwritable: $(cat "$work/err")"

[ "$failures" -eq 0 ] || exit 1
echo "krodwell-screenshot: all checks passed"
