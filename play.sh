#!/usr/bin/env bash
# Builds the game and runs it in a window (the demo scenes until the game exists). Installs what
# it needs on Debian 12 (as root). Without a display it says what to do instead.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

krodwell_need_packages "${KRODWELL_GAME_PACKAGES[@]}"
krodwell_build game
exec "$krodwell_root/build/game/tools/play/krodwell-play" "$@"
