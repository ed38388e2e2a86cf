#!/usr/bin/env bash
# Installs every Debian package the project builds, runs or tests with.
# Idempotent: quiet and quick when everything is already present.
#   setup.sh          everything (build, play, tests, benchmarks, sanitizers, fuzzing)
#   setup.sh --play   only what building and playing the game needs
#   setup.sh --web    everything, and what the web build needs
set -euo pipefail

# Building and playing.
PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libegl1
  libcurl4-openssl-dev ca-certificates
  rapidjson-dev libstb-dev libglm-dev libfmt-dev zlib1g-dev libvorbis-dev
  fonts-dejavu-core fonttools
)
# Tests, benchmarks, the sanitizer and fuzzing builds, the save-format peer, the test servers.
if [ "${1:-}" != "--play" ]; then
  PACKAGES+=(
    git
    libgtest-dev libgmock-dev libbenchmark-dev
    python3 openssl
    clang libclang-rt-14-dev
    mono-mcs mono-runtime
  )
fi
# The web build: Emscripten, and the JavaScript parser its optimiser loads;
# Brotli for the pre-compressed files the page is served as;
# its browser tests: Node with npm (the pinned test packages) and headless Chromium.
WEB_PACKAGES=(
  emscripten node-acorn brotli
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
