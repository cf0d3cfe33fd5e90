#!/usr/bin/env bash
# Builds the web page into build/web/site/ and prints that folder: the art from a native build's
# art generator, pugixml from Debian's source package (fetched into build/web/), the page with
# emscripten's web preset. With --tests, also the core's unit tests for node.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$krodwell_root"

with_tests=false
for arg in "$@"; do
    case "$arg" in
    --tests) with_tests=true ;;
    *) krodwell_log "usage: scripts/build-web.sh [--tests]"; exit 2 ;;
    esac
done

krodwell_need_packages "${KRODWELL_GAME_PACKAGES[@]}" "${KRODWELL_WEB_PACKAGES[@]}"

# emcc's own JavaScript needs node's system modules (acorn); wasm-opt takes every core unless told.
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
export BINARYEN_CORES=${BINARYEN_CORES:-4}
jobs=${KRODWELL_JOBS:-4}

web=build/web
# The native art generator (the game preset, no tests), and the native simulator that the wasm
# one is compared with.
native=(--target krodwell-artgen)
$with_tests && native+=(krodwell-sim)
(cmake --preset game >/dev/null && cmake --build --preset game -j "$jobs" "${native[@]}") >&2

# pugixml for wasm: the source of the very version Debian ships, by apt-get source, into build/
# (a private apt list of deb-src lines, so the machine's own apt setup is left as it is).
if [ ! -f "$web/pugixml/src/pugixml.cpp" ]; then
    version=$(dpkg-query -W -f='${source:Version}\n' libpugixml-dev | head -n 1)
    apt_dir=$krodwell_root/$web/apt
    mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$web/src"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        >"$apt_dir/parts/debian-src.sources"
    apt_options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/parts"
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
        -o "APT::Sandbox::User=root")
    krodwell_log "fetching Debian's source of pugixml $version into $web/src"
    apt-get -qq "${apt_options[@]}" update >&2
    (cd "$web/src" && apt-get -qq "${apt_options[@]}" source "pugixml=$version" >&2)
    rm -rf "$web/pugixml"
    mv "$web/src/pugixml-${version%%-*}" "$web/pugixml"
fi

tests=OFF
$with_tests && tests=ON
cmake --preset web -DKRODWELL_TESTS=$tests >/dev/null
targets=(--target krodwell_page)
$with_tests && targets=()
cmake --build --preset web -j "$jobs" "${targets[@]}" >&2

site=$web/site
rm -rf "$site"
mkdir -p "$site"
cp platform/web/site/index.html platform/web/site/manifest.webmanifest "$site/"
cp "$web"/wasm/platform/web/krodwell.{js,wasm} "$web"/wasm/platform/web/krodwell-*.data "$site/"
build/game/tools/artgen/krodwell-artgen --icons "$site" >&2
# Last, once every file is in place: the service worker that keeps them as one release.
release=$(python3 scripts/seal-site.py "$site" platform/web/site/sw.js)
krodwell_log "web: release $release"
echo "$krodwell_root/$site"
