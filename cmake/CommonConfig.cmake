# SPDX-License-Identifier: GPL-3.0-or-later
# Settings every target of the project shares.
# The install folders name the share folder below, so they come first.
include(GNUInstallDirs)

add_library(tessivar_common INTERFACE)
target_compile_features(tessivar_common INTERFACE cxx_std_20)
target_compile_options(tessivar_common INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -Wnon-virtual-dtor -Woverloaded-virtual)
# The test command builds with warnings as errors, so that none lands.
option(TESSIVAR_WERROR "Treat compiler warnings as errors" OFF)
if(TESSIVAR_WERROR)
  target_compile_options(tessivar_common INTERFACE -Werror)
endif()
target_compile_definitions(tessivar_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_KEYWORDS
  TESSIVAR_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  TESSIVAR_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  TESSIVAR_SHARE_DIR="${CMAKE_INSTALL_DATADIR}/tessivar-rename")

# libFuzzer steers by the coverage of all the code it runs, not only of the
# targets; it comes with clang.
if(TESSIVAR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "libFuzzer comes with clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The build the tests run in (scripts/test.sh): quick to compile, and with
# the line tables that the sanitizers' reports name their places by.
set(CMAKE_CXX_FLAGS_CHECK "-Og -g1" CACHE STRING "Flags of the Check build type")

# Every target of a sanitized build, the build tools among them: a fault is
# reported where it happens and ends the program.
if(TESSIVAR_SANITIZE OR TESSIVAR_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The tests' and benchmarks' own code. Under the sanitizers it runs with their
# runtime but is not instrumented itself: the program's code is what they
# check, and instrumenting GoogleTest's templates would double the build.
add_library(tessivar_test_code INTERFACE)
target_link_libraries(tessivar_test_code INTERFACE tessivar_common)
if(TESSIVAR_SANITIZE)
  target_compile_options(tessivar_test_code INTERFACE -fno-sanitize=all)
endif()

# One library per layer, made of every source file in its folder, so that a
# new file needs no edit here.
function(tessivar_layer name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC tessivar_common ${ARG_LINKS})
endfunction()
