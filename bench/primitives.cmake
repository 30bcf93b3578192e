# bench_primitives: the primitives beside their floors (plain byte loops,
# memset, a plain Bresenham and midpoint loop) and SDL2_gfx / SDL_FillRect.
#   cmake -B build-bench -DHGL_BENCH=ON && cmake --build build-bench --target bench_primitives
#   build-bench/bench/bench_primitives
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2_GFX REQUIRED IMPORTED_TARGET SDL2_gfx)
add_executable(bench_primitives ${CMAKE_CURRENT_SOURCE_DIR}/primitives_bench.cpp)
hgl_warnings(bench_primitives)
target_link_libraries(bench_primitives PRIVATE hgl pc benchmark::benchmark PkgConfig::SDL2_GFX)

# The same benchmark against an earlier build of the library, for figures
# before and after a change (its public calls and screen context the same):
#   -DHGL_BENCH_BEFORE=/path/to/that/build/hgl/libhgl.a
set(HGL_BENCH_BEFORE "" CACHE FILEPATH "an earlier libhgl.a to benchmark beside this one")
if(HGL_BENCH_BEFORE)
  add_executable(bench_primitives_before ${CMAKE_CURRENT_SOURCE_DIR}/primitives_bench.cpp)
  target_include_directories(bench_primitives_before PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(bench_primitives_before PRIVATE HGL_EDITION=1)
  target_link_libraries(bench_primitives_before PRIVATE ${HGL_BENCH_BEFORE} benchmark::benchmark
                        PkgConfig::SDL2_GFX)
endif()
