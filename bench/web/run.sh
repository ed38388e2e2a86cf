#!/usr/bin/env bash
# Measures the web build (bench/web/web_speed.js) in headless Chromium, once on
# every core and once on two (as a small CI machine or a phone has).
# Usage: bench/web/run.sh [--quick]    (after scripts/web.sh --build-only)
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build/web/simit.js ] || { echo "bench: no web build; run scripts/web.sh --build-only first" >&2; exit 1; }
modules=build/bench-web
mkdir -p "$modules"
cp tests/web/package.json tests/web/package-lock.json "$modules/"
(cd "$modules" && npm ci --no-audit --no-fund --prefer-offline --loglevel=error)
export NODE_PATH=$PWD/$modules/node_modules SIMIT_WEB_DIR=$PWD/build/web
echo "== all cores ($(nproc)) =="
node bench/web/web_speed.js "$@"
echo "== two cores (taskset -c 0,1) =="
node bench/web/web_speed.js --cores 0,1 "$@"
