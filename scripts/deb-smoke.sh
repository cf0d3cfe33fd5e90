#!/bin/sh
# Run inside the package check's chroot (scripts/check-deb.sh), as root there: a player account
# starts the installed game from the menu entry's command, headless, for a short scripted game.
# Usage: deb-smoke.sh VERSION
set -eu
version=$1
useradd -m player
su - player -s /bin/sh -c '
    set -eu
    cd
    test "$(krodwell --version)" = "krodwell (Krodwell) '"$version"'" || { echo "--version: $(krodwell --version)"; exit 1; }
    status=0
    SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null krodwell --fast --events --autoplay RRWR \
        --think 0.3 --seed 7 --then close >events.txt 2>log.txt || status=$?
    if [ $status -ne 0 ] || ! grep -q "\"event\": \"gameover\", \"score\": 3}" events.txt; then
        echo "the game ended with $status:"; tail -5 events.txt; cat log.txt; exit 1
    fi
    echo "the installed game played: $(grep -c . events.txt) event lines, $(grep gameover events.txt)"
'
