#!/usr/bin/env bash
# Installs every Debian package the project builds, runs or tests with.
# Idempotent: quiet and quick when everything is already present.
#   setup.sh          everything (build, play, tests, benchmarks, sanitizers, fuzzing)
#   setup.sh --play   only what building and playing the game needs
#   setup.sh --web    everything, and what the web build needs
# On a system without apt-get it installs nothing: it names what the build
# needs (the README's "Building on another system" lists the same), checks
# what it can find, and lets the build go on when that is all there.
set -euo pipefail

# Building and playing.
PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libegl1
  libcurl4-openssl-dev ca-certificates
  rapidjson-dev libstb-dev libglm-dev libfmt-dev zlib1g-dev libvorbis-dev
  fonts-dejavu-core fonttools
)
# Tests, benchmarks, the sanitizer and fuzzing builds, the save-format peer, the test servers,
# the validators of the installed desktop entry and metainfo.
if [ "${1:-}" != "--play" ]; then
  PACKAGES+=(
    git
    libgtest-dev libgmock-dev libbenchmark-dev
    python3 openssl
    clang libclang-rt-14-dev
    mono-mcs mono-runtime
    desktop-file-utils appstream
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

# Elsewhere: what the build looks for, by the names other systems give it.
without_apt() {
  local missing=()
  need_command() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
  need_module() { pkg-config --exists "$1" 2>/dev/null || missing+=("$2"); }
  need_file() {  # NAME, then the places it may be
    local name=$1 place; shift
    for place in "$@"; do [ -e "$place" ] && return 0; done
    missing+=("$name")
  }
  need_command cmake "CMake 3.20 or later"
  need_command c++ "a C++20 compiler (GCC 12 or Clang 14 or later)"
  need_command pkg-config "pkg-config (or pkgconf)"
  if command -v pkg-config >/dev/null 2>&1; then
    need_module sdl2 "SDL2 (development files)"
    need_module SDL2_mixer "SDL2_mixer (development files)"
    need_module epoxy "libepoxy (development files)"
    need_module libcurl "libcurl (development files)"
    need_module zlib "zlib (development files)"
    need_module vorbisenc "libvorbis (development files)"
    need_module fmt "fmt (development files)"
  fi
  need_file "RapidJSON (development files)" /usr/include/rapidjson/document.h /usr/local/include/rapidjson/document.h
  need_file "glm (development files)" /usr/include/glm/glm.hpp /usr/local/include/glm/glm.hpp
  need_file "stb (development files)" /usr/include/stb/stb_image.h /usr/local/include/stb/stb_image.h
  need_file "the DejaVu Sans fonts" /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
    /usr/share/fonts/dejavu/DejaVuSans.ttf /usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf \
    /usr/share/fonts/TTF/DejaVuSans.ttf /usr/local/share/fonts/dejavu/DejaVuSans.ttf
  if [ "${1:-}" != "--play" ]; then
    if command -v pkg-config >/dev/null 2>&1; then
      need_module gtest "GoogleTest and GoogleMock (or configure with -DSIMIT_TESTS=OFF)"
      need_module benchmark "Google Benchmark (or configure with -DSIMIT_BENCH=OFF)"
    fi
    need_command python3 "Python 3 (the test servers)"
    need_command openssl "OpenSSL's command-line tool (the HTTPS test server's certificate)"
    command -v mono >/dev/null 2>&1 && command -v mcs >/dev/null 2>&1 ||
      echo "setup: without Mono (mono, mcs) the save-format peer tests are skipped" >&2
  fi
  if [ "${1:-}" = "--web" ]; then
    need_command emcc "Emscripten 3.1.6"
    need_command npm "Node.js 20 with npm (the browser tests)"
    command -v chromium-headless-shell >/dev/null 2>&1 || command -v chromium >/dev/null 2>&1 ||
      missing+=("Chromium, headless (the browser tests)")
  fi
  if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: no apt-get here; everything the build looks for was found" >&2
    return 0
  fi
  echo "setup: no apt-get here, so nothing was installed. Install these with the system's package manager:" >&2
  printf '  - %s\n' "${missing[@]}" >&2
  return 1
}

if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
  without_apt "${1:-}"
  exit $?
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
