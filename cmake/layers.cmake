# Each layer is one library whose sources are every .cpp below its folder
# (excluding the folders named in EXCLUDE), so adding a file needs no CMake edit.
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
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE simit_warnings ${L_PRIVATE_DEPS})
endfunction()

# The project's shared folder (the save-format peer and its golden files) stands
# beside the checkout; SIMIT_SHARED_DIR points elsewhere when it does not.
if(DEFINED ENV{SIMIT_SHARED_DIR})
  set(SIMIT_SHARED_DIR "$ENV{SIMIT_SHARED_DIR}")
else()
  get_filename_component(SIMIT_SHARED_DIR "${PROJECT_SOURCE_DIR}/../shared" ABSOLUTE)
endif()
if(SIMIT_TESTS AND NOT EXISTS "${SIMIT_SHARED_DIR}/fixtures/save")
  message(WARNING "No shared folder at ${SIMIT_SHARED_DIR}: the save-format tests will fail. Set SIMIT_SHARED_DIR.")
endif()

# One test executable per folder under tests/, discovered by CTest.
function(simit_tests name dir)
  cmake_parse_arguments(T "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock simit_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${name} PRIVATE
    SIMIT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SIMIT_SHARED_DIR="${SIMIT_SHARED_DIR}"
    SIMIT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}")
endfunction()
