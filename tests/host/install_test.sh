#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the launcher, the libraries, the jar, the resources, the
# desktop entry and the AppStream metainfo (both validated), the icons at each hicolor size and
# as SVG, the licences, each file in the install manifest; the launcher's version and help; the
# installed game, moved elsewhere, plays a game from there, headless; the uninstall target leaves
# the prefix empty; a prefix with ':' is refused before anything is written.
# Usage: install_test.sh CMAKE BUILD_DIR VERSION
set -euo pipefail
cmake=$1 build=$2 version=$3

source "$(dirname "${BASH_SOURCE[0]}")/../support/cli_check.sh"

prefix="$work/prefix with space"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "the install failed: $(cat "$work/install.log")"
[ -x "$prefix/bin/krodwell" ] || fail "no launcher"
entry="$prefix/share/applications/org.krodwell.Krodwell.desktop"
grep -qx 'Exec=krodwell' "$entry" || fail "the entry's Exec: $(grep Exec "$entry")"
grep -qx 'Icon=krodwell' "$entry" || fail "the entry names no icon"
grep -qx 'StartupWMClass=krodwell' "$entry" || fail "the entry names no window class"
validation=$(desktop-file-validate "$entry" 2>&1) && [ -z "$validation" ] ||
    fail "the entry does not validate cleanly: $validation"
metainfo="$prefix/share/metainfo/org.krodwell.Krodwell.metainfo.xml"
validation=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1) ||
    fail "the metainfo does not validate: $validation"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"

for size in 16 24 32 48 64 128 256 512; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/krodwell.png"
    read -r shape < <(python3 -c 'import struct, sys
print("%dx%d" % struct.unpack(">II", open(sys.argv[1], "rb").read(24)[16:24]))' "$icon" 2>/dev/null) ||
        shape=none
    [ "$shape" = "${size}x$size" ] || fail "the ${size}px icon: $shape"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/krodwell.svg" || fail "no scalable icon"
for licence in LICENSE LICENSE.fonts; do
    [ -s "$prefix/share/doc/krodwell/$licence" ] || fail "no $licence in share/doc/krodwell"
done
for page in krodwell krodwell-calc krodwell-puzzle; do
    grep -q "^\.TH ${page^^} \"6\"" "$prefix/share/man/man6/$page.6" 2>/dev/null ||
        fail "no manual page $page(6)"
    # A synopsis of its own, not the usage lines left in the description.
    grep -A1 -x '\.SH SYNOPSIS' "$prefix/share/man/man6/$page.6" 2>/dev/null | grep -qxF ".B $page" ||
        fail "$page(6) has no synopsis"
done
[ "$(echo '(3+4)*2' | "$prefix/bin/krodwell-calc")" = 14 ] || fail "the installed krodwell-calc"
"$prefix/bin/krodwell-puzzle" --seed 7 --category 1 --group 0 --count 1 | grep -q '"answers"' ||
    fail "the installed krodwell-puzzle"
[ ! -e "$prefix/share/krodwell/resources/.krodwell-artgen.stamp" ] || fail "the build's stamp went in"
# Every file installed is in the manifest, so that the uninstall removes it.
(cd "$prefix" && find . ! -type d | sed "s|^\.|$prefix|" | sort) >"$work/installed"
sort "$build/install_manifest.txt" >"$work/manifest"
unlisted=$(comm -23 "$work/installed" "$work/manifest")
[ -z "$unlisted" ] || fail "installed but not in the manifest: $unlisted"

# The launcher's version and help.
[ "$("$prefix/bin/krodwell" --version)" = "krodwell (Krodwell) $version" ] ||
    fail "--version: $("$prefix/bin/krodwell" --version)"
for help in -h --help; do
    "$prefix/bin/krodwell" "$help" 2>&1 | grep -q '^usage: krodwell ' || fail "$help prints no usage"
done

# Played from the prefix, moved elsewhere after the install: the launcher finds everything
# relative to itself, nothing in the build folder.
if grep -qF "$build" "$prefix/bin/krodwell"; then fail "the launcher names the build folder"; fi
mv "$prefix" "$work/moved"
status=0
mkdir -p "$work/home"
# OpenAL Soft's null device stands in for a sound card, so the installed sounds are loaded too.
HOME="$work/home" XDG_DATA_HOME= SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
    "$work/moved/bin/krodwell" --window 270x480 --fast --events --autoplay RRR --think 0.3 --seed 3 \
    >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "the installed game ended with $status: $(cat "$work/err")"
grep -q '"event": "gameover", "score": 3}' "$work/out" || fail "no game over with 3: $(tail -3 "$work/out")"
if grep -q '^[EFW]/' "$work/err"; then fail "the installed game logged: $(cat "$work/err")"; fi
# Moved into a folder with ':', the launcher says why it cannot start.
mkdir "$work/a:b"
mv "$work/moved" "$work/a:b/moved"
status=0
"$work/a:b/moved/bin/krodwell" --fast >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && grep -q "without ':'" "$work/err" || fail "a ':' folder: $status $(cat "$work/err")"
mv "$work/a:b/moved" "$work/moved"

# The uninstall target removes every file of the last install and the folders it made.
prefix="$work/again"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "the second install failed: $(cat "$work/install.log")"
"$cmake" --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
    fail "the uninstall failed: $(cat "$work/uninstall.log")"
left=$(cd "$prefix" && find . -mindepth 1)
[ -z "$left" ] || fail "the uninstall left: $left"

# A prefix Java cannot take is refused at once, with nothing written.
status=0
"$cmake" --install "$build" --prefix "$work/bad:prefix" >"$work/install.log" 2>&1 || status=$?
[ "$status" -ne 0 ] && grep -q "cannot install into \"$work/bad:prefix\"" "$work/install.log" ||
    fail "a ':' prefix was not refused: $(cat "$work/install.log")"
[ ! -e "$work/bad:prefix" ] || fail "the refused install wrote $(cd "$work/bad:prefix" && find .)"

[ "$failures" -eq 0 ] || exit 1
echo "install test passed"
