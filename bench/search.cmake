# The search engine on the imported King James text: time per whole-Bible search and lines
# per second, by criterion and verse count.
find_package(benchmark REQUIRED)
add_executable(search_bench ${CMAKE_CURRENT_SOURCE_DIR}/search_bench.cpp)
target_link_libraries(search_bench PRIVATE search_screens platform_headless benchmark::benchmark)
target_compile_definitions(search_bench PRIVATE VERADYNE_KJV_DEFAULT="${CMAKE_BINARY_DIR}/kjv")
set_target_properties(search_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
