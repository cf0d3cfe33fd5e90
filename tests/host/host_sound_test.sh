#!/usr/bin/env bash
# The desktop host plays its sounds through OpenAL Soft's wave-file backend (no sound card needed):
# a short scripted game in real time, whose recording must hold a sound at the moment of each of
# its sound events (the play button's press, a right and a wrong answer) and silence between.
# Usage: host_sound_test.sh JAVA JAR LIBRARY_PATH RESOURCES WAVE_CUES
set -euo pipefail
java=$1 jar=$2 libraries=$3 resources=$4 cues=$5

source "$(dirname "${BASH_SOURCE[0]}")/../support/cli_check.sh"

cat >"$work/alsoft.conf" <<CONF
[general]
drivers = wave
channels = mono
sample-type = int16
frequency = 22050
[wave]
file = $work/sound.wav
CONF

# One game recorded; its frames are paced by the real clock, so a machine that stalls a frame
# moves a cue off its moment: such a recording is played once more before the test fails.
record() {
    rm -rf "$work/home" "$work/sound.wav"
    mkdir -p "$work/home"
    local status=0
    HOME="$work/home" XDG_DATA_HOME= SDL_VIDEODRIVER=offscreen ALSOFT_CONF="$work/alsoft.conf" \
        ALSOFT_DRIVERS=wave "$java" -Xrs -Djava.library.path="$libraries" \
        -Dkrodwell.resources="$resources" -Dkrodwell.host.open=false -jar "$jar" --window 320x480 \
        --events --autoplay RW --think 0.7 --seed 3 --until 2.6 >"$work/events" 2>"$work/err" ||
        status=$?
    [ "$status" -eq 0 ] || { fail "the host ended with status $status: $(cat "$work/err")"; return 1; }
    if grep -q 'W/audio' "$work/err"; then fail "no sound: $(cat "$work/err")"; return 1; fi
    [ "$(grep -c '"event": "sound"' "$work/events")" -eq 3 ] ||
        { fail "three sound events expected: $(cat "$work/events")"; return 1; }
    [ -s "$work/sound.wav" ] || { fail "no recording"; return 1; }
    python3 "$cues" "$work/sound.wav" "$work/events" >"$work/cues"
}

if ! record && [ "$failures" -eq 0 ]; then
    echo "the cues were off their moments, recording again: $(cat "$work/cues")"
    record || fail "$(cat "$work/cues")"
fi

[ "$failures" -eq 0 ] || exit 1
echo "host sound test passed: $(tail -1 "$work/cues")"
