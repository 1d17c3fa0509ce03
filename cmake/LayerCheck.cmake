# Keeps the library graph one-directional. Run jot_check_layers() once every
# target exists (the end of the top CMakeLists.txt). It finds:
#  - an #include "<folder>/..." or #include <<folder>/...> in a library's files
#    (or a test program's) that names a library outside what that library (or
#    program) links, directly or through what it links; an angle-bracket include
#    whose first folder is not one of src/ is a system header and passes;
#  - a cycle among the libraries' links;
#  - a link from a library to one of a higher layer (table: cmake/Layers.cmake),
#    or to one of its own layer that the table does not put below it (sideways).
# Libraries are the library targets whose folder lies under src/; a folder's
# library is the one made in it (src/outside/lumivane/ -> outside_lumivane), and
# a file belongs to the library of the deepest such folder that holds it.
# Test programs are the executables made under tests/.
# With JOT_CHECK_LAYERS on, a problem stops the configure; off, it is only reported.
include_guard(GLOBAL)

# jot_layer(<n> <library>... [< <library>...]...): the libraries on layer n (0 is
# the bottom), in steps separated by "<", lowest first. A library may link one of
# an earlier step of its layer, never one of its own step or a later one.
macro(jot_layer n)
  if(DEFINED JOT_LAYER_STEPS_${n})
    message(FATAL_ERROR "jot_layer: layer ${n} is given twice; order its libraries in one call")
  endif()
  set(JOT_LAYER_STEPS_${n} 1)
  foreach(jot_layer_library ${ARGN})
    if(jot_layer_library STREQUAL "<")
      math(EXPR JOT_LAYER_STEPS_${n} "${JOT_LAYER_STEPS_${n}} + 1")
    elseif(DEFINED JOT_LAYER_${jot_layer_library})
      message(FATAL_ERROR "jot_layer: ${jot_layer_library} is placed twice")
    else()
      set(JOT_LAYER_${jot_layer_library} ${n})
      set(JOT_STEP_${jot_layer_library} ${JOT_LAYER_STEPS_${n}})
    endif()
  endforeach()
endmacro()

# The folder of every library and test program and the libraries each links directly.
# Sets <libraries> and <programs> and, per target t, dir_<t> and links_<t> in the caller.
function(_jot_lc_collect libraries_var programs_var)
  set(src ${PROJECT_SOURCE_DIR}/src)
  set(tests ${PROJECT_SOURCE_DIR}/tests)
  set(libraries)
  set(programs)
  set(all_targets)
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND all_targets ${targets})
  endwhile()
  foreach(target ${all_targets})
    get_target_property(type ${target} TYPE)
    get_target_property(dir ${target} SOURCE_DIR)
    cmake_path(IS_PREFIX src "${dir}" NORMALIZE under_src)
    cmake_path(IS_PREFIX tests "${dir}" NORMALIZE under_tests)
    if(type MATCHES "_LIBRARY$" AND under_src AND NOT dir STREQUAL src)
      list(APPEND libraries ${target})
    elseif(type STREQUAL "EXECUTABLE" AND under_tests)
      list(APPEND programs ${target})
    else()
      continue()
    endif()
    set(dir_${target} ${dir} PARENT_SCOPE)
  endforeach()
  foreach(target ${libraries} ${programs})
    get_target_property(direct ${target} LINK_LIBRARIES)
    get_target_property(usage ${target} INTERFACE_LINK_LIBRARIES)
    set(links)
    foreach(item IN LISTS direct usage)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
      # A library linked whole ($<LINK_LIBRARY:JOT_WHOLE,name>) is linked all the same.
      string(REGEX REPLACE "^\\$<LINK_LIBRARY:[A-Z_]+,(.*)>$" "\\1" item "${item}")
      if(TARGET "${item}")
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
          set(item ${aliased})
        endif()
      endif()
      if(item IN_LIST libraries AND NOT item IN_LIST links AND NOT item STREQUAL target)
        list(APPEND links ${item})
      endif()
    endforeach()
    list(SORT links)
    set(links_${target} ${links} PARENT_SCOPE)
  endforeach()
  list(SORT libraries)
  list(SORT programs)
  set(${libraries_var} ${libraries} PARENT_SCOPE)
  set(${programs_var} ${programs} PARENT_SCOPE)
endfunction()

# Depth-first walk over links_<library>; a library met again while still open
# closes a cycle, reported once as "a -> b -> a".
function(_jot_lc_visit library path)
  get_property(state GLOBAL PROPERTY _JOT_LC_STATE_${library})
  if(state STREQUAL "done")
    return()
  elseif(state STREQUAL "open")
    list(FIND path ${library} start)
    list(SUBLIST path ${start} -1 cycle)
    list(APPEND cycle ${library})
    list(JOIN cycle " -> " cycle)
    set_property(GLOBAL APPEND PROPERTY _JOT_LC_PROBLEMS "link cycle: ${cycle}")
    return()
  endif()
  set_property(GLOBAL PROPERTY _JOT_LC_STATE_${library} open)
  list(APPEND path ${library})
  foreach(dep ${links_${library}})
    _jot_lc_visit(${dep} "${path}")
  endforeach()
  set_property(GLOBAL PROPERTY _JOT_LC_STATE_${library} done)
endfunction()

