#!/usr/bin/env bash
# The shipped pieces together: the host jar starts the game library and the desktop library in a
# window of SDL's offscreen driver, the game launches and stores its first best score in the
# host's data folder, and closing the window (SDL turns SIGTERM into a close) ends it cleanly.
# Usage: host_smoke_test.sh JAVA JAR LIBRARY_PATH RESOURCES
set -euo pipefail
java=$1 jar=$2 libraries=$3 resources=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
settings="$work/home/.local/share/krodwell/settings.txt"
mkdir -p "$work/home" # a home exists; the game makes only its own folders in it

# A relative XDG_DATA_HOME is ignored: the folder falls back to ~/.local/share.
HOME="$work/home" XDG_DATA_HOME=relative SDL_VIDEODRIVER=offscreen \
    "$java" -Xrs -Djava.library.path="$libraries" -Dkrodwell.resources="$resources" \
    -Dkrodwell.host.open=false -jar "$jar" --window 480x800 >"$work/out" 2>"$work/err" &
host=$!

# Launch is done once the first run's score is on disk.
for _ in $(seq 200); do
    [ -s "$settings" ] && break
    kill -0 "$host" 2>/dev/null || break
    sleep 0.1
done
kill -TERM "$host" 2>/dev/null || true
status=0
wait "$host" || status=$?

fail() {
    echo "FAILED: $*" >&2
    echo "--- stdout" >&2; cat "$work/out" >&2
    echo "--- stderr" >&2; cat "$work/err" >&2
    exit 1
}
[ "$status" -eq 0 ] || fail "the host ended with status $status"
grep -q '^D/main: ' "$work/err" || fail "no start line under the tag main"
grep -q '^user_score=0$' "$settings" || fail "no first best score in $settings"
grep -q '^user_score_hash=[0-9a-f]\{32\}$' "$settings" || fail "no digest in $settings"
if grep -q '^[EF]/' "$work/err"; then fail "errors in the log"; fi
echo "host smoke test passed"
