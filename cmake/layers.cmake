# Include roots. Each library sees only the include roots it may use: its own and
# those of the libraries it links (PUBLIC, so a dependent sees what it links), never
# src/ as a whole. A root is a folder in the build tree holding one link named after
# the source folder ("round" -> src/round), so "round/game_controller.h" is found only
# by code that links the round; a wrong include fails to compile. A folder whose
# subfolders belong to other targets (the engine's backends) is staged entry by entry
# without them.
set(SIMIT_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

# Stages `dir` as `<root of target>/<prefix>` (prefix: "round", "platform/gl", ...),
# leaving out the entries named in EXCLUDE (or, with ONLY, staging those entries
# alone), and gives `target` that root.
function(simit_include_root target dir prefix)
  cmake_parse_arguments(R "" "" "EXCLUDE;ONLY" ${ARGN})
  set(root ${SIMIT_INCLUDE_ROOTS}/${target})
  set(staged ${root}/${prefix})
  get_filename_component(parent ${staged} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT R_EXCLUDE AND NOT R_ONLY)
    if(NOT IS_SYMLINK ${staged})
      file(REMOVE_RECURSE ${staged})
      file(CREATE_LINK ${dir} ${staged} SYMBOLIC)
    endif()
  else()
    if(IS_SYMLINK ${staged})
      file(REMOVE ${staged})
    endif()
    file(MAKE_DIRECTORY ${staged})
    # Listed again at every build, so a new header or folder gets its link at once.
    file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${dir}/*)
    set(wanted "")
    foreach(e ${entries})
      get_filename_component(n ${e} NAME)
      if(n IN_LIST R_EXCLUDE OR (R_ONLY AND NOT n IN_LIST R_ONLY))
        continue()
      endif()
      list(APPEND wanted ${n})
      if(NOT IS_SYMLINK ${staged}/${n})
        file(CREATE_LINK ${e} ${staged}/${n} SYMBOLIC)
      endif()
    endforeach()
    file(GLOB present LIST_DIRECTORIES true ${staged}/*)
    foreach(e ${present})
      get_filename_component(n ${e} NAME)
      if(NOT n IN_LIST wanted)
        file(REMOVE ${e})
      endif()
    endforeach()
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# The backends' libraries (SDL, OpenGL through libepoxy, curl, Emscripten) keep their
# headers in the compiler's own search path, where no include root can hide them.
# Code outside the backends gets a fence instead: a folder, searched before the
# system's, holding for every such header one of the same name that stops the
# compile and says who may include it. simit_fence_headers adds a library's headers
# to the fence; simit_fence gives it to a target (PRIVATE: a backend that links the
# target still reaches its library).
set(SIMIT_FENCE_DIR ${CMAKE_BINARY_DIR}/backend-fence)
function(simit_fence_headers prefix dir owner)
  if(NOT IS_DIRECTORY ${dir})
    return()
  endif()
  file(GLOB_RECURSE headers RELATIVE ${dir} ${dir}/*.h)
  foreach(h ${headers})
    set(out ${SIMIT_FENCE_DIR}/${prefix}${h})
    set(text "#error \"${prefix}${h} is a backend header: only ${owner} may include it\"\n")
    if(EXISTS ${out})
      file(READ ${out} old)
      if(old STREQUAL text)
        continue()
      endif()
    endif()
    file(WRITE ${out} "${text}")
  endforeach()
endfunction()

# Every backend library's headers in the compiler's own search path (and in the
# folders given, for a compiler that does not tell CMake its own), each with the
# folders that may include them.
function(simit_fence_backend_headers)
  set(sdl "src/platform/desktop")
  set(gl "src/platform/gl, src/platform/desktop and src/platform/web")
  set(curl "src/platform/http")
  set(web "src/platform/web")
  file(MAKE_DIRECTORY ${SIMIT_FENCE_DIR})
  foreach(d ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES} ${ARGN})
    foreach(pair SDL2:sdl SDL:sdl epoxy:gl GL:gl GLES2:gl GLES3:gl EGL:gl curl:curl emscripten:web webgl:web)
      string(REPLACE ":" ";" pair ${pair})
      list(GET pair 0 folder)
      list(GET pair 1 owner)
      simit_fence_headers("${folder}/" ${d}/${folder} "${${owner}}")
    endforeach()
    if(EXISTS ${d}/emscripten.h AND NOT EXISTS ${SIMIT_FENCE_DIR}/emscripten.h)
      file(WRITE ${SIMIT_FENCE_DIR}/emscripten.h "#error \"emscripten.h is a backend header: only ${web} may include it\"\n")
    endif()
  endforeach()
endfunction()

function(simit_fence target)
  target_include_directories(${target} BEFORE PRIVATE ${SIMIT_FENCE_DIR})
endfunction()

# Each layer is one library whose sources are every .cpp below its folder
# (excluding the folders named in EXCLUDE, which are neither compiled nor
# reachable through its include root), so adding a file needs no CMake edit.
function(simit_layer name dir)
  cmake_parse_arguments(L "" "" "EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(ex ${L_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  if(NOT srcs)
    # A layer with no code yet still links.
    file(WRITE ${CMAKE_BINARY_DIR}/empty_${name}.cpp "")
    set(srcs ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  get_filename_component(folder ${dir} NAME)
  simit_include_root(${name} ${dir} ${folder} EXCLUDE ${L_EXCLUDE})
  simit_fence(${name})
  target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE simit_warnings ${L_PRIVATE_DEPS})
endfunction()

# The engine's backends, each a library of its own beside the engine layer: every .cpp
# below src/platform/<folder>, reachable as "platform/<folder>/..." by what links it.
# The engine layer itself compiles none of them and cannot include them.
set(SIMIT_PLATFORM_BACKENDS desktop gl http web headless posix)
function(simit_backend name folder)
  cmake_parse_arguments(B "FENCED" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/src/platform/${folder})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${srcs})
  simit_include_root(${name} ${dir} platform/${folder})
  if(B_FENCED)
    simit_fence(${name})
  endif()
  target_link_libraries(${name} PUBLIC platform ${B_DEPS} PRIVATE simit_warnings ${B_PRIVATE_DEPS})
endfunction()

# The layer graph, the one place it is written, for the host and the web builds alike:
# the engine layer at the bottom (its backends are libraries of their own), then
# services, then progress and the catalogue, then the round, then the menu. Each layer
# links the layers it may include and no others.
function(simit_game_layers)
  cmake_parse_arguments(G "" "" "PLATFORM_DEPS" ${ARGN})
  set(src ${PROJECT_SOURCE_DIR}/src)
  simit_layer(platform ${src}/platform EXCLUDE ${SIMIT_PLATFORM_BACKENDS} DEPS ${G_PLATFORM_DEPS})
  simit_layer(services ${src}/services DEPS platform)
  simit_layer(catalogue ${src}/catalogue DEPS platform services)
  simit_layer(progress ${src}/progress DEPS platform services)
  simit_layer(round ${src}/round DEPS platform services progress)
  # The menu starts runs; the round reaches the menu through its MenuScreen only.
  simit_layer(front ${src}/front DEPS platform services catalogue progress round)
endfunction()

# The program's assembly on top, in two libraries. app_kit: the UI kit the screens are
# tables of and the catalogue's panel templates built from it (with the list's view
# fit), which need the catalogue and the engine alone, so the catalogue's tests link
# them without the rest of the program. app: everything else under src/app but the
# entries and the folders named in EXCLUDE (each entry's own files, and the
# backend's choices that the host and the web build make differently: `EXCLUDE_FILES`),
# on the transfer backend `TRANSFER`.
set(SIMIT_APP_KIT ui_kit catalogue_templates list_view_fit)
function(simit_app)
  cmake_parse_arguments(A "" "" "EXCLUDE;EXCLUDE_FILES;DEPS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/src/app)
  set(kit_srcs "")
  set(kit_headers "")
  foreach(n ${SIMIT_APP_KIT})
    list(APPEND kit_srcs ${dir}/${n}.cpp)
    list(APPEND kit_headers ${n}.h)
  endforeach()
  add_library(app_kit STATIC ${kit_srcs})
  simit_include_root(app_kit ${dir} app ONLY ${kit_headers})
  simit_fence(app_kit)
  target_link_libraries(app_kit PUBLIC platform services catalogue PRIVATE simit_warnings)

  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(n ${SIMIT_APP_KIT} ${A_EXCLUDE_FILES})
    list(REMOVE_ITEM srcs ${dir}/${n}.cpp)
  endforeach()
  foreach(ex ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  add_library(app STATIC ${srcs})
  simit_include_root(app ${dir} app EXCLUDE ${A_EXCLUDE})
  simit_fence(app)
  target_link_libraries(app PUBLIC app_kit platform services progress front round catalogue ${A_DEPS}
                        PRIVATE simit_warnings)
  target_compile_definitions(app PUBLIC SIMIT_VERSION="${PROJECT_VERSION}")
endfunction()

# One test executable per folder under tests/, discovered by CTest.
function(simit_tests name dir)
  cmake_parse_arguments(T "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock simit_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    SIMIT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SIMIT_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    SIMIT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}")
endfunction()
