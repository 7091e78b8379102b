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
#   A test executable may link only its folder's libraries, what they link, and test support
#   libraries that link no more than that (veradyne_check_test_layers, at the end).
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
    if(BUILD_TESTING)
      set_property(GLOBAL APPEND PROPERTY VERADYNE_FOLDER_TESTS ${name})
    endif()
  endif()
endfunction()

# The targets of this project that `target` links, itself included, following the links of
# each; imported targets (GTest, SWORD, ...) are left out.
function(veradyne_link_closure target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo item)
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    get_target_property(imported ${item} IMPORTED)
    if(imported)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(links ${item} LINK_LIBRARIES)
    if(links)
      list(APPEND todo ${links})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The static libraries of the folder `folder`.
function(veradyne_folder_libraries folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  set(libraries "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND libraries ${target})
    endif()
  endforeach()
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()

# Stops the configuration when a folder's test executable links a library above that folder.
# At or below it are the folder's libraries, what they link, and every library of the folders
# those are in (platform_headless beside platform); a test may link those and the
# *_test_support libraries, whose own links are held to the same bound. Called once, after
# every folder is read.
function(veradyne_check_test_layers)
  get_property(names GLOBAL PROPERTY VERADYNE_FOLDER_TESTS)
  foreach(name IN LISTS names)
    get_target_property(folder ${name} SOURCE_DIR)
    veradyne_folder_libraries(${folder} own)
    set(below "")
    foreach(library IN LISTS own)
      veradyne_link_closure(${library} closure)
      list(APPEND below ${closure})
    endforeach()
    set(allowed "")
    foreach(library IN LISTS below)
      get_target_property(library_folder ${library} SOURCE_DIR)
      veradyne_folder_libraries(${library_folder} beside)
      list(APPEND allowed ${beside})
    endforeach()
    veradyne_link_closure(${name}_test linked)
    list(REMOVE_ITEM linked ${name}_test)
    foreach(library IN LISTS linked)
      if(NOT library IN_LIST allowed AND NOT library MATCHES "_test_support$")
        message(FATAL_ERROR "${name}_test links ${library}, which is not at or below ${name}")
      endif()
    endforeach()
  endforeach()
endfunction()
