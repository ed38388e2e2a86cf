#!/usr/bin/env bash
# Measures the web build (bench/web/web_speed.js) in headless Chromium, once on
# every core and once on two (as a small CI machine or a phone has), served by
# the development server beside the yardstick triangle (bench/web/triangle.c),
# which this script builds with the same emcc at -O2.
# Usage: bench/web/run.sh [--quick] [--start-only]    (after scripts/web.sh --build-only)
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build/web/build.json ] || { echo "bench: no web build; run scripts/web.sh --build-only first" >&2; exit 1; }
modules=build/bench-web
mkdir -p "$modules"
cp tests/web/package.json tests/web/package-lock.json "$modules/"
(cd "$modules" && npm ci --no-audit --no-fund --prefer-offline --loglevel=error)

# The site: the web build, and the triangle beside it, compressed as the build compresses its files.
site=$modules/site
rm -rf "$site"
cp -r build/web "$site"
mkdir -p "$site/bench-triangle"
export NODE_PATH=/usr/share/nodejs
emcc -O2 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web bench/web/triangle.c \
  -o "$site/bench-triangle/triangle.js"
cp bench/web/triangle.html "$site/bench-triangle/index.html"
for f in "$site"/bench-triangle/*; do
  brotli -q 11 -k -f "$f"
  gzip -9 -k -f -n "$f"
done

export NODE_PATH=$PWD/$modules/node_modules SIMIT_WEB_DIR=$PWD/build/web SIMIT_SITE=$PWD/$site SIMIT_SOURCE_DIR=$PWD
echo "== all cores ($(nproc)) =="
node bench/web/web_speed.js "$@"
echo "== two cores (taskset -c 0,1) =="
node bench/web/web_speed.js --cores 0,1 "$@"
