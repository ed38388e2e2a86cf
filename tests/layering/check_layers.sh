#!/usr/bin/env bash
# The layers' include rules, checked over every file, also those that the build at hand
# does not compile (the web backend and the web entry in a native build, the desktop
# backend in a headless one). The builds enforce the same rules on what they compile:
# each library sees only the include roots of what it links, and code outside the
# backends meets a fence in place of their libraries' headers (cmake/layers.cmake).
#  - only the backend folders include platform headers: SDL in platform/desktop/, OpenGL (epoxy)
#    in platform/gl/ and platform/desktop/, curl in platform/http/, Emscripten in platform/web/;
#  - the engine layer (src/platform/) includes nothing of the game;
#  - no game layer includes the program's assembly (src/app/);
#  - the headless backend's recorders are reached only through the headless runs' seams
#    (src/app/headless/), never by the game or the rest of the assembly.
set -u
src="${1:?usage: check_layers.sh SRC_DIR}"
fail=0
report() { echo "layering: $1"; fail=1; }

while IFS= read -r hit; do report "SDL header outside platform/desktop: $hit"; done < <(
  grep -rnE '#include\s*[<"](SDL|SDL2/)' "$src" --include='*.h' --include='*.cpp' |
    grep -v "^$src/platform/desktop/")
while IFS= read -r hit; do report "OpenGL header outside platform/gl and platform/desktop: $hit"; done < <(
  grep -rnE '#include\s*[<"](epoxy/|GL/|GLES[23]/)' "$src" --include='*.h' --include='*.cpp' |
    grep -vE "^$src/platform/(gl|desktop|web)/")
while IFS= read -r hit; do report "curl header outside platform/http: $hit"; done < <(
  grep -rnE '#include\s*[<"]curl/' "$src" --include='*.h' --include='*.cpp' |
    grep -v "^$src/platform/http/")
while IFS= read -r hit; do report "Emscripten header outside platform/web: $hit"; done < <(
  grep -rnE '#include\s*[<"]emscripten' "$src" --include='*.h' --include='*.cpp' |
    grep -v "^$src/platform/web/")
while IFS= read -r hit; do report "engine includes game code: $hit"; done < <(
  grep -rnE '#include\s*"(round|front|progress|services|catalogue|app)/' "$src/platform" --include='*.h' --include='*.cpp')
while IFS= read -r hit; do report "game layer includes the assembly: $hit"; done < <(
  grep -rnE '#include\s*"app/' "$src/round" "$src/front" "$src/progress" "$src/services" "$src/catalogue" --include='*.h' --include='*.cpp')
while IFS= read -r hit; do report "catalogue reaches beyond services' single-instance base: $hit"; done < <(
  grep -rnE '#include\s*"(round|front)/' "$src/catalogue" --include='*.h' --include='*.cpp')
# A seed plays the same on every build (platform/portable_math.h, platform/random.h): no
# standard-library distribution anywhere, and no C library maths outside what only draws
# (the renderer, the backends, the meshes built once at start).
while IFS= read -r hit; do report "a standard-library distribution or generator's seed: $hit"; done < <(
  grep -rnE 'std::[a-z_]+_distribution|std::random_device|[^a-z_]s?rand\(' "$src" --include='*.h' --include='*.cpp')
while IFS= read -r hit; do report "the C library's maths where it decides play (use platform/portable_math.h): $hit"; done < <(
  grep -rnE '(std::|[^a-z_.:])(sin|cos|tan|asin|acos|atan|atan2|pow|exp|log|log2|log10|sinh|cosh|tanh|hypot|cbrt)f?\(' \
    "$src" --include='*.h' --include='*.cpp' |
    grep -vE "^$src/(platform/(gl/|desktop/|web/|portable_math\.)|app/meshes/)" | grep -vE 'portable::|^[^:]+:[0-9]+:\s*//')
while IFS= read -r hit; do report "headless backend outside the headless runs' seams: $hit"; done < <(
  grep -rnE '#include\s*"platform/headless/' "$src" --include='*.h' --include='*.cpp' |
    grep -vE "^$src/(platform/headless|app/headless)/")
# The web build carries no stream or locale code (it costs a phone's first visit tens of
# kilobytes): streams only where the web never links, the desktop backend.
while IFS= read -r hit; do report "stream or locale code where the web build links it: $hit"; done < <(
  grep -rnE '#include\s*<(sstream|iostream|fstream|istream|ostream|iomanip|locale|regex)>' "$src" --include='*.h' --include='*.cpp' |
    grep -vE "^$src/platform/desktop/")
[ $fail -eq 0 ] && echo "layering: ok"
exit $fail
