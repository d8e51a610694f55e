# Every library of ours is one or more folders of sources, globbed so that adding a file needs no CMake
# edit. A library sees only the folders of the libraries it links: each target gets an include root of its
# own (build/include/<target>) holding links to its folders, so "game/..." resolves only for targets that
# link the game library and an include in the wrong direction fails to compile.
set(DRIBBIX_WARNINGS -Wall -Wextra -Werror)
# GCC 12 reports false -Wrestrict errors inside std::string's operator+ at -O2 (GCC bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND DRIBBIX_WARNINGS -Wno-restrict)
endif()

# Headers that most of our sources include, compiled once per target instead of once per source. Only the
# standard library and third-party headers that every folder may use; our own headers stay out, as they
# change often.
set(DRIBBIX_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <coroutine> <cstdint> <functional> <map> <memory> <mutex>
  <optional> <random> <set> <span> <string> <string_view> <unordered_map> <utility> <variant> <vector>
  <glm/glm.hpp> <glm/gtc/matrix_transform.hpp> <glm/gtc/quaternion.hpp>)
set(DRIBBIX_TEST_PCH_HEADERS ${DRIBBIX_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>)

# Adds headers to target's precompiled ones (a call may add more to a target). A source compiled with
# other optimisation options than its target cannot use them: mark it SKIP_PRECOMPILE_HEADERS.
# Optimised gcc builds go without: gcc 12 leaves the standard library's own diagnostic pragmas out of a
# precompiled header, and its optimiser then reports the false -Wstringop-overflow in std::string that
# libstdc++ switches off.
set(DRIBBIX_PRECOMPILE ON)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(DRIBBIX_PRECOMPILE OFF)
endif()
function(dribbix_precompile target)
  if(DRIBBIX_PRECOMPILE)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# Makes the folders (relative to the project root) includable by target, at the scope given.
function(dribbix_expose target scope)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(folder ${ARGN})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# dribbix_library(name FOLDERS f... [EXCLUDE regex] [DEPS public...] [PRIVATE_DEPS private...])
# A static library of the folders' sources, or a header-only one when they hold no source yet. DEPS are
# what its headers need, PRIVATE_DEPS what only its sources need.
function(dribbix_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "FOLDERS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(srcs)
  foreach(folder ${ARG_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT srcs)
    add_library(${name} INTERFACE)
    dribbix_expose(${name} INTERFACE ${ARG_FOLDERS})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  dribbix_expose(${name} PUBLIC ${ARG_FOLDERS})
  target_compile_options(${name} PRIVATE ${DRIBBIX_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  add_dependencies(${name} dribbix_include_check)
  dribbix_precompile(${name} ${DRIBBIX_PCH_HEADERS})
endfunction()

# The QR module is looked up beside the executable only (and in an installed tree's library folder):
# binaries that stay in the build tree and read or draw codes get a link to it beside them.
function(dribbix_qr_module_beside target)
  add_dependencies(${target} dribbix_qr_zxing)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:dribbix_qr_zxing>
            $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_NAME:dribbix_qr_zxing>
    VERBATIM)
endfunction()

# One test binary per folder of tests, registered with CTest case by case. Every test binary may run the
# built dribbix binary, so it is built after it and told where it is.
function(dribbix_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return() # a test folder still being written
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${DRIBBIX_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE DRIBBIX_BINARY_PATH="$<TARGET_FILE:dribbix>")
  add_dependencies(${name} dribbix)
  dribbix_qr_module_beside(${name})
  # The test binaries are built with the same options, so they share one set of precompiled headers.
  get_property(pch_owner GLOBAL PROPERTY DRIBBIX_TEST_PCH_OWNER)
  if(DRIBBIX_PRECOMPILE AND pch_owner)
    target_precompile_headers(${name} REUSE_FROM ${pch_owner})
  elseif(DRIBBIX_PRECOMPILE)
    dribbix_precompile(${name} ${DRIBBIX_TEST_PCH_HEADERS})
    set_property(GLOBAL PROPERTY DRIBBIX_TEST_PCH_OWNER ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
