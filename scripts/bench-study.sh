#!/usr/bin/env bash
# Ten thousand games of random players through krodwell-study, timed: games a second in all and
# per worker process, and per second of processor time (user and system, all workers).
# Usage: scripts/bench-study.sh [JOBS [GAMES]] (default: one job a processor, 10000 games).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-$(nproc)}
games=${2:-10000}
(cd "$root" && cmake --preset plain >/dev/null &&
    cmake --build --preset plain --target krodwell-study -j "$jobs" >/dev/null)
mkdir -p "$root/build/study"
table="$root/build/study/bench-$games.jsonl"
TIMEFORMAT='%R %U %S'
timing=$({ time "$root/build/plain/tools/study/krodwell-study" --seed 1 --games "$games" \
    --players random --jobs "$jobs" --quiet --out "$table" 2>&1; } 2>&1)
read -r real user system <<<"$timing"
python3 - "$games" "$jobs" "$real" "$user" "$system" "$table" <<'PY'
import json, sys
games, jobs = int(sys.argv[1]), int(sys.argv[2])
real, user, system = map(float, sys.argv[3:6])
virtual = sum(json.loads(line)["length"] for line in open(sys.argv[6]))
cpu = user + system
print(f"{games} games ({virtual / games:.1f} virtual s each) with {jobs} jobs: {real:.1f} s, "
      f"{games / real:.1f} games/s, {games / real / jobs:.1f} games/s a job, "
      f"{games / cpu:.1f} games per processor second ({cpu:.1f} s of processor time)")
PY
