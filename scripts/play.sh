#!/usr/bin/env bash
# Builds the game (installing the Debian packages it needs) and starts it.
# Extra arguments go to the game, e.g. scripts/play.sh --size 540x960
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --play
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=Release -DSIMIT_BENCH=OFF -DSIMIT_TESTS=OFF >/dev/null
cmake --build build/play -j"$(nproc)" --target simit assets
exec build/play/src/simit "$@"
