#!/usr/bin/env bash
# An install that works on any machine: `cmake --install` into a prefix, the
# prefix moved elsewhere, then the installed game run where the system's fonts
# are hidden (a private mount namespace with an empty /usr/share/fonts) must
# draw its labels with the fonts it installed. Also: the install's desktop
# entry and AppStream metainfo pass their validators (when installed), the
# icon comes at several sizes, and the manual page has every option of --help.
#   install_test.sh BUILD_DIR CMAKE
# Exit 77 (skipped) when no mount namespace can be made here.
set -euo pipefail
build=$1
cmake=$2
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$work/made/usr" >/dev/null
mv "$work/made" "$work/moved"   # nothing in the install may name where it was made
root=$work/moved/usr

for f in bin/simit bin/simit-save share/applications/simit.desktop \
         share/metainfo/com.pexagames.simit.metainfo.xml share/man/man6/simit.6; do
  [ -f "$root/$f" ] || fail "the install has no $f"
done
ls "$root"/share/simit/assets/Fonts/* >/dev/null 2>&1 || fail "the install has no fonts in share/simit/assets/Fonts"
sizes=$(ls -d "$root"/share/icons/hicolor/*/apps/simit.png | wc -l)
[ "$sizes" -ge 3 ] || fail "the icon comes at $sizes sizes"

if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/share/metainfo/com.pexagames.simit.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate refuses the metainfo"
else
  echo "appstreamcli is not installed: the metainfo is not validated"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/simit.desktop" || fail "desktop-file-validate refuses the entry"
else
  echo "desktop-file-validate is not installed: the desktop entry is not validated"
fi
for option in $("$root/bin/simit" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "$(printf '%s' "$option" | sed 's/-/\\-/g')" "$root/share/man/man6/simit.6" ||
    fail "the manual page does not mention $option"
done
if command -v groff >/dev/null; then
  warnings=$(groff -man -ww -z "$root/share/man/man6/simit.6" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
fi

# The game's start, where the system's fonts are not.
if unshare -m true 2>/dev/null; then
  private=(unshare -m)
elif unshare -rm true 2>/dev/null; then
  private=(unshare -rm)
else
  echo "no mount namespace can be made here: the run without the system's fonts is skipped"
  exit 77
fi
shot() {  # FILE: the installed game's menu, drawn where /usr/share/fonts is empty
  mkdir -p "$work/data-$1"
  "${private[@]}" sh -c 'mount -t tmpfs none /usr/share/fonts && exec "$@"' sh \
    "$root/bin/simit" --size 450x800 --seed 3 --frames 60 --screenshot "$work/$1.png" --data-dir "$work/data-$1" \
    2>"$work/$1.log" || fail "the installed game did not run: $(tail -n 3 "$work/$1.log")"
}
shot with-fonts
if grep -q "renderer: .*font" "$work/with-fonts.log"; then
  fail "the installed game misses a font: $(grep "renderer: .*font" "$work/with-fonts.log")"
fi
# The same without the installed fonts: nothing to fall back on, so no labels (which shows the hiding works).
mv "$root/share/simit/assets/Fonts" "$work/fonts-aside"
shot without-fonts
mv "$work/fonts-aside" "$root/share/simit/assets/Fonts"
grep -q "no font file found" "$work/without-fonts.log" ||
  fail "without its fonts the game found others: the system's fonts were not hidden"
cmp -s "$work/with-fonts.png" "$work/without-fonts.png" && fail "the installed game's labels are not drawn"
echo "the installed game, moved and without the system's fonts, draws its labels"
