#!/usr/bin/env bash
# The seeded bot plays the whole game headless and must end on the line it
# printed before the engine kept world placement, hook lists and active state
# between frames: the same seed gives the same runs, frame for frame. A change
# to the game's rules changes the line too; then record the new one here.
# (The bot waits for the fade cover to go before it plans a swing.)
#   seeded_bot_line.sh SIMIT_BINARY
set -euo pipefail
expected="runs 20 best 116 mean 50.0"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
got=$("$1" --headless --bot --runs 20 --seed 7 --data-dir "$data" \
  --set catalogue.base_url=http://127.0.0.1:9 2>/dev/null | tail -n 1)
if [ "$got" != "$expected" ]; then
  echo "seeded bot: got '$got', expected '$expected'" >&2
  exit 1
fi
echo "seeded bot: $got"
