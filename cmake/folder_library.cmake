# One static library per folder from its *.cpp files, and one test executable from its
# *_test.cpp files. Files named main.cpp, *_main.cpp or *_bench.cpp are left to the folder.
function(veradyne_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS;SOURCES;TESTS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB excluded CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_main.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cpp)
    if(excluded)
      list(REMOVE_ITEM ARG_SOURCES ${excluded})
    endif()
  endif()
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(NOT ARG_TESTS)
    file(GLOB ARG_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  endif()
  if(ARG_TESTS)
    add_executable(${name}_test ${ARG_TESTS})
    target_link_libraries(${name}_test PRIVATE ${name} ${ARG_TEST_DEPS} GTest::gtest_main)
    gtest_discover_tests(${name}_test DISCOVERY_TIMEOUT 120
                         PROPERTIES ENVIRONMENT "VERADYNE_BUILD=${CMAKE_BINARY_DIR}")
  endif()
endfunction()
