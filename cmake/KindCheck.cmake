# Keeps the kinds of layer-tree items in their table. Code asks an item's row
# (kind_of(item).<column>) instead of comparing its kind with a constant, so that
# a new kind is one row plus the functions it names. Run jot_check_kinds() once
# every target exists, beside jot_check_layers().
#
# jot_check_kinds(TABLE <header> [ALLOWED <file>...]): the kind constants are the
# enumerators written "k<Name> = <number>" in <header> (paths relative to the
# project). A file under src/ that names one is reported, unless it is one of the
# table's own files (<header> and the files of the same name beside it) or one of
# the ALLOWED files, the ones that make items and so set their kind.
# With JOT_CHECK_LAYERS on, a report stops the configure; off, it is only reported.
include_guard(GLOBAL)

function(jot_check_kinds)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TABLE" "ALLOWED")
  if(NOT arg_TABLE)
    message(FATAL_ERROR "jot_check_kinds: TABLE <header> is needed")
  endif()
  set(table ${PROJECT_SOURCE_DIR}/${arg_TABLE})
  if(NOT EXISTS ${table})
    message(FATAL_ERROR "jot_check_kinds: the table ${arg_TABLE} does not exist")
  endif()

  set(name_re "k[A-Za-z0-9_]+")
  file(STRINGS ${table} lines REGEX "^[ \t]*${name_re}[ \t]*=[ \t]*[0-9]+[ \t]*,?")
  set(constants)
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*(${name_re}).*" "\\1" constant "${line}")
    list(APPEND constants ${constant})
  endforeach()
  if(NOT constants)
    message(FATAL_ERROR "jot_check_kinds: no kind constants (\"kName = 0,\") in ${arg_TABLE}")
  endif()
  list(JOIN constants "|" alternatives)
  # A constant as a whole word: kShape is not found in kShapeCount or in xkShape.
  set(word_re "(^|[^A-Za-z0-9_])(${alternatives})([^A-Za-z0-9_]|$)")

  set(allowed)
  foreach(file ${arg_ALLOWED})
    list(APPEND allowed ${PROJECT_SOURCE_DIR}/${file})
  endforeach()
  cmake_path(GET table PARENT_PATH table_dir)
  cmake_path(GET table STEM table_stem)
  file(GLOB table_files LIST_DIRECTORIES false ${table_dir}/${table_stem}.*)
  list(APPEND allowed ${table_files})

  file(GLOB_RECURSE files LIST_DIRECTORIES false
       ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/src/*.hpp ${PROJECT_SOURCE_DIR}/src/*.c
       ${PROJECT_SOURCE_DIR}/src/*.cc ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.def
       ${PROJECT_SOURCE_DIR}/src/*.inc)
  list(SORT files)
  set(problems)
  foreach(file ${files})
    if(file IN_LIST allowed)
      continue()
    endif()
    file(STRINGS ${file} hits REGEX "${word_re}")
    if(NOT hits)
      continue()
    endif()
    set(named)
    foreach(hit ${hits})
      # Every constant of the line, not only the first.
      string(REGEX MATCHALL "${word_re}" found "${hit}")
      foreach(match ${found})
        string(REGEX REPLACE "${word_re}" "\\2" constant "${match}")
        if(NOT constant IN_LIST named)
          list(APPEND named ${constant})
        endif()
      endforeach()
    endforeach()
    file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${file})
    list(JOIN named ", " named)
    list(APPEND problems "${shown}: names ${named} outside the layer-kind table")
  endforeach()

  if(NOT problems)
    return()
  endif()
  list(LENGTH problems count)
  list(JOIN problems "\n  " text)
  string(CONCAT text "Layer kinds: ${count} problem(s)\n  ${text}\n"
         "Ask the item's row (kind_of(item).<column>, a column of ${arg_TABLE}) instead; only that table "
         "and the files that make items name kinds (the ALLOWED list of jot_check_kinds).")
  if(JOT_CHECK_LAYERS)
    message(FATAL_ERROR "${text}\n(-DJOT_CHECK_LAYERS=OFF reports these without stopping.)")
  else()
    message(WARNING "${text}")
  endif()
endfunction()
