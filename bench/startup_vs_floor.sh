#!/usr/bin/env bash
# Process start to the first presented menu frame, the game against the bare
# SDL2 + OpenGL floor, paired run by run (floor, game, floor, game, ...) so
# that both see the same load on the machine. Prints each pair and the median
# of the ratios game / floor. Each time runs from the moment just before the
# process is started to the wall-clock time it prints once its first frame is
# presented and finished (the kernel's own start time counts in 10 ms ticks,
# too coarse for a 50 ms floor).
#   bench/startup_vs_floor.sh BUILD_DIR [RUNS] [WxH]
# e.g. bench/startup_vs_floor.sh build/test 15 720x1280
# GAME=path/to/simit measures another build of the game against the same floor
# (with SIMIT_ASSETS=its assets folder when it lives elsewhere).
set -euo pipefail
build=${1:?build folder}
game_bin=${GAME:-$build/src/simit}
runs=${2:-15}
size=${3:-720x1280}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# One run of each first, so that both start from a warm file cache and the game has its save.
"$build/bench/floor_sdl_gl" --size "$size" >/dev/null
"$game_bin" --size "$size" --frames 1 --mute --data-dir "$data" >/dev/null 2>&1
# Milliseconds from just before the command starts to the frame it reports
# presented, then the game's own start-up steps (none for the floor).
since_launch() {
  local before out
  before=$(date +%s%N)
  out=$("$@" 2>/dev/null)
  awk -v t0="$before" '/^presented_wall_ms/ {printf "%.1f ", $2 - t0 / 1e6}' <<<"$out"
  awk '/^start_steps_ms/ {$1 = ""; print substr($0, 2)}' <<<"$out"
}
ratios=()
steps=()
for i in $(seq 1 "$runs"); do
  floor_out=$(since_launch "$build/bench/floor_sdl_gl" --size "$size")
  floor=${floor_out%% *}
  game_out=$(since_launch "$game_bin" --size "$size" --frames 1 --mute --report-start --data-dir "$data")
  game=${game_out%% *}
  steps+=("${game_out#* }")
  ratio=$(awk -v g="$game" -v f="$floor" 'BEGIN {printf "%.2f", g / f}')
  ratios+=("$ratio")
  echo "run $i floor_ms $floor game_ms $game ratio $ratio"
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{a[NR] = $1} END {print "median ratio " a[int((NR + 1) / 2)]}'
# The game's own steps, each the median over the runs.
printf '%s\n' "${steps[@]}" | awk '
  { for (i = 1; i < NF; i += 2) { names[i] = $i; v[i, NR] = $(i + 1) } n = NR; fields = NF }
  END {
    line = "median steps ms"
    for (i = 1; i < fields; i += 2) {
      m = 0; for (r = 1; r <= n; ++r) a[r] = v[i, r]
      for (x = 1; x <= n; ++x) for (y = x + 1; y <= n; ++y) if (a[y] < a[x]) { t = a[x]; a[x] = a[y]; a[y] = t }
      line = line " " names[i] " " a[int((n + 1) / 2)]
    }
    print line
  }'
