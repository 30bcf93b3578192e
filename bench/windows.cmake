# bench_windows: window backgrounds (save+restore, open+close) and page
# scrolls, beside memcpy of the same bytes.
#   cmake -B build-bench -DHGL_BENCH=ON && cmake --build build-bench --target bench_windows
#   build-bench/bench/bench_windows
add_executable(bench_windows ${CMAKE_CURRENT_SOURCE_DIR}/windows_bench.cpp)
hgl_warnings(bench_windows)
target_link_libraries(bench_windows PRIVATE hgl pc benchmark::benchmark)

# Against an earlier build of the library (see primitives.cmake).
if(HGL_BENCH_BEFORE)
  add_executable(bench_windows_before ${CMAKE_CURRENT_SOURCE_DIR}/windows_bench.cpp)
  target_include_directories(bench_windows_before PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(bench_windows_before PRIVATE HGL_EDITION=1)
  target_link_libraries(bench_windows_before PRIVATE ${HGL_BENCH_BEFORE} benchmark::benchmark)
endif()
