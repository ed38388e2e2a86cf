# The web build (configured through emcmake): the same engine and game layers
# compiled to WebAssembly, with the web backend (src/platform/web/) and the
# shared renderer on WebGL 2. Linked to simit.js + simit.wasm, then laid out
# with the page's files (web/) and the baked assets in two packages as the
# site a host serves (tools/web-site/make_site.py: hashed names, pre-compressed
# copies). The assets come from a host build's baker: SIMIT_WEB_ASSETS.
set(SIMIT_WEB_ASSETS "" CACHE PATH "Folder of baked assets (a native build's assets/)")
set(SIMIT_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder the page is served from")
if(NOT SIMIT_WEB_ASSETS OR NOT EXISTS "${SIMIT_WEB_ASSETS}/.baked")
  message(FATAL_ERROR "SIMIT_WEB_ASSETS must name a folder of baked assets (scripts/web.sh bakes them)")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Smallest code: the wasm is most of what a phone's first visit downloads.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")

# The header-only libraries, each linked alone: the host's include folder as a
# whole would bring the host's C library onto the web build's path.
set(web_libs ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${web_libs})
foreach(lib rapidjson glm stb fmt)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing: run scripts/setup.sh")
  endif()
  if(NOT EXISTS ${web_libs}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${web_libs}/${lib} SYMBOLIC)
  endif()
endforeach()

add_library(web_host_headers INTERFACE)
target_include_directories(web_host_headers SYSTEM INTERFACE ${web_libs})
# No locale in the wasm: the game formats no numbers by locale, and the locale machinery is
# a sixth of the code a phone would download.
target_compile_definitions(web_host_headers INTERFACE FMT_HEADER_ONLY=1 FMT_STATIC_THOUSANDS_SEPARATOR=',')
# Standard-library coroutines here are the experimental ones (platform/coroutine.h).
target_compile_options(web_host_headers INTERFACE -Wno-deprecated-experimental-coroutine)

# Emscripten does not tell CMake its include folders: the sysroot holds its headers.
simit_fence_backend_headers(${EMSCRIPTEN_SYSROOT}/include)
simit_game_layers(PLATFORM_DEPS web_host_headers)
simit_backend(platform_gl gl)
simit_backend(platform_web web DEPS platform_gl)

# The program's assembly: the native entry and the libcurl client choice stay out,
# the web entry (app/web/web_main.cpp) goes into the executable alone.
simit_app(EXCLUDE headless EXCLUDE_FILES main runner transfer_client web/web_main DEPS platform_web)

add_executable(simit ${PROJECT_SOURCE_DIR}/src/app/web/web_main.cpp)
set_target_properties(simit PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/link)
target_link_libraries(simit PRIVATE app simit_warnings)
simit_fence(simit)
set(web_link
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sFETCH=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS,ccall
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sFETCH_SUPPORT_INDEXEDDB=0
  $<$<CONFIG:Debug>:-sASSERTIONS=2> $<$<CONFIG:Debug>:-g>
  -lidbfs.js -lhtml5.js)
target_link_options(simit PRIVATE ${web_link})

# The site: the program, the page and the two asset packages (web/first-package.txt).
file(GLOB_RECURSE page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
set(site_stamp ${CMAKE_BINARY_DIR}/site.stamp)
add_custom_command(OUTPUT ${site_stamp}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/web-site/make_site.py
          --link ${CMAKE_BINARY_DIR}/link --page ${PROJECT_SOURCE_DIR}/web
          --assets ${SIMIT_WEB_ASSETS} --out ${SIMIT_WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${site_stamp}
  DEPENDS simit ${page_files} ${SIMIT_WEB_ASSETS}/.baked ${PROJECT_SOURCE_DIR}/tools/web-site/make_site.py
  COMMENT "Laying out the site in ${SIMIT_WEB_OUT}"
  VERBATIM)
add_custom_target(web_site ALL DEPENDS ${site_stamp})
