#!/usr/bin/env bash
# The web build's checks: the core's unit tests built to wasm and run under node, then the page
# in headless Chromium (tests/web/page_test.mjs) against the native krodwell-sim and screenshot
# tool, and the page served by its scores board (tests/web/board_test.mjs). Installs what it
# needs on Debian 12 (as root); check.sh runs it.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$krodwell_root"

krodwell_need_packages "${KRODWELL_GAME_PACKAGES[@]}" "${KRODWELL_WEB_PACKAGES[@]}"
command -v npm >/dev/null || krodwell_need_packages npm
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
export BINARYEN_CORES=${BINARYEN_CORES:-4}
jobs=${KRODWELL_JOBS:-$(nproc)}

krodwell_log "web: build (the page and the core's tests for node)"
site=$(KRODWELL_JOBS=$jobs scripts/build-web.sh --tests)

krodwell_log "web: the core's tests under node"
ctest --preset web -j "$jobs"

krodwell_log "web: the page in headless Chromium"
cmake --build --preset game -j "$jobs" --target krodwell-sim krodwell-screenshot krodwell-board >&2
driver=build/web/driver
if [ ! -f "$driver/node_modules/puppeteer-core/package.json" ]; then
    mkdir -p "$driver"
    npm install --no-audit --no-fund --prefix "$driver" "$KRODWELL_PUPPETEER" >&2
fi
KRODWELL_ROOT=$krodwell_root KRODWELL_SITE=$site \
    KRODWELL_SIM=$krodwell_root/build/game/tools/sim/krodwell-sim \
    KRODWELL_SCREENSHOT=$krodwell_root/build/game/tools/screenshot/krodwell-screenshot \
    KRODWELL_RESOURCES=$krodwell_root/build/game/resources \
    KRODWELL_PUPPETEER=$krodwell_root/$driver/node_modules/puppeteer-core \
    node --test tests/web/page_test.mjs

krodwell_log "web: the page served by its scores board (games sent, ranked, queued, watched)"
KRODWELL_SITE=$site KRODWELL_SIM=$krodwell_root/build/game/tools/sim/krodwell-sim \
    KRODWELL_BOARD=$krodwell_root/build/game/server/krodwell-board \
    KRODWELL_PUPPETEER=$krodwell_root/$driver/node_modules/puppeteer-core \
    node --test tests/web/board_test.mjs

krodwell_log "web: the page as an installed app (releases, live region, phone)"
KRODWELL_ROOT=$krodwell_root KRODWELL_SITE=$site \
    KRODWELL_PUPPETEER=$krodwell_root/$driver/node_modules/puppeteer-core \
    node --test tests/web/app_test.mjs
