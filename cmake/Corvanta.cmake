# Build settings shared by every target of the project.

find_program(CORVANTA_CCACHE ccache)
if(CORVANTA_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${CORVANTA_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CORVANTA_CCACHE}")
endif()

if(CORVANTA_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "CORVANTA_FUZZ needs clang (configure with CXX=clang++)")
endif()

if(CORVANTA_SANITIZE)
  # Unoptimised with line tables only: compiles fastest, and sanitizer reports still name lines.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=address,undefined)
endif()
if(CORVANTA_FUZZ)
  # Everything the fuzz targets link is instrumented for coverage.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings and include root for the project's own targets.
function(corvanta_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(CORVANTA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# One static library per source folder, made of every source file in it and its sub-folders but
# those named after EXCLUDE (sub-folders that are libraries of their own).
function(corvanta_add_folder_library target)
  cmake_parse_arguments(ARG "" "" "LINK;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${excluded}/")
  endforeach()
  add_library(${target} STATIC ${sources})
  corvanta_target_defaults(${target})
  target_link_libraries(${target} PUBLIC ${ARG_LINK})
endfunction()
