#!/usr/bin/env bash
# Plays the study behind the charts of docs/study.md and draws them into docs/: a grid of players for the
# heat map of mean scores and the game lengths, and three kinds of player for the score
# distributions and the difficulty reached over game time. The tables stay in build/study/.
# KRODWELL_JOBS sets the worker processes (default: one a processor).
set -euo pipefail
source "$(dirname "$0")/common.sh"
root=$krodwell_root
krodwell_need_packages "${KRODWELL_GAME_PACKAGES[@]}" python3-matplotlib

(cd "$root" && cmake --preset plain >/dev/null &&
    cmake --build --preset plain --target krodwell-study -j "${KRODWELL_JOBS:-$(nproc)}" >/dev/null)
study="$root/build/plain/tools/study/krodwell-study"
tables="$root/build/study"
mkdir -p "$tables" "$root/docs"
jobs=(--jobs "${KRODWELL_JOBS:-$(nproc)}")

# 11 skills by 10 speeds, 20 games each.
"$study" --seed 1 --games 2200 --players grid:11x10 "${jobs[@]}" --out "$tables/grid.jsonl"
kinds=()
for kind in "quick but unsure=0.2,1" "slow but careful=0.8,0.3" "quick and able=0.8,1"; do
    label=${kind%%=*}
    players=${kind#*=}
    table="$tables/kind-${players/,/-}.jsonl"
    "$study" --seed 2 --games 500 --players "$players" "${jobs[@]}" --out "$table"
    kinds+=(--kind "$label (skill ${players%,*}, speed ${players#*,})=$table")
done
"$root/scripts/study-charts.py" --grid "$tables/grid.jsonl" "${kinds[@]}" --out "$root/docs"
ls -l "$root"/docs/study-*.png
