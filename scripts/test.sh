#!/usr/bin/env bash
# Builds and runs every test: the web build, then a normal build (warnings as
# errors) with the browser tests of the web build in headless Chromium, then
# the same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
# Installs the Debian packages it needs first. Usage: scripts/test.sh [--quick]
#   --quick   only the normal build
# SIMIT_JOBS caps the compilers and tests run at once (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=${SIMIT_JOBS:-$(nproc)}
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
export CTEST_OUTPUT_ON_FAILURE=1

build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DSIMIT_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

echo "== web build =="
# Built first, so the host build below registers the browser tests against it.
SIMIT_JOBS=$jobs bash scripts/web.sh --build-only

echo "== build and test =="
build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/test -j"$jobs" --timeout 900 --label-exclude 'soak|web'
echo "== the web build in headless Chromium =="
ctest --test-dir build/test --timeout 900 --label-regex web
echo "== soak: the bot plays ${SIMIT_SOAK_RUNS:-1000} runs with continues =="
SIMIT_SOAK_RUNS=${SIMIT_SOAK_RUNS:-1000} ctest --test-dir build/test --timeout 2400 --label-regex soak

if [ "${1:-}" != "--quick" ]; then
  echo "== build and test under AddressSanitizer + UndefinedBehaviorSanitizer =="
  # Optimised, so the sanitised game runs at a useful speed (line numbers stay in the reports).
  build build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIMIT_SANITIZE=ON -DSIMIT_BENCH=OFF
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    ctest --test-dir build/sanitize -j"$jobs" --timeout 900 --label-exclude 'soak|render|web'
  # Mesa's software driver, which SDL loads and unloads, leaves 128 bytes behind at
  # unload that LeakSanitizer can only report as "<unknown module>": the tests that
  # open a GL context run with the leak check off (ASan and UBSan still on).
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    ctest --test-dir build/sanitize -j"$jobs" --timeout 900 --label-regex render
  echo "== soak under ASan + LSan: ${SIMIT_SANITIZED_SOAK_RUNS:-50} runs =="
  SIMIT_SOAK_RUNS=${SIMIT_SANITIZED_SOAK_RUNS:-50} ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    ctest --test-dir build/sanitize --timeout 2400 --label-regex soak
fi
