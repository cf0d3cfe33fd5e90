#!/usr/bin/env bash
# Renders the README's screenshots into docs/: the main menu, a game step and the game-over pop-up,
# and what the hosts add (the first-run card, the pause card, the pop-up's marks and new-best
# ribbon, the menu's words, the scores card, a wrong answer's right twin, a long question), in the
# large (720x1280, saved at half size) and the small (320x480) tier, from the fixed seed of
# the screenshot tool's game scenes. Run it after a change that shows on screen, and commit docs/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

(cd "$root" && cmake --preset plain >/dev/null &&
    cmake --build --preset plain --target krodwell-screenshot >/dev/null)
tool="$root/build/plain/tools/screenshot/krodwell-screenshot"
mkdir -p "$root/docs"
for size in 720x1280 320x480; do
    shrink=1
    [ "$size" = 720x1280 ] && shrink=2
    # menu as launched; the step once its panels have slid in; the pop-up once it has scaled in
    for scene in menu game gameover help newbest hostmenu scores long; do
        "$tool" --scene "$scene" --time 1 --size "$size" --shrink "$shrink" \
            --out "$root/docs/$scene-$size.png"
    done
    # paused: nothing ticks under the card; wrong: the moment its panel starts to slide away
    for scene in paused wrong; do
        "$tool" --scene "$scene" --time 0 --size "$size" --shrink "$shrink" \
            --out "$root/docs/$scene-$size.png"
    done
done
ls -l "$root/docs"

# A landscape window of the desktop host, letterboxed, after a short game back on the menu
# (saved at half size).
(cd "$root" && cmake --build --preset plain --target krodwell_host krodwell_desktop_host >/dev/null)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_DATA_HOME= SDL_VIDEODRIVER=offscreen java -Xrs \
    -Djava.library.path="$root/build/plain/app:$root/build/plain/host" \
    -Dkrodwell.resources="$root/build/plain/resources" -Dkrodwell.host.open=false \
    -jar "$root/build/plain/host/krodwell-host.jar" --window 1280x720 --fast \
    --autoplay RRWWWWWWWWWWWWW --think 0.3 --seed 1 --then close --screenshot "$home/window.png" \
    >/dev/null 2>&1
python3 "$root/scripts/halve-png.py" "$home/window.png" "$root/docs/window-1280x720.png"
ls -l "$root/docs/window-1280x720.png"

# The page on a 390x844 phone (saved at half size), when the web page and its test driver are
# built (scripts/check-web.sh).
driver="$root/build/web/driver/node_modules/puppeteer-core"
if [ -d "$root/build/web/site" ] && [ -d "$driver" ]; then
    node "$root/scripts/page-screenshot.mjs" "$root" "$root/build/web/site" "$driver" \
        "$root/docs/page-390x844.png"
    ls -l "$root/docs/page-390x844.png"
fi
