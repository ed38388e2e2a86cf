#!/usr/bin/env bash
# The layers' include rules, which CMake's shared include folder cannot enforce:
#  - only src/platform/desktop/ includes SDL, OpenGL (epoxy) or curl headers;
#  - the engine layer (src/platform/) includes nothing of the game;
#  - no game layer includes the program's assembly (src/app/).
set -u
src="${1:?usage: check_layers.sh SRC_DIR}"
fail=0
report() { echo "layering: $1"; fail=1; }

while IFS= read -r hit; do report "platform header outside platform/desktop: $hit"; done < <(
  grep -rnE '#include\s*[<"](SDL|SDL2/|epoxy/|GL/|curl/)' "$src" --include='*.h' --include='*.cpp' |
    grep -v "^$src/platform/desktop/")
while IFS= read -r hit; do report "engine includes game code: $hit"; done < <(
  grep -rnE '#include\s*"(round|front|services|catalogue|app)/' "$src/platform" --include='*.h' --include='*.cpp')
while IFS= read -r hit; do report "game layer includes the assembly: $hit"; done < <(
  grep -rnE '#include\s*"app/' "$src/round" "$src/front" "$src/services" "$src/catalogue" --include='*.h' --include='*.cpp')
while IFS= read -r hit; do report "catalogue reaches beyond services' single-instance base: $hit"; done < <(
  grep -rnE '#include\s*"(round|front)/' "$src/catalogue" --include='*.h' --include='*.cpp')
[ $fail -eq 0 ] && echo "layering: ok"
exit $fail
