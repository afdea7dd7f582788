# The build rejects an include from a lower layer into a higher one, however it is written, and
# builds the includes the layers allow. Builds the three-layer project of tests/data/layers in WORK
# with GENERATOR and CXX, rewriting its lower layer for each case.

file(REMOVE_RECURSE "${WORK}")
file(COPY "${FIXTURE}/" DESTINATION "${WORK}/source")
set(source "${WORK}/source")
set(lower "${source}/lower/Lower.cpp")

# case name | file written into the lower layer | its include | builds
set(cases
    "own folder|lower/Lower.cpp|\"lower/Lower.h\"|yes"
    "system header in a folder|lower/Lower.cpp|<sys/types.h>|yes"
    "higher layer|lower/Lower.cpp|\"upper/Upper.h\"|no"
    "higher layer in angle brackets|lower/Lower.cpp|<upper/Upper.h>|no"
    "higher layer through a relative path|lower/Lower.cpp|\"../upper/Upper.h\"|no"
    "higher layer behind the own folder|lower/Lower.cpp|\"lower/../upper/Upper.h\"|no"
    "higher layer after a comment|lower/Lower.cpp|/* why */ \"upper/Upper.h\"|no"
    "own header beside the file|lower/Lower.cpp|\"Lower.h\"|yes"
    "sub-folder library beside the file|lower/Lower.cpp|\"ui/Ui.h\"|no"
    "sub-folder library behind the own folder|lower/Lower.cpp|<lower/../lower/ui/Ui.h>|no"
    "higher layer from a header added later|lower/Added.h|\"upper/Upper.h\"|no"
    "own sub-folder that is a higher library|lower/Lower.cpp|\"lower/ui/Ui.h\"|no"
    "sub-folder library through a lower one|upper/Added.h|\"lower/ui/Ui.h\"|no")

file(WRITE "${lower}" "#include \"lower/Lower.h\"\n\nint Lower() { return 1; }\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S "${source}" -B "${WORK}/build" -G "${GENERATOR}"
                        -DCMAKE_CXX_COMPILER=${CXX} -DCORVANTA_CMAKE_DIR=${CORVANTA_CMAKE_DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The fixture does not configure:\n${output}")
endif()

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 file)
  list(GET fields 2 include)
  list(GET fields 3 builds)
  if(file STREQUAL "lower/Lower.cpp")
    file(WRITE "${lower}" "#include \"lower/Lower.h\"\n\n#include ${include}\n\nint Lower() { return 1; }\n")
  else()
    file(WRITE "${lower}" "#include \"lower/Lower.h\"\n\nint Lower() { return 1; }\n")
    file(WRITE "${source}/${file}" "#pragma once\n\n#include ${include}\n")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${WORK}/build"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "^.*[<\"]([^<\">]*)[>\"]$" "\\1" header "${include}")
  string(FIND "${output}" "${file} includes ${header}" named)
  string(REGEX REPLACE "/[^/]*$" "" folder "${file}")
  if(builds AND NOT result EQUAL 0)
    string(APPEND failures "${name}: the build failed\n${output}\n")
  elseif(NOT builds AND result EQUAL 0)
    string(APPEND failures "${name}: the build passed\n")
  elseif(NOT builds AND (named EQUAL -1 OR NOT output MATCHES "Layer violation: ${folder} includes a higher layer"))
    string(APPEND failures "${name}: the failure does not name the include\n${output}\n")
  endif()
  if(NOT file STREQUAL "lower/Lower.cpp")
    file(REMOVE "${source}/${file}")
  endif()
endforeach()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
