# Fails when a source of a folder library includes a header of a project folder that the library
# does not link: lower layers never include higher ones. Run by the build of every folder library
# (corvanta_add_folder_library) before its sources compile.
#   SETTINGS  a file setting FOLDER (the library's folder), ALLOWED (the folders it may include),
#             DENIED (sub-folders of those that are higher libraries of their own) and SOURCES
#             (the files to scan)
#   ROOT      the project's source folder, the root of every project include
#   STAMP     the file written when every include is allowed

include("${SETTINGS}")

# An include names a project header when its first component is a folder of the project.
function(project_header_of include source result)
  set(header "")
  if(include MATCHES "^\\.")
    # Relative to the including file, as the compiler looks first.
    get_filename_component(directory "${source}" DIRECTORY)
    cmake_path(ABSOLUTE_PATH include BASE_DIRECTORY "${directory}" NORMALIZE OUTPUT_VARIABLE absolute)
    cmake_path(IS_PREFIX ROOT "${absolute}" NORMALIZE inside)
    if(inside)
      file(RELATIVE_PATH header "${ROOT}" "${absolute}")
    endif()
  elseif(include MATCHES "^([^/]+)/")
    if(IS_DIRECTORY "${ROOT}/${CMAKE_MATCH_1}")
      set(header "${include}")
    endif()
  endif()
  set(${result} "${header}" PARENT_SCOPE)
endfunction()

set(violations "")
foreach(source IN LISTS SOURCES)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" include "${line}")
    project_header_of("${include}" "${source}" header)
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
