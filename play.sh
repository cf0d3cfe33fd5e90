#!/usr/bin/env bash
# Builds the game and runs it in a desktop window through its Java host, the way a phone's
# activity runs it. Installs what it needs on Debian 12 (as root). Arguments go to the host;
# ./play.sh --help lists them. ./play.sh --web [PORT] builds the web page instead and serves it
# on 127.0.0.1 with its scores board (krodwell-board) on the same origin.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

if [ "${1:-}" = "--web" ]; then
    site=$("$krodwell_root/scripts/build-web.sh")
    krodwell_need_packages "${KRODWELL_GAME_PACKAGES[@]}"
    krodwell_build game >&2
    data=${XDG_DATA_HOME:-$HOME/.local/share}/krodwell-board
    krodwell_log "serving $site with its scores board (kept in $data; Ctrl-C stops it);" \
        "open the address below in a browser"
    exec "$krodwell_root/build/game/server/krodwell-board" --site "$site" \
        --listen "127.0.0.1:${2:-8080}" --data "$data"
fi

krodwell_need_packages "${KRODWELL_GAME_PACKAGES[@]}"
krodwell_build game >&2 # standard output is the game's own (--events)
build="$krodwell_root/build/game"
java=/usr/lib/jvm/java-17-openjdk-amd64/bin/java
[ -x "$java" ] || java=$(command -v java)
exec "$java" -Djava.library.path="$build/app:$build/host" \
    -Dkrodwell.resources="$build/resources" \
    -jar "$build/host/krodwell-host.jar" "$@"
