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
simit_layer(platform ${PROJECT_SOURCE_DIR}/src/platform EXCLUDE desktop gl http web DEPS web_host_headers)
simit_layer(services ${PROJECT_SOURCE_DIR}/src/services DEPS platform)
simit_layer(catalogue ${PROJECT_SOURCE_DIR}/src/catalogue DEPS platform services)
simit_layer(progress ${PROJECT_SOURCE_DIR}/src/progress DEPS platform services)
simit_layer(round ${PROJECT_SOURCE_DIR}/src/round DEPS platform services progress)
# The menu starts runs; the round reaches the menu through its MenuScreen only.
simit_layer(front ${PROJECT_SOURCE_DIR}/src/front DEPS platform services catalogue progress round)

file(GLOB_RECURSE gl_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/gl/*.cpp)
add_library(platform_gl STATIC ${gl_srcs})
simit_include_root(platform_gl ${PROJECT_SOURCE_DIR}/src/platform/gl platform/gl)
target_link_libraries(platform_gl PUBLIC platform PRIVATE simit_warnings)

file(GLOB_RECURSE web_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/web/*.cpp)
add_library(platform_web STATIC ${web_srcs})
simit_include_root(platform_web ${PROJECT_SOURCE_DIR}/src/platform/web platform/web)
target_link_libraries(platform_web PUBLIC platform platform_gl PRIVATE simit_warnings)

# The program's assembly: the native entry and the libcurl client choice stay out,
# the web entry (app/web/web_main.cpp) goes into the executable alone.
file(GLOB_RECURSE app_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/*.cpp)
list(FILTER app_srcs EXCLUDE REGEX "/app/(main|runner|transfer_client)\\.cpp$")
list(FILTER app_srcs EXCLUDE REGEX "/app/web/web_main\\.cpp$")
add_library(app STATIC ${app_srcs})
simit_include_root(app ${PROJECT_SOURCE_DIR}/src/app app)
simit_fence(app)
target_link_libraries(app PUBLIC platform platform_web services progress front round catalogue PRIVATE simit_warnings)
target_compile_definitions(app PUBLIC SIMIT_VERSION="${PROJECT_VERSION}")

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
