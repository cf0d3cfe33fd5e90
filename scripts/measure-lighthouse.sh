#!/usr/bin/env bash
# Lighthouse's figures for a built site (default build/web/site), as a phone sees it: the
# accessibility, best practices, SEO and PWA scores, and each audit that failed. Lighthouse 11
# (the last with the PWA category) comes from npm into build/web/lighthouse; Chromium is
# Debian's. Usage: scripts/measure-lighthouse.sh [SITE]
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$krodwell_root"

site=${1:-build/web/site}
tool=build/web/lighthouse
if [ ! -x "$tool/node_modules/.bin/lighthouse" ]; then
    mkdir -p "$tool"
    npm install --no-audit --no-fund --prefix "$tool" lighthouse@11 >&2
fi
report=$(mktemp -d)
python3 scripts/serve-web.py "$site" 0 >"$report/address" &
server=$!
trap 'kill $server; rm -rf "$report"' EXIT
while [ ! -s "$report/address" ]; do sleep 0.1; done
sandbox=
[ "$(id -u)" -eq 0 ] && sandbox=--no-sandbox
CHROME_PATH=/usr/bin/chromium "$tool/node_modules/.bin/lighthouse" "$(head -1 "$report/address")" \
    --only-categories=accessibility,best-practices,seo,pwa --form-factor=mobile \
    --chrome-flags="--headless=new $sandbox --use-angle=swiftshader --enable-unsafe-swiftshader --disable-background-networking --no-first-run" \
    --output=json --output-path="$report/lighthouse.json" --quiet
python3 - "$report/lighthouse.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
for key, category in r["categories"].items():
    print(f"{category['title']}: {category['score']:.2f}")
    for ref in category["auditRefs"]:
        audit = r["audits"][ref["id"]]
        if ref["weight"] > 0 and audit["score"] is not None and audit["score"] < 1:
            print(f"  failed: {ref['id']} ({audit['title']})")
PY
