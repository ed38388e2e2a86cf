#!/usr/bin/env bash
# Draws the web page's icons (web/icons/) from the game's own baked bagel
# sprite: the bagel on the menu's brown, as a rounded tile ("any") and as a
# full square with the bagel inside the safe circle ("maskable").
# Usage: tools/web-icons/make_icons.sh [BUILD_DIR]   (default build/test, after a build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/test}
sprite=$(realpath "$build/assets/Sprites/gamegoods/item_simitA.png")
out=web/icons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

draw() {  # size, kind (any|maskable), file
  local size=$1 kind=$2 file=$3 radius bagel
  if [ "$kind" = maskable ]; then radius=0; bagel=62; else radius=22; bagel=80; fi
  cat >"$work/icon.html" <<HTML
<!doctype html><html><body style="margin:0;background:transparent">
<div style="width:${size}px;height:${size}px;border-radius:${radius}%;overflow:hidden;
  background:radial-gradient(circle at 50% 42%, #6b3d2a 0%, #4a2a1d 55%, #3a2118 100%);
  display:flex;align-items:center;justify-content:center">
<img src="file://$sprite" style="width:${bagel}%;height:${bagel}%;
  filter:drop-shadow(0 $((size / 40))px $((size / 30))px rgba(0,0,0,0.45))">
</div></body></html>
HTML
  chromium-headless-shell --no-sandbox --disable-gpu --hide-scrollbars --allow-file-access-from-files \
    --default-background-color=00000000 --force-device-scale-factor=1 \
    --window-size="$size,$size" --screenshot="$work/out.png" "file://$work/icon.html" >/dev/null 2>&1
  mv "$work/out.png" "$file"
}

draw 192 any "$out/icon-192.png"
draw 180 any "$out/icon-180.png"
draw 512 any "$out/icon-512.png"
draw 512 maskable "$out/icon-maskable-512.png"
ls -l "$out"
