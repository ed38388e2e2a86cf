#!/usr/bin/env bash
# Builds and runs every test: first a normal build (warnings as errors), then
# the same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
# Installs the Debian packages it needs first. Usage: scripts/test.sh [--quick]
#   --quick   only the normal build
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
export CTEST_OUTPUT_ON_FAILURE=1

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DSIMIT_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" -j"$jobs" --timeout 900 --label-exclude soak
}

echo "== build and test =="
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo

if [ "${1:-}" != "--quick" ]; then
  echo "== build and test under AddressSanitizer + UndefinedBehaviorSanitizer =="
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DSIMIT_SANITIZE=ON -DSIMIT_BENCH=OFF
fi
