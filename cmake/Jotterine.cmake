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

# jot_library(<name> [DEPS <targets or libraries>...])
# A static library from every .cpp/.c in the calling folder (not its sub-folders).
# Headers are included as "<subsystem>/<file>.h" from src/.
function(jot_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT sources)
    # A subsystem whose first source has not arrived yet: headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# jot_tests(<subsystem> [DEPS ...])
# One GoogleTest program, test_<subsystem>, from every .cpp in the calling folder,
# registered with CTest as one entry labelled <subsystem> (`ctest -L <subsystem>`).
# One process runs all its cases: starting a sanitized program per case cost far
# more than the cases themselves. A failing case still names itself in the output.
# The cases run in a random order each time (JOT_TEST_SHUFFLE) so that a case that
# leaves state behind for the next one shows up; the order's seed is printed, and
# GTEST_RANDOM_SEED=<seed> in the environment replays it.
function(jot_tests subsystem)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${subsystem})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    JOT_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    JOT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # The test framework's headers are most of each test object's compile time.
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  if(JOT_PCH_COMPILER_LAUNCHER)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${JOT_PCH_COMPILER_LAUNCHER}")
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Without this a precompiled header carries its build time, and ccache never hits.
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  set(order_args)
  if(JOT_TEST_SHUFFLE)
    set(order_args --gtest_shuffle)
  endif()
  add_test(NAME ${target} COMMAND ${target} ${order_args})
  set_tests_properties(${target} PROPERTIES
    LABELS ${subsystem}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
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
