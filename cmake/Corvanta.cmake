# Build settings shared by every target of the project.

find_program(CORVANTA_CCACHE ccache)
if(CORVANTA_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${CORVANTA_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CORVANTA_CCACHE}")
endif()

# The sanitised test executables are hundreds of megabytes each: the default linker spends most
# of a clean build's linking time writing them, mold a small part of it.
find_program(CORVANTA_MOLD mold)
if(CORVANTA_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Every test process runs with these, so that a plain ctest behaves as scripts/test.sh: the
# offscreen platform, and the sanitizers' options with the leaks that system libraries keep
# for the life of the process suppressed. Freed memory is overwritten, so that a read of a freed
# object inside an uninstrumented library (a Qt object's data) fails instead of finding the old
# values.
set(CORVANTA_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen"
  "ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1:max_free_fill_size=4096:free_fill_byte=190"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

if(CORVANTA_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "CORVANTA_FUZZ needs clang (configure with CXX=clang++)")
endif()

if(CORVANTA_SANITIZE)
  # Unoptimised with line tables only: compiles fastest, and sanitizer reports still name lines.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=address,undefined)
endif()
if(CORVANTA_FUZZ)
  # Everything the fuzz targets link is instrumented for coverage but the sources of
  # fuzz/coverage-ignore.txt. Undefined behaviour stops the run as a crash, as memory errors do (and
  # as in the test build above).
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
                      -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/coverage-ignore.txt)
  # Lets the protected-document reader pass a check value the fuzzer cannot forge (see
  # CheckProtectedFile); never set in a build that people run.
  add_compile_definitions(FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION)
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

# Layers. A library of the project may include headers of its own folder and of the folders of
# the project libraries it links, directly or through others; nothing else of the project. So the
# layers are what the libraries link, each defined after those below it (the order of
# add_subdirectory in the top CMakeLists.txt), and a new folder joins by linking the layers it
# builds on. The check scans the sources as part of building the library, before they compile.
set(CORVANTA_LAYER_CHECK ${CMAKE_CURRENT_LIST_DIR}/CheckLayerIncludes.cmake)

function(corvanta_check_layer target folder)
  # DENIED: sub-folders of the allowed folders that are higher libraries of their own.
  cmake_parse_arguments(ARG "" "" "DENIED" ${ARGN})
  set(allowed ${folder})
  set(denied ${ARG_DENIED})
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(link IN LISTS links)
    if(NOT link MATCHES "^corvanta_")
      continue()
    endif()
    if(NOT TARGET ${link})
      message(FATAL_ERROR "${target} links ${link}, which is not defined yet: define the lower layers first")
    endif()
    get_target_property(folders ${link} CORVANTA_LAYER_FOLDERS)
    if(folders)
      list(APPEND allowed ${folders})
    endif()
    get_target_property(linkDenied ${link} CORVANTA_LAYER_DENIED)
    if(linkDenied)
      list(APPEND denied ${linkDenied})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  if(denied)
    list(REMOVE_DUPLICATES denied)
    list(REMOVE_ITEM denied ${allowed})
  endif()
  set_target_properties(${target} PROPERTIES CORVANTA_LAYER_FOLDERS "${allowed}" CORVANTA_LAYER_DENIED "${denied}")

  # The sources written by hand; generated ones are the tools' concern.
  get_target_property(all ${target} SOURCES)
  set(sources "")
  foreach(source IN LISTS all)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${source} generated)
    if(source MATCHES "\\.(cpp|h)$" AND NOT generated)
      list(APPEND sources ${source})
    endif()
  endforeach()
  set(settings ${CMAKE_CURRENT_BINARY_DIR}/${target}_layer.cmake)
  file(CONFIGURE OUTPUT ${settings} CONTENT "set(FOLDER \"${folder}\")\nset(ALLOWED \"${allowed}\")\nset(DENIED \"${denied}\")\nset(SOURCES \"${sources}\")\n" @ONLY)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.layer)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSETTINGS=${settings} -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp} -P ${CORVANTA_LAYER_CHECK}
    DEPENDS ${sources} ${settings} ${CORVANTA_LAYER_CHECK}
    COMMENT "Checking that ${folder} includes no higher layer"
    VERBATIM)
  target_sources(${target} PRIVATE ${stamp})
endfunction()

# One static library per source folder, made of every source file in it and its sub-folders but
# those named after EXCLUDE (sub-folders that are libraries of their own, above this one).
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
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  list(TRANSFORM ARG_EXCLUDE PREPEND ${folder}/ OUTPUT_VARIABLE denied)
  corvanta_check_layer(${target} ${folder} DENIED ${denied})
endfunction()
