#!/usr/bin/env bash
# Builds the web game into build/web (installing the Debian packages it needs)
# and serves it on http://127.0.0.1:8080 as a static host does (pre-compressed
# files, validators, a year's cache for hashed names: tools/web-server).
# Usage: scripts/web.sh [--build-only] [--address HOST] [--port N] [--settings FILE]
#   --build-only     build, do not serve (the tests do this)
#   --address HOST   0.0.0.0 serves to the network, e.g. to play from a phone on the same Wi-Fi
#   --port N         the port to serve on (default 8080)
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
    --port) port=${2:?--port needs a number}; shift
            [[ $port =~ ^[0-9]+$ ]] || { echo "web.sh: --port needs a number, not $port" >&2; exit 2; } ;;
    --settings) settings=${2:?--settings needs a file}; shift ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

# A busy port is told now, not after the build.
if [ $serve -eq 1 ]; then
  python3 -c 'import socket, sys
s = socket.socket()
try:
    s.bind((sys.argv[1], int(sys.argv[2])))
except OSError as e:
    sys.exit("web.sh: port %s on %s is in use or not ours (%s); pick another with --port" % (sys.argv[2], sys.argv[1], e.strerror))' "$address" "$port"
fi

bash scripts/setup.sh --web
jobs=${SIMIT_JOBS:-$(nproc)}
# Debian's node does not look in Debian's module folder by itself; emcc's optimiser needs acorn from there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The assets are baked by the native baker (a host program), then packed for the page.
# The web's lighter forms: opaque pictures as JPEG, sounds as Ogg Vorbis.
cmake -S . -B build/web-host -DCMAKE_BUILD_TYPE=Release -DSIMIT_BENCH=OFF -DSIMIT_DESKTOP=OFF -DSIMIT_BAKE_FOR_WEB=ON >/dev/null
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
exec python3 tools/web-server/web_server.py --dir build/web --address "$address" --port "$port"
