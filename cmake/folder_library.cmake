# The few shapes every folder's CMakeLists.txt is written in.
#
# veradyne_folder_library(<name> [DEPS libs...] [TEST_DEPS libs...] [EXCLUDE globs...]
#                         [EXCLUDE_TESTS files...] [TEST_NEEDS targets...]
#                         [TEST_DEFINITIONS defs...])
#   The folder's static library from its *.cpp files, leaving out tests (*_test.cpp), entry
#   points (main.cpp, *_main.cpp) and the EXCLUDE globs; and, when testing is on, the test
#   executable <name>_test from its *_test.cpp files (less EXCLUDE_TESTS), linked to the library
#   and TEST_DEPS. TEST_NEEDS are programs the tests run, built before them.
#
# veradyne_library(<name> SOURCES files... [DEPS libs...])
#   A further static library of the folder.
#
# veradyne_test(<name> SOURCES files... [DEPS libs...] [NEEDS targets...]
#               [DEFINITIONS defs...] [FIXTURES fixtures...])
#   A GTest executable, built and registered with CTest only when testing is on (BUILD_TESTING).
#   FIXTURES are CTest fixtures its tests wait for.
#
# veradyne_program(<name> SOURCES files... [DEPS libs...])
#   A program, written to the top of the build directory and installed into bin/.
#
# veradyne_tool(<name> SOURCES files... [DEPS libs...])
#   A program the build or the repository's scripts use, left in its folder, not installed.
#
# veradyne_benchmark(<name> SOURCES files... [DEPS libs...])
#   A Google Benchmark program (bench/ only), written to the top of the build directory.

# Stops at an argument none of the functions here knows, so a misspelt keyword is not ignored.
macro(veradyne_reject_unparsed)
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${CMAKE_CURRENT_FUNCTION}: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
endmacro()

function(veradyne_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  veradyne_reject_unparsed()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

function(veradyne_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;NEEDS;DEFINITIONS;FIXTURES" ${ARGN})
  veradyne_reject_unparsed()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  if(ARG_NEEDS)
    add_dependencies(${name} ${ARG_NEEDS})
  endif()
  set(properties ENVIRONMENT "VERADYNE_BUILD=${CMAKE_BINARY_DIR}")
  if(ARG_FIXTURES)
    list(APPEND properties FIXTURES_REQUIRED "${ARG_FIXTURES}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES ${properties})
endfunction()

function(veradyne_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  veradyne_reject_unparsed()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

function(veradyne_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  veradyne_reject_unparsed()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

function(veradyne_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  veradyne_reject_unparsed()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

function(veradyne_folder_library name)
  cmake_parse_arguments(ARG "" ""
                        "DEPS;TEST_DEPS;EXCLUDE;EXCLUDE_TESTS;TEST_NEEDS;TEST_DEFINITIONS" ${ARGN})
  veradyne_reject_unparsed()
  set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(left_out *_test.cpp main.cpp *_main.cpp ${ARG_EXCLUDE})
  list(TRANSFORM left_out PREPEND ${folder}/)
  file(GLOB left_out CONFIGURE_DEPENDS ${left_out})
  if(left_out)
    list(REMOVE_ITEM sources ${left_out})
  endif()
  veradyne_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})

  file(GLOB tests CONFIGURE_DEPENDS ${folder}/*_test.cpp)
  if(ARG_EXCLUDE_TESTS)
    list(TRANSFORM ARG_EXCLUDE_TESTS PREPEND ${folder}/)
    list(REMOVE_ITEM tests ${ARG_EXCLUDE_TESTS})
  endif()
  if(tests)
    veradyne_test(${name}_test SOURCES ${tests} DEPS ${name} ${ARG_TEST_DEPS}
                  NEEDS ${ARG_TEST_NEEDS} DEFINITIONS ${ARG_TEST_DEFINITIONS})
  endif()
endfunction()
