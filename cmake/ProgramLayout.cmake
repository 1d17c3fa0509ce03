# How the Release program is linked, so that starting it is quick and maps little of its file.
#
# - Still position-independent: the program reads files from anywhere, and its code at a random
#   address is worth the loader's 31,000 relocations at each start (under a millisecond).
# - The C++ and C libraries first among the shared libraries: the loader looks every symbol of
#   every library up in the libraries in this order, and most of them are found there.
# - With gold: the functions a start runs to ready (tools/startup-order.txt, written by
#   tools/startup_order.py) placed together in the code. The kernel maps a window of 64 KB around
#   each page a start touches; with those functions spread over the whole file the windows mapped
#   10.8 of its 14 MB of code at ready, together 3.6 MB. Functions and data nothing uses are
#   dropped (--gc-sections).
#
# Each function and datum has a section of its own in a Release build for this
# (-ffunction-sections -fdata-sections, the top CMakeLists.txt). A Debug build links as before.
include(CheckCXXSourceCompiles)

function(jot_program_layout target)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    return()
  endif()
  target_link_options(${target} PRIVATE
                      "SHELL:-Wl,--no-as-needed -lstdc++ -Wl,-lm,-lc,-lgcc_s -Wl,--as-needed")
  set(order ${PROJECT_SOURCE_DIR}/tools/startup-order.txt)
  if(NOT EXISTS ${order})
    return()
  endif()
  set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=gold -Wl,--gc-sections -Wl,--section-ordering-file=${order})
  check_cxx_source_compiles("int main() { return 0; }" JOT_GOLD_SECTION_ORDER)
  if(NOT JOT_GOLD_SECTION_ORDER)
    return()
  endif()
  target_link_options(${target} PRIVATE -fuse-ld=gold LINKER:--gc-sections
                      LINKER:--section-ordering-file=${order})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order})
endfunction()
