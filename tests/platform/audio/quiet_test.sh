#!/usr/bin/env bash
# Without a card that opens (ALSA pointed at one that is not there), the player says so in its one
# line and ALSA's and OpenAL Soft's own lines stay quiet; with KRODWELL_AUDIO_LOG set they show.
set -euo pipefail
probe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "quiet_test: $*" >&2
    exit 1
}
printf 'pcm.!default { type hw card nosuchcard }\n' >"$work/asound.conf"
run() {
    env -u ALSOFT_LOGLEVEL -u KRODWELL_AUDIO_LOG ALSOFT_DRIVERS=alsa \
        ALSA_CONFIG_PATH="$work/asound.conf" "$@" "$probe" "$work" >"$work/out" 2>"$work/err"
}
run
[ "$(cat "$work/out")" = silent ] || fail "a device opened: $(cat "$work/out")"
[ "$(cat "$work/err")" = "W/audio: no audio device: the game plays silent" ] ||
    fail "standard error: $(cat "$work/err")"
run KRODWELL_AUDIO_LOG=1
grep -q '^ALSA lib' "$work/err" || fail "asked for, ALSA's lines: $(cat "$work/err")"
grep -q '^AL lib' "$work/err" || fail "asked for, OpenAL's lines: $(cat "$work/err")"
echo "quiet_test: ok"
