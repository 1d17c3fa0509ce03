# Helpers that keep each subsystem's CMakeLists.txt to a few lines.

# Add every immediate sub-folder of DIR that has a CMakeLists.txt.
function(jot_add_subdirectories dir)
  if(NOT EXISTS ${dir})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true ${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# jot_library(<name> [STATIC] [DEPS <targets or libraries>...])
# A library (static, or shared in the checked build: JOT_LIBRARY_TYPE) from every .cpp/.c in the
# calling folder (not its sub-folders). STATIC: always static (a part of a plug-in module).
# Headers are included as "<subsystem>/<file>.h" from src/.
function(jot_library name)
  cmake_parse_arguments(ARG "STATIC" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT sources)
    # A subsystem whose first source has not arrived yet: headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  set(type ${JOT_LIBRARY_TYPE})
  if(ARG_STATIC)
    set(type STATIC)
  endif()
  add_library(${name} ${type} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  jot_warnings_as_errors(${name})
endfunction()

# A warning in the program's own code or its tests stops a Debug build, so that
# none piles up unseen; a Release build (more optimisation, other analyses) only
# prints them.
function(jot_warnings_as_errors target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-Werror>)
endfunction()

# The options a target needs to build or use the tests' shared precompiled header.
function(jot_test_pch_options target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  jot_warnings_as_errors(${target})
  # SDL2 defines _REENTRANT for those that link it, and the C library's headers in the
  # precompiled header look at it: every test program defines it alike.
  target_compile_definitions(${target} PRIVATE _REENTRANT)
  if(JOT_PCH_COMPILER_LAUNCHER)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${JOT_PCH_COMPILER_LAUNCHER}")
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Without this a precompiled header carries its build time, and ccache never hits.
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# jot_test_pch: the one precompiled header of GoogleTest and GoogleMock that every test
# program reuses. One copy per test program cost 130 MB of build folder (and as much
# compiler cache) and a minute of compile time each.
function(jot_test_pch_target)
  if(TARGET jot_test_pch)
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/jot_test_pch.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Holds the test programs' shared precompiled header.\n")
  add_library(jot_test_pch STATIC ${source})
  # A library compiles position-independent (-fPIC), the test programs as executables
  # (-fPIE); the compiler takes a precompiled header only with the same setting.
  set_target_properties(jot_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(jot_test_pch PRIVATE -fPIE)
  target_link_libraries(jot_test_pch PRIVATE GTest::gmock GTest::gtest)
  target_precompile_headers(jot_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  jot_test_pch_options(jot_test_pch)
endfunction()

# jot_tests(<subsystem> [DEPS ...] [DATA <folder>] [LABELS ...] [SHARDS <n>])
# jot_test_home(<out var> <test name>)
# The user's folders a test program sees: a home of its own under the build folder, so that no
# test reads or writes the real user's folders, and test programs running side by side never
# share a settings file, a brush or a log. Tests that need a fresh home make one inside it.
function(jot_test_home out name)
  set(root ${CMAKE_BINARY_DIR}/test-homes/${name})
  file(MAKE_DIRECTORY ${root}/home ${root}/data ${root}/config ${root}/cache)
  set(${out} "HOME=${root}/home;XDG_DATA_HOME=${root}/data;XDG_CONFIG_HOME=${root}/config;XDG_CACHE_HOME=${root}/cache"
      PARENT_SCOPE)
endfunction()

# One GoogleTest program, test_<subsystem>, from every .cpp in the calling folder,
# registered with CTest as one entry labelled <subsystem> (`ctest -L <subsystem>`)
# and LABELS. Its test data are in DATA, by default the folder's data/. A program
# too slow for one entry runs as SHARDS entries (test_<subsystem>_<i>of<n>), each
# with its share of the cases (GoogleTest's GTEST_SHARD_INDEX), side by side.
# One process runs all its cases: starting a sanitized program per case cost far
# more than the cases themselves. A failing case still names itself in the output.
# The cases run in a random order each time (JOT_TEST_SHUFFLE) so that a case that
# leaves state behind for the next one shows up; the order's seed is printed, and
# GTEST_RANDOM_SEED=<seed> in the environment replays it.
function(jot_tests subsystem)
  cmake_parse_arguments(ARG "" "FILTER;DATA;SHARDS" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(NOT ARG_DATA)
    set(ARG_DATA ${CMAKE_CURRENT_SOURCE_DIR}/data)
  endif()
  set(target test_${subsystem})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  jot_test_paths(${target} ${ARG_DATA})
  # The test framework's headers are most of each test object's compile time; every
  # test program shares one precompiled copy of them.
  jot_test_pch_target()
  target_precompile_headers(${target} REUSE_FROM jot_test_pch)
  jot_test_pch_options(${target})
  set(order_args)
  if(JOT_TEST_SHUFFLE)
    set(order_args --gtest_shuffle)
  endif()
  if(ARG_FILTER)
    list(APPEND order_args --gtest_filter=${ARG_FILTER})
  endif()
  set(labels ${subsystem} ${ARG_LABELS})
  if(NOT ARG_SHARDS)
    add_test(NAME ${target} COMMAND ${target} ${order_args})
    jot_test_home(home ${target})
    set_tests_properties(${target} PROPERTIES
      LABELS "${labels}"
      ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;${home}"
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(name ${target}_${number}of${ARG_SHARDS})
    add_test(NAME ${name} COMMAND ${target} ${order_args})
    jot_test_home(home ${name})
    set_tests_properties(${name} PROPERTIES
      LABELS "${labels}"
      ENVIRONMENT
        "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index};LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;${home}"
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endforeach()
endfunction()

# jot_test_paths(<target> <data folder>)
# Gives a test program the paths of tests/TestPaths.h in one generated source of
# its own, so that its other objects hold no path of this checkout or build folder
# and the compiler cache shares them between checkouts.
function(jot_test_paths target data_dir)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_paths.cpp)
  file(CONFIGURE OUTPUT ${file} @ONLY CONTENT [=[
// Generated by the build (jot_test_paths in cmake/Jotterine.cmake).
#include "TestPaths.h"

std::string SourceDir() { return "@PROJECT_SOURCE_DIR@"; }
std::string BinaryDir() { return "@PROJECT_BINARY_DIR@"; }
std::string TestDataDir() { return "@data_dir@"; }
]=])
  target_sources(${target} PRIVATE ${file})
  set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# jot_bench(<subsystem> [DEPS ...])
# One Google Benchmark program, bench_<subsystem>, from every .cpp in the calling folder.
function(jot_bench subsystem)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target bench_${subsystem})
  add_executable(${target} ${sources})
  # bench/ holds what several benchmarks share.
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

# jot_link_archive(<pkg-config imported target> <library> [RELEASE] [WITH <library>...]
#                  [SHARED <library>...])
# Links lib<library>.a in place of lib<library>.so where the system has the archive. Every shared
# library costs each start of the program its loading (its mappings, the symbol lookups through it,
# the pages its relocations touch: about 0.2 ms each here), before main runs. Worth it only for a
# library nothing else loads: one that cairo or FreeType bring along stays shared. So does one that
# reads what other people send (pictures, sketchbooks, XML files: libjpeg, SQLite, TinyXML, libpng,
# FreeType, expat), so that the system's security updates reach it without a new build of the
# program. RELEASE: only in a Release build (the program a user runs; the test programs keep the
# shared library). WITH: the archives that library's archive needs in place of the shared libraries
# it brings along (the shared library stays unless the system has all of them); SHARED: the shared
# libraries they call, named after them on the link line so that every linker finds them.
function(jot_link_archive target library)
  cmake_parse_arguments(ARG "RELEASE" "" "WITH;SHARED" ${ARGN})
  # A system archive is not built to go into a shared library.
  if(JOT_SHARED_LIBRARIES OR (ARG_RELEASE AND NOT CMAKE_BUILD_TYPE STREQUAL "Release"))
    return()
  endif()
  get_target_property(libs ${target} INTERFACE_LINK_LIBRARIES)
  set(linked)
  foreach(lib IN LISTS libs)
    if(lib MATCHES "/lib${library}\\.so$")
      string(REGEX REPLACE "\\.so$" ".a" archive "${lib}")
      get_filename_component(folder "${archive}" DIRECTORY)
      set(archives "${archive}")
      foreach(needed IN LISTS ARG_WITH)
        list(APPEND archives "${folder}/lib${needed}.a")
      endforeach()
      set(complete TRUE)
      foreach(file IN LISTS archives)
        if(NOT EXISTS "${file}")
          set(complete FALSE)
        endif()
      endforeach()
      if(complete)
        set(lib ${archives} ${ARG_SHARED})
      endif()
    endif()
    list(APPEND linked "${lib}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${linked}")
endfunction()

# jot_cairo_archive(<pkg-config imported target of cairo>)
# The program a user runs draws with cairo from its archive: a start then loads neither cairo nor
# the eleven X and pixel libraries it would bring along. (cairo reads no file of its own: PNG files
# and fonts go through libpng and FreeType, which stay shared.) Every library that finds cairo for
# itself calls this, so that no link has the shared library as well.
function(jot_cairo_archive target)
  jot_link_archive(${target} cairo RELEASE WITH pixman-1 SHARED freetype fontconfig png16 z m)
endfunction()
