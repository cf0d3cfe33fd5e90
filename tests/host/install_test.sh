#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the launcher, the libraries, the jar, the resources, a
# desktop entry that names the launcher in that prefix, the icons at each hicolor size; then the
# installed game, moved elsewhere, plays a game from there, headless.
# Usage: install_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1 build=$2

source "$(dirname "${BASH_SOURCE[0]}")/../support/cli_check.sh"

prefix="$work/prefix with space"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "the install failed: $(cat "$work/install.log")"
[ -x "$prefix/bin/krodwell" ] || fail "no launcher"
entry="$prefix/share/applications/krodwell.desktop"
grep -qxF "Exec=\"$prefix/bin/krodwell\"" "$entry" || fail "the entry's Exec: $(grep Exec "$entry")"
grep -qx 'Icon=krodwell' "$entry" || fail "the entry names no icon"
grep -qx 'StartupWMClass=krodwell' "$entry" || fail "the entry names no window class"
validation=$(desktop-file-validate "$entry" 2>&1) && [ -z "$validation" ] ||
    fail "the entry does not validate cleanly: $validation"

for size in 32 48 64 128 256; do
    [ -s "$prefix/share/icons/hicolor/${size}x$size/apps/krodwell.png" ] || fail "no ${size}px icon"
done
[ ! -e "$prefix/share/krodwell/resources/.krodwell-artgen.stamp" ] || fail "the build's stamp went in"

# Played from the prefix, moved elsewhere after the install: the launcher finds everything
# relative to itself, nothing in the build folder.
if grep -qF "$build" "$prefix/bin/krodwell"; then fail "the launcher names the build folder"; fi
mv "$prefix" "$work/moved"
status=0
# OpenAL Soft's null device stands in for a sound card, so the installed sounds are loaded too.
HOME="$work/home" XDG_DATA_HOME= SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
    "$work/moved/bin/krodwell" --window 270x480 --fast --events --autoplay RRR --think 0.3 --seed 3 \
    >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "the installed game ended with $status: $(cat "$work/err")"
grep -q '"event": "gameover", "score": 3}' "$work/out" || fail "no game over with 3: $(tail -3 "$work/out")"
if grep -q '^[EFW]/' "$work/err"; then fail "the installed game logged: $(cat "$work/err")"; fi

[ "$failures" -eq 0 ] || exit 1
echo "install test passed"
