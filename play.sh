#!/usr/bin/env bash
# Builds the game and runs it. Installs what it needs on Debian 12 (as root).
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

krodwell_need_packages "${KRODWELL_GAME_PACKAGES[@]}"
krodwell_build game
exec "$krodwell_root/build/game/tools/demo/krodwell-demo" "$@"
