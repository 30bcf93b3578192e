# bench_editor: the line editor's Left and Backspace on texts of 10 and
# 100 000 bytes, beside the same keys done by counting byte kinds from the
# start of the text.
#   cmake -B build-bench -DHGL_BENCH=ON && cmake --build build-bench --target bench_editor
#   build-bench/bench/bench_editor
add_executable(bench_editor ${CMAKE_CURRENT_SOURCE_DIR}/editor_bench.cpp)
hgl_warnings(bench_editor)
target_link_libraries(bench_editor PRIVATE hgl benchmark::benchmark)
