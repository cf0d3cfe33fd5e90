#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for a bounded time each (seconds, default 20). A
# target's corpus grows in build/fuzz/corpus/<target> and is kept between runs; it starts from the
# seeds in fuzz/corpus/, which are only read, and mutates with the words of fuzz/dict/<name>.dict
# where there is one. Crash, leak and timeout inputs land in build/fuzz/artifacts/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build=$root/build/fuzz
shopt -s nullglob
targets=("$build"/fuzz/*/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
    echo "krodwell: no fuzz targets in $build/fuzz;" \
        "build them first: cmake --preset fuzz && cmake --build --preset fuzz" >&2
    exit 1
fi

log=$(mktemp "$build/fuzz-log.XXXXXX")
trap 'rm -f "$log"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

for target in "${targets[@]}"; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus=$build/corpus/$name
    artifacts=$build/artifacts/$name
    mkdir -p "$corpus" "$artifacts"
    dirs=("$corpus")
    seeds=$root/fuzz/corpus/${name#fuzz_}
    [ -d "$seeds" ] && dirs+=("$seeds")
    words=()
    dict=$root/fuzz/dict/${name#fuzz_}.dict
    [ -f "$dict" ] && words+=(-dict="$dict")
    echo "krodwell: $name for ${seconds}s" >&2
    status=0
    "$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
        "${words[@]}" -artifact_prefix="$artifacts/" "${dirs[@]}" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ] && grep -q 'libFuzzer: run interrupted' "$log"; then
        echo "krodwell: interrupted; the corpus so far stays in $corpus" >&2
        exit 130
    fi
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log" >&2
        echo "krodwell: $name failed; its input is in $artifacts/" >&2
        exit 1
    fi
    grep -E 'stat::number_of_executed_units' "$log" >&2 || true
done
