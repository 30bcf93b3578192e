# bench_primitives: filled box, random lines and filled ellipses, beside
# memset of the same bytes.
#   cmake -B build-bench -DHGL_BENCH=ON && cmake --build build-bench --target bench_primitives
#   build-bench/bench/bench_primitives
add_executable(bench_primitives ${CMAKE_CURRENT_SOURCE_DIR}/primitives_bench.cpp)
hgl_warnings(bench_primitives)
target_link_libraries(bench_primitives PRIVATE hgl pc benchmark::benchmark)
