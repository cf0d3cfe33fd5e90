#!/usr/bin/env bash
# Builds the benchmarks of the plain build as needed, then runs them. --smoke runs each once, to
# show that they still work; other arguments go to every benchmark program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
args=()
if [ "${1:-}" = "--smoke" ]; then
    shift
    args=(--benchmark_min_time=0.001 --benchmark_filter="${KRODWELL_BENCH_SMOKE_FILTER:-.}")
    export KRODWELL_BENCH_SMOKE=1
fi
cmake --preset plain >/dev/null
cmake --build --preset plain --target benchmarks -j "${KRODWELL_JOBS:-$(nproc)}" >/dev/null
shopt -s nullglob
benches=(build/plain/bench/*/bench_*)
if [ ${#benches[@]} -eq 0 ]; then
    echo "krodwell: no benchmark programs in build/plain/bench after the build" >&2
    exit 1
fi
for bench in "${benches[@]}"; do
    [ -x "$bench" ] || continue
    echo "krodwell: $(basename "$bench")" >&2
    "$bench" "${args[@]}" "$@"
done
