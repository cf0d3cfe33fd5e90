#!/usr/bin/env bash
# Builds the game and runs it in a desktop window through its Java host, the way a phone's
# activity runs it. Installs what it needs on Debian 12 (as root). Arguments go to the host;
# ./play.sh --help lists them. ./play.sh --web [PORT] builds the web page instead and serves it
# on 127.0.0.1.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

if [ "${1:-}" = "--web" ]; then
    site=$("$krodwell_root/scripts/build-web.sh")
    krodwell_log "serving $site (Ctrl-C stops it); open the address below in a browser"
    exec python3 "$krodwell_root/scripts/serve-web.py" "$site" "${2:-8080}"
fi

krodwell_need_packages "${KRODWELL_GAME_PACKAGES[@]}"
krodwell_build game >&2 # standard output is the game's own (--events)
build="$krodwell_root/build/game"
java=/usr/lib/jvm/java-17-openjdk-amd64/bin/java
[ -x "$java" ] || java=$(command -v java)
exec "$java" -Djava.library.path="$build/app:$build/host" \
    -Dkrodwell.resources="$build/resources" \
    -jar "$build/host/krodwell-host.jar" "$@"
