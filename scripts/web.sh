#!/usr/bin/env bash
# Builds the web game into build/web (installing the Debian packages it needs)
# and serves it on http://127.0.0.1:8080.
# Usage: scripts/web.sh [--build-only] [--address HOST] [--port N] [--settings FILE]
#   --build-only     build, do not serve (the tests do this)
#   --address HOST   0.0.0.0 serves to the network, e.g. to play from a phone on the same Wi-Fi
#   --settings FILE  served beside the page as settings.txt (the desktop's --settings format)
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
address=127.0.0.1
port=8080
settings=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --address) address=${2:?--address needs a host}; shift ;;
    --port) port=${2:?--port needs a number}; shift ;;
    --settings) settings=${2:?--settings needs a file}; shift ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/setup.sh --web
jobs=${SIMIT_JOBS:-$(nproc)}
# Debian's node does not look in Debian's module folder by itself; emcc's optimiser needs acorn from there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The assets are baked by the native baker (a host program), then packed for the page.
cmake -S . -B build/web-host -DCMAKE_BUILD_TYPE=Release -DSIMIT_BENCH=OFF -DSIMIT_DESKTOP=OFF >/dev/null
cmake --build build/web-host -j"$jobs" --target assets

emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release \
  -DSIMIT_WEB_ASSETS="$PWD/build/web-host/assets" -DSIMIT_WEB_OUT="$PWD/build/web" >/dev/null
cmake --build build/web-cmake -j"$jobs"
if [ -n "$settings" ]; then
  cp "$settings" build/web/settings.txt
  echo "web: $settings served as settings.txt"
fi
echo "web: built into build/web"

[ $serve -eq 1 ] || exit 0
echo "web: serving http://$address:$port/ (Ctrl+C stops)"
exec python3 -m http.server --bind "$address" --directory build/web "$port"
