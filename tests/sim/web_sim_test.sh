#!/usr/bin/env bash
# The simulator built to wasm, run under node, prints what the native one prints, byte for byte,
# for seeds, scripts, windows of every tier, back keys and retries.
# usage: web_sim_test.sh NODE WASM_SIM_JS NATIVE_SIM
set -u
node=$1 web=$2 native=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
while IFS= read -r args; do
    [ -z "$args" ] && continue
    # shellcheck disable=SC2086
    "$native" $args --settings "$scratch/native.txt" >"$scratch/native.out" 2>&1
    # shellcheck disable=SC2086
    "$node" --no-experimental-fetch "$web" $args --settings "$scratch/web.txt" \
        >"$scratch/web.out" 2>&1
    if ! cmp -s "$scratch/native.out" "$scratch/web.out"; then
        echo "differs: $args"
        diff "$scratch/native.out" "$scratch/web.out" | head -5
        failures=$((failures + 1))
    fi
    rm -f "$scratch"/*.txt
done <<'CASES'
--seed 5 --window 360x640 --answers RRRRWRRRWW --think 0.7
--seed 77 --window 720x1280 --answers RWRRWRRRRRRRRRRR --think 0.4
--seed 7 --window 320x480 --answers RRWR --then retry,close
--seed 1 --window 240x320 --answers WWWW --think 0.1
--seed 2147483647 --window 1080x1920 --answers RRRRRRRRRRRRRRRRRRRRRRRRRRRRRR --think 0.3
--seed 12 --answers RR --back 3.1 --back 9
--seed 3 --window 480x800 --dump-scene 1 --until 2
CASES
[ "$failures" -eq 0 ] && echo "web simulator equals the native one"
exit "$failures"
