# The integrity self-check's cost at start-up.
find_package(benchmark REQUIRED)
add_executable(integrity_bench ${CMAKE_CURRENT_SOURCE_DIR}/integrity_bench.cpp)
target_link_libraries(integrity_bench PRIVATE platform benchmark::benchmark)
target_compile_definitions(integrity_bench PRIVATE VERADYNE_SEARCHER="$<TARGET_FILE:veradyne>")
set_target_properties(integrity_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
