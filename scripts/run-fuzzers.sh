#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for a bounded time each, from its seed corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
shopt -s nullglob
targets=("$root"/build/fuzz/fuzz/*/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
    echo "krodwell: no fuzz targets built" >&2
    exit 0
fi
for target in "${targets[@]}"; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    work=$(mktemp -d)
    seeds="$root/fuzz/corpus/${name#fuzz_}"
    [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
    echo "krodwell: $name for ${seconds}s" >&2
    "$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
        "$work" 2>"$work.log" || { tail -n 60 "$work.log" >&2; exit 1; }
    grep -E 'stat::number_of_executed_units' "$work.log" >&2 || true
    rm -rf "$work" "$work.log"
done
