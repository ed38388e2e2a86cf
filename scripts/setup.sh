#!/usr/bin/env bash
# Installs every Debian package the project builds, runs or tests with.
# Idempotent: quiet and quick when everything is already present.
# Usage: scripts/setup.sh [--web]   --web adds what the web build needs.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libegl1
  libcurl4-openssl-dev ca-certificates
  rapidjson-dev libstb-dev libglm-dev libfmt-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  python3 openssl
  clang libclang-rt-14-dev
  mono-mcs mono-runtime
)
# The web build: Emscripten, and the JavaScript parser its optimiser loads;
# its browser tests: Node with npm (the pinned test packages) and headless Chromium.
WEB_PACKAGES=(
  emscripten node-acorn
  nodejs chromium-headless-shell
)
if [ "${1:-}" = "--web" ]; then
  PACKAGES+=("${WEB_PACKAGES[@]}")
  # Debian's npm is a package of its own; some builds of nodejs bring it along.
  command -v npm >/dev/null || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
