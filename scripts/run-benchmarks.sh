#!/usr/bin/env bash
# Runs the benchmarks of the plain build. --smoke runs each once, to show they still work.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
args=()
if [ "${1:-}" = "--smoke" ]; then
    shift
    args=(--benchmark_min_time=0.001 --benchmark_filter="${KRODWELL_BENCH_SMOKE_FILTER:-.}")
    export KRODWELL_BENCH_SMOKE=1
fi
for bench in "$root"/build/plain/bench/*/bench_*; do
    [ -x "$bench" ] || continue
    echo "krodwell: $(basename "$bench")" >&2
    "$bench" "${args[@]}" "$@"
done
