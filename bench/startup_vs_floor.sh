#!/usr/bin/env bash
# Process start to the first presented menu frame, the game against two
# floors, run by run in turn (floor, shaded floor, game, floor, ...) so that
# all see the same load on the machine: the bare SDL2 + OpenGL program, and
# the one that also compiles and draws one lit, textured shader (what any game
# pays for the driver's shader machinery). Prints each run's times and the
# median, lowest and highest of the ratios game / floor and game / shaded floor. Each time runs from the moment just before the
# process is started to the wall-clock time it prints once its first frame is
# presented and finished (the kernel's own start time counts in 10 ms ticks,
# too coarse for a 50 ms floor).
#   bench/startup_vs_floor.sh BUILD_DIR [RUNS] [WxH]
# e.g. bench/startup_vs_floor.sh build/test 25 720x1280
# GAME=path/to/simit measures another build of the game against the same floor
# (with SIMIT_ASSETS=its assets folder when it lives elsewhere).
set -euo pipefail
build=${1:?build folder}
game_bin=${GAME:-$build/src/simit}
runs=${2:-25}
size=${3:-720x1280}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# One run of each first, so that both start from a warm file cache and the game has its save.
"$build/bench/floor_sdl_gl" --size "$size" >/dev/null
"$build/bench/floor_sdl_gl_shaded" --size "$size" >/dev/null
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
ratios2=()
steps=()
for i in $(seq 1 "$runs"); do
  floor_out=$(since_launch "$build/bench/floor_sdl_gl" --size "$size")
  floor=${floor_out%% *}
  floor2_out=$(since_launch "$build/bench/floor_sdl_gl_shaded" --size "$size")
  floor2=${floor2_out%% *}
  game_out=$(since_launch "$game_bin" --size "$size" --frames 1 --mute --report-start --data-dir "$data")
  game=${game_out%% *}
  steps+=("${game_out#* }")
  ratio=$(awk -v g="$game" -v f="$floor" 'BEGIN {printf "%.2f", g / f}')
  ratio2=$(awk -v g="$game" -v f="$floor2" 'BEGIN {printf "%.2f", g / f}')
  ratios+=("$ratio")
  ratios2+=("$ratio2")
  echo "run $i floor_ms $floor floor2_ms $floor2 game_ms $game ratio $ratio ratio2 $ratio2"
done
spread() {
  sort -n | awk -v what="$1" '{a[NR] = $1} END {printf "%s median %s (lowest %s, highest %s, middle half %s to %s)\n", what,
    a[int((NR + 1) / 2)], a[1], a[NR], a[int(NR / 4) + 1], a[int(3 * NR / 4)]}'
}
printf '%s\n' "${ratios[@]}" | spread "game / floor:"
printf '%s\n' "${ratios2[@]}" | spread "game / shaded floor:"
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