# Every library that <target> reaches through its links, itself included.
function(_jot_lc_closure out target)
  set(closure ${target})
  set(todo ${links_${target}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST closure)
      list(APPEND closure ${next})
      list(APPEND todo ${links_${next}})
    endif()
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# The layer of <library> and its step within the layer ("" when the table does not
# name it: it stands on the default layer, below or above none of that layer).
function(_jot_lc_layer out step_out library)
  if(DEFINED JOT_LAYER_${library})
    set(${out} ${JOT_LAYER_${library}} PARENT_SCOPE)
    set(${step_out} ${JOT_STEP_${library}} PARENT_SCOPE)
  else()
    set(${out} ${JOT_DEFAULT_LAYER} PARENT_SCOPE)
    set(${step_out} "" PARENT_SCOPE)
  endif()
endfunction()

# The library whose folder is the deepest one holding <path> (relative to src/),
# or "" if none does. Needs lib_of_<folder> from the caller.
function(_jot_lc_library_of out path)
  cmake_path(GET path PARENT_PATH folder)
  while(folder)
    if(DEFINED lib_of_${folder})
      set(${out} ${lib_of_${folder}} PARENT_SCOPE)
      return()
    endif()
    cmake_path(GET folder PARENT_PATH folder)
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(jot_check_layers)
  if(NOT DEFINED JOT_DEFAULT_LAYER)
    set(JOT_DEFAULT_LAYER 0)
  endif()
  set(src ${PROJECT_SOURCE_DIR}/src)
  _jot_lc_collect(libraries programs)
  set_property(GLOBAL PROPERTY _JOT_LC_PROBLEMS)

  foreach(library ${libraries})
    file(RELATIVE_PATH folder ${src} ${dir_${library}})
    set(lib_of_${folder} ${library})
    set_property(GLOBAL PROPERTY _JOT_LC_STATE_${library})
  endforeach()

  foreach(library ${libraries})
    _jot_lc_visit(${library} "")
    _jot_lc_layer(layer step ${library})
    foreach(dep ${links_${library}})
      _jot_lc_layer(dep_layer dep_step ${dep})
      if(dep_layer GREATER layer)
        set_property(GLOBAL APPEND PROPERTY _JOT_LC_PROBLEMS
                     "upward link: ${library} (layer ${layer}) links ${dep} (layer ${dep_layer})")
      elseif(dep_layer LESS layer OR (step AND dep_step AND dep_step LESS step))
        continue()
      elseif(step AND dep_step AND dep_step GREATER step)
        set_property(GLOBAL APPEND PROPERTY _JOT_LC_PROBLEMS
                     "upward link: ${library} (layer ${layer}, step ${step}) links ${dep} (layer ${layer}, step ${dep_step})")
      else()
        set_property(GLOBAL APPEND PROPERTY _JOT_LC_PROBLEMS
                     "sideways link: ${library} links ${dep}, both on layer ${layer}, and the layer table puts neither below the other")
      endif()
    endforeach()
  endforeach()

  foreach(owner ${libraries} ${programs})
    set(dir ${dir_${owner}})
    file(GLOB_RECURSE files LIST_DIRECTORIES false
         ${dir}/*.h ${dir}/*.hpp ${dir}/*.c ${dir}/*.cc ${dir}/*.cpp ${dir}/*.def ${dir}/*.inc)
    list(SORT files)
    _jot_lc_closure(closure ${owner})
    foreach(file ${files})
      file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${file})
      if(owner IN_LIST libraries)
        file(RELATIVE_PATH in_src ${src} ${file})
        _jot_lc_library_of(file_library ${in_src})
        if(NOT file_library STREQUAL owner)
          continue()  # a nested library's file: checked as that library's
        endif()
      endif()
      # Quoted and angle-bracket includes alike; a path whose first folder is not
      # one of src/ (<vector>, <gtest/gtest.h>) is not ours.
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*(\"[^\"]*/[^\"]*\"|<[^>]*/[^>]*>)")
      foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*(\"[^\"]*\"|<[^>]*>).*" "\\1" written "${line}")
        string(REGEX REPLACE "^.(.*).$" "\\1" include "${written}")
        _jot_lc_library_of(needed ${include})
        if(needed STREQUAL "")
          string(REGEX REPLACE "/.*" "" top "${include}")
          if(IS_DIRECTORY ${src}/${top})
            set_property(GLOBAL APPEND PROPERTY _JOT_LC_PROBLEMS
                         "${shown}: #include ${written} is in no library's folder")
          endif()
        elseif(NOT needed IN_LIST closure)
          set_property(GLOBAL APPEND PROPERTY _JOT_LC_PROBLEMS
                       "${shown}: #include ${written} needs ${needed}, which ${owner} does not link")
        endif()
      endforeach()
    endforeach()
  endforeach()

  get_property(problems GLOBAL PROPERTY _JOT_LC_PROBLEMS)
  if(NOT problems)
    return()
  endif()
  list(LENGTH problems count)
  list(JOIN problems "\n  " text)
  string(CONCAT text "Library layering: ${count} problem(s)\n  ${text}\n"
         "Layers: cmake/Layers.cmake. A lower library reaches a higher one through a hooks record it declares.")
  if(JOT_CHECK_LAYERS)
    message(FATAL_ERROR "${text}\n(-DJOT_CHECK_LAYERS=OFF reports these without stopping.)")
  else()
    message(WARNING "${text}")
  endif()
endfunction()
