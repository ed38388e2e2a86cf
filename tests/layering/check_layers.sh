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
# refuse WHAT PATTERN ALLOWED [FOLDER...]: every line of the C++ files in the folders
# (all of src by default) that matches the extended regex PATTERN is reported as WHAT,
# except in files whose path matches the extended regex ALLOWED (empty: none is).
refuse() {
  local what=$1 pattern=$2 allowed=$3
  shift 3
  [ $# -eq 0 ] && set -- "$src"
  while IFS= read -r hit; do report "$what: $hit"; done < <(
    grep -rnE "$pattern" "$@" --include='*.h' --include='*.cpp' | { [ -n "$allowed" ] && grep -vE "$allowed" || cat; })
}

refuse "SDL header outside platform/desktop" '#include\s*[<"](SDL|SDL2/)' "^$src/platform/desktop/"
refuse "OpenGL header outside platform/gl and platform/desktop" '#include\s*[<"](epoxy/|GL/|GLES[23]/)' \
  "^$src/platform/(gl|desktop|web)/"
refuse "curl header outside platform/http" '#include\s*[<"]curl/' "^$src/platform/http/"
refuse "Emscripten header outside platform/web" '#include\s*[<"]emscripten' "^$src/platform/web/"
refuse "engine includes game code" '#include\s*"(round|front|progress|services|catalogue|app)/' "" "$src/platform"
refuse "game layer includes the assembly" '#include\s*"app/' "" \
  "$src/round" "$src/front" "$src/progress" "$src/services" "$src/catalogue"
refuse "catalogue reaches beyond services' single-instance base" '#include\s*"(round|front)/' "" "$src/catalogue"
# A seed plays the same on every build (platform/portable_math.h, platform/random.h): no
# standard-library distribution anywhere, and no C library maths outside what only draws
# (the renderer, the backends, the meshes built once at start).
refuse "a standard-library distribution or generator's seed" \
  'std::[a-z_]+_distribution|std::random_device|[^a-z_]s?rand\(' ""
refuse "the C library's maths where it decides play (use platform/portable_math.h)" \
  '(std::|[^a-z_.:])(sin|cos|tan|asin|acos|atan|atan2|pow|exp|log|log2|log10|sinh|cosh|tanh|hypot|cbrt)f?\(' \
  "^$src/(platform/(gl/|desktop/|web/|portable_math\.)|app/meshes/)|portable::|^[^:]+:[0-9]+:\s*//"
refuse "headless backend outside the headless runs' seams" '#include\s*"platform/headless/' \
  "^$src/(platform/headless|app/headless)/"
# The web build carries no stream or locale code (it costs a phone's first visit tens of
# kilobytes): streams only where the web never links, the desktop backend.
refuse "stream or locale code where the web build links it" \
  '#include\s*<(sstream|iostream|fstream|istream|ostream|iomanip|locale|regex)>' "^$src/platform/desktop/"
[ $fail -eq 0 ] && echo "layering: ok"
exit $fail
