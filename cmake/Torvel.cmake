# Build helpers shared by every folder.
#
# A folder is one library: every .cpp in it except *_test.cpp, *_fuzz.cpp,
# *_bench.cpp and main.cpp.  Its *_test.cpp files form one GoogleTest
# executable registered with ctest.  Adding a source file never needs an
# edit here or in the folder's CMakeLists.txt.

set(TORVEL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wconversion
    -Wsign-conversion -Wformat=2 -Wimplicit-fallthrough)
# GCC 12 reports -Wrestrict at -O2 inside libstdc++'s own string code
# (assigning a short literal to a std::string), a known false alarm.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TORVEL_WARNINGS -Wno-restrict)
endif()
if(TORVEL_WERROR)
  list(APPEND TORVEL_WARNINGS -Werror)
endif()

if(TORVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

function(torvel_target_defaults target)
  target_compile_options(${target} PRIVATE ${TORVEL_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# torvel_library(<name> [DEPS <libs...>])
#   The library of the current folder, from its sources as described above.
function(torvel_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "(_test|_fuzz|_bench|/main)\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    torvel_target_defaults(${name})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  torvel_folder_tests(${name} DEPS ${name} ${ARG_DEPS})
  torvel_folder_fuzzers(${name} DEPS ${name} ${ARG_DEPS})
endfunction()

# The folder's *_test.cpp files as one test executable <name>_tests.
function(torvel_folder_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${name}_tests ${tests})
  torvel_target_defaults(${name}_tests)
  set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                 ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} torvel_testsupport
                                              GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name}_tests PRIVATE
    TORVEL_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    TORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TORVEL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/testdata")
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300)
endfunction()

# The folder's *_fuzz.cpp files, each a libFuzzer executable, built only
# in the fuzz configuration.
function(torvel_folder_fuzzers name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT TORVEL_FUZZ)
    return()
  endif()
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
  foreach(source ${fuzzers})
    get_filename_component(fuzzer ${source} NAME_WE)
    add_executable(${fuzzer} ${source})
    torvel_target_defaults(${fuzzer})
    set_target_properties(${fuzzer} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                               ${CMAKE_BINARY_DIR}/fuzz)
    target_compile_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
    target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${fuzzer} PRIVATE ${ARG_DEPS})
  endforeach()
endfunction()

# torvel_program(<NAME> DEPS <libs...>)
#   A program from the main.cpp of the current folder, built as
#   build/bin/<NAME>.
function(torvel_program name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  torvel_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, so a new
# library or program folder needs no edit of its parent.
function(torvel_add_child_folders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

function(torvel_add_subdirectories_if_present)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
