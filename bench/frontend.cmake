# bench_frontend: the window front-end against machine time and against the
# headless front-end: fades, retrace-paced page flips, drawing loops, idle.
# It opens real windows: run it on a display, such as Xvfb's:
#   cmake -B build -DHGL_BENCH=ON && cmake --build build --target bench_frontend
#   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/bench_frontend
if(HGL_WINDOW)
  add_executable(bench_frontend ${CMAKE_CURRENT_SOURCE_DIR}/frontend_bench.cpp)
  hgl_warnings(bench_frontend)
  target_link_libraries(bench_frontend PRIVATE hgl pc benchmark::benchmark)
  target_compile_definitions(bench_frontend PRIVATE HGL_BENCH_DRIVE="${HGL_DRIVE_DIR}")
endif()
