# jot_fuzz_target(<name> LIBS <libraries>...)
# A libFuzzer target from <name>.cpp in the calling folder, its seed corpus in
# corpus/<name>/ beside it. Every library of the project that the target links,
# directly or through others, is compiled with the same sanitizers and with
# coverage feedback, so a fault inside a reader is seen where it happens.

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(WARNING "The fuzz targets need clang; none are built with ${CMAKE_CXX_COMPILER_ID}.")
  set(JOT_FUZZ_USABLE OFF)
  return()
endif()
set(JOT_FUZZ_USABLE ON)

# Every sanitizer report stops the target, so that undefined behaviour is a finding like a crash
# rather than a line in the log of a run that goes on.
set(JOT_FUZZ_LIBRARY_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                           -fno-omit-frame-pointer)
set(JOT_FUZZ_TARGET_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

# Instruments `lib` and every project library it links, once each.
function(jot_fuzz_instrument lib)
  if(NOT TARGET ${lib})
    return()
  endif()
  get_target_property(imported ${lib} IMPORTED)
  get_target_property(type ${lib} TYPE)
  if(imported OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY)$")
    return()
  endif()
  get_property(done GLOBAL PROPERTY JOT_FUZZ_INSTRUMENTED)
  if(lib IN_LIST done)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY JOT_FUZZ_INSTRUMENTED ${lib})
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    target_compile_options(${lib} PRIVATE ${JOT_FUZZ_LIBRARY_FLAGS})
    # Whatever else links an instrumented library (a build tool, say) needs
    # the sanitizer runtimes, which also answer the coverage calls.
    target_link_options(${lib} INTERFACE -fsanitize=address,undefined)
    get_target_property(deps ${lib} LINK_LIBRARIES)
  else()
    set(deps "")
  endif()
  get_target_property(interfaceDeps ${lib} INTERFACE_LINK_LIBRARIES)
  foreach(dep IN LISTS deps interfaceDeps)
    if(dep AND NOT dep MATCHES "NOTFOUND$" AND NOT dep MATCHES "^\\$<")
      jot_fuzz_instrument(${dep})
    endif()
  endforeach()
endfunction()

function(jot_fuzz_target name)
  cmake_parse_arguments(FUZZ "" "" "LIBS" ${ARGN})
  add_executable(${name} ${name}.cpp)
  target_compile_options(${name} PRIVATE ${JOT_FUZZ_TARGET_FLAGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${FUZZ_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/fuzz)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  foreach(lib IN LISTS FUZZ_LIBS)
    jot_fuzz_instrument(${lib})
  endforeach()
  # `fuzzers` builds only the targets: the rest of the tree links instrumented
  # libraries without the fuzzer runtime.
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
  add_dependencies(fuzzers ${name})
endfunction()
