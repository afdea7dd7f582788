# Fails when a source of a folder library includes a header of a project folder that the library
# does not link: lower layers never include higher ones. Run by the build of every folder library
# (corvanta_add_folder_library) before its sources compile.
#   SETTINGS  a file setting FOLDER (the library's folder), ALLOWED (the folders it may include),
#             DENIED (sub-folders of those that are higher libraries of their own) and SOURCES
#             (the files to scan)
#   ROOT      the project's source folder, the root of every project include
#   STAMP     the file written when every include is allowed

include("${SETTINGS}")

# The project header an include names, as a path below ROOT; empty for any other header. A quoted
# include is looked for beside the including file first, as the compiler does; every path is
# normalised, so that "a/../b/X.h" is checked as "b/X.h".
function(project_header_of include quoted source result)
  set(header "")
  get_filename_component(directory "${source}" DIRECTORY)
  cmake_path(ABSOLUTE_PATH include BASE_DIRECTORY "${directory}" NORMALIZE OUTPUT_VARIABLE beside)
  if(include MATCHES "^\\." OR (quoted AND EXISTS "${beside}"))
    set(absolute "${beside}")
  else()
    cmake_path(ABSOLUTE_PATH include BASE_DIRECTORY "${ROOT}" NORMALIZE OUTPUT_VARIABLE absolute)
  endif()
  cmake_path(IS_PREFIX ROOT "${absolute}" NORMALIZE inside)
  if(inside)
    file(RELATIVE_PATH relative "${ROOT}" "${absolute}")
    string(REGEX REPLACE "/.*" "" first "${relative}")
    if(NOT first STREQUAL relative AND IS_DIRECTORY "${ROOT}/${first}")
      set(header "${relative}")
    endif()
  endif()
  set(${result} "${header}" PARENT_SCOPE)
endfunction()

set(violations "")
foreach(source IN LISTS SOURCES)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#.*include")
  foreach(line IN LISTS lines)
    # Comments may stand anywhere between the tokens of the directive.
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " line "${line}")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(include "${CMAKE_MATCH_2}")
    set(quoted FALSE)
    if(CMAKE_MATCH_1 STREQUAL "\"")
      set(quoted TRUE)
    endif()
    project_header_of("${include}" ${quoted} "${source}" header)
    if(header STREQUAL "")
      continue()
    endif()
    set(allowed FALSE)
    foreach(folder IN LISTS ALLOWED)
      if(header MATCHES "^${folder}/")
        set(allowed TRUE)
        break()
      endif()
    endforeach()
    foreach(folder IN LISTS DENIED)
      if(header MATCHES "^${folder}/")
        set(allowed FALSE)
      endif()
    endforeach()
    if(NOT allowed)
      file(RELATIVE_PATH shown "${ROOT}" "${source}")
      string(APPEND violations "  ${shown} includes ${include}\n")
    endif()
  endforeach()
endforeach()

if(NOT violations STREQUAL "")
  list(JOIN ALLOWED ", " allowedText)
  message(FATAL_ERROR "Layer violation: ${FOLDER} includes a higher layer\n${violations}"
                      "${FOLDER} may include only ${allowedText}. A lower layer that must reach up declares "
                      "an interface or hook of its own that the higher layer installs.")
endif()
file(TOUCH "${STAMP}")
