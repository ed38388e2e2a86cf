#!/usr/bin/env bash
# Builds the game (installing the Debian packages it needs) and starts it.
# Extra arguments go to the game, e.g. scripts/play.sh --size 540x960
# The programs stay in build/play: src/simit (the game) and
# tools/simit-save/simit-save (the save file inspector).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --play
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=Release -DSIMIT_BENCH=OFF -DSIMIT_TESTS=OFF >/dev/null
cmake --build build/play -j"$(nproc)" --target simit assets simit-save
echo "play: starting build/play/src/simit (the save inspector is build/play/tools/simit-save/simit-save)" >&2
# Started as a process of its own rather than exec'd: its start is its own, not
# the build's (--report-start counts from the process's start).
build/play/src/simit "$@"
