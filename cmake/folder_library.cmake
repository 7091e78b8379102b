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
#               [DEFINITIONS defs...] [FIXTURES fixtures...] [FILTER filter])
#   A GTest executable, built and registered with CTest only when testing is on (BUILD_TESTING).
#   FIXTURES are CTest fixtures its tests wait for; FILTER (a --gtest_filter) registers only the
#   tests it lets through.
#
# veradyne_program(<name> SOURCES files... [DEPS libs...])
#   A program, written to the top of the build directory and installed into bin/.
#
# veradyne_static_runtime(<program>)
#   Links the program with the static C++ run-time when VERADYNE_STATIC_RUNTIME is on.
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
  cmake_parse_arguments(ARG "" "FILTER" "SOURCES;DEPS;NEEDS;DEFINITIONS;FIXTURES" ${ARGN})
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
  set(filter "")
  if(ARG_FILTER)
    set(filter TEST_FILTER ${ARG_FILTER})
  endif()
  gtest_discover_tests(${name} ${filter} DISCOVERY_TIMEOUT 120 PROPERTIES ${properties})
endfunction()

function(veradyne_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  veradyne_reject_unparsed()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

function(veradyne_static_runtime name)
  if(VERADYNE_STATIC_RUNTIME)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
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

# The targets of this project defined in `dir` and the folders under it.
function(veradyne_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    veradyne_targets_under(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Stops the configuration when a file includes a header of a folder that its target does not
# link. A target's sources may include the headers of the folders of what it links (itself
# among them); a folder's headers, those of what the folder's libraries link (or, in a folder
# of programs and tests alone, what its targets link). So a header-only
# piece of a higher folder is found out although nothing of it is linked. Called once, after
# every folder is read.
function(veradyne_check_includes)
  veradyne_targets_under(${CMAKE_SOURCE_DIR} targets)
  set(folders "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(target_dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${target_dir})
    veradyne_link_closure(${target} closure)
    set(reachable "")
    foreach(library IN LISTS closure)
      get_target_property(library_dir ${library} SOURCE_DIR)
      file(RELATIVE_PATH library_folder ${CMAKE_SOURCE_DIR} ${library_dir})
      list(APPEND reachable ${library_folder})
    endforeach()
    list(REMOVE_DUPLICATES reachable)
    get_target_property(sources ${target} SOURCES)
    set(files "")
    foreach(source IN LISTS sources)
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${target_dir})
      list(APPEND files ${source})
    endforeach()
    veradyne_check_included_folders("${files}" "${reachable}" "${target}")
    string(MAKE_C_IDENTIFIER "${folder}" key)
    list(APPEND folders ${folder})
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND reachable_from_libraries_of_${key} ${reachable})
    endif()
    list(APPEND reachable_from_${key} ${reachable})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    file(GLOB headers ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    if(DEFINED reachable_from_libraries_of_${key})
      veradyne_check_included_folders("${headers}" "${reachable_from_libraries_of_${key}}"
                                      "the libraries of ${folder}/")
    else()
      veradyne_check_included_folders("${headers}" "${reachable_from_${key}}"
                                      "the programs of ${folder}/")
    endif()
  endforeach()
endfunction()

# Stops when one of `files` includes a header of this project outside the folders `reachable`;
# `whose` names what the files belong to.
function(veradyne_check_included_folders files reachable whose)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "\"([^\"]+)\"")
        continue()
      endif()
      set(header ${CMAKE_MATCH_1})
      if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${header})
        continue()
      endif()
      get_filename_component(header_folder ${header} DIRECTORY)
      if(NOT header_folder IN_LIST reachable)
        file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${file})
        message(FATAL_ERROR "${name} includes ${header}, but ${header_folder}/ is not linked "
                            "by ${whose} (they reach ${reachable})")
      endif()
    endforeach()
  endforeach()
endfunction()
