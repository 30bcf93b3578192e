# bench_text: the string renderers against FreeType with a glyph cache,
# SDL2_ttf, and a memset of the frame, on the same text and buffer.
#   cmake -B build-bench -DHGL_BENCH=ON && cmake --build build-bench --target bench_text
#   build-bench/bench/bench_text
find_package(Freetype REQUIRED)
find_package(SDL2_ttf QUIET)
find_file(HGL_BENCH_TTF UnDotum.ttf PATHS /usr/share/fonts/truetype/unfonts-core NO_DEFAULT_PATH)

add_executable(bench_text ${CMAKE_CURRENT_SOURCE_DIR}/text_bench.cpp)
hgl_warnings(bench_text)
target_link_libraries(bench_text PRIVATE hgl pc benchmark::benchmark Freetype::Freetype)
add_dependencies(bench_text fonts)
target_compile_definitions(bench_text PRIVATE
  HGL_BENCH_DRIVE="${HGL_DRIVE_DIR}" HGL_BENCH_TTF="${HGL_BENCH_TTF}")
if(TARGET SDL2_ttf::SDL2_ttf)
  # SDL2_ttf's target does not bring SDL2 itself, which the window
  # front-end links only when it is built.
  find_package(SDL2 REQUIRED)
  target_link_libraries(bench_text PRIVATE SDL2_ttf::SDL2_ttf SDL2::SDL2)
  target_compile_definitions(bench_text PRIVATE HGL_BENCH_SDL_TTF=1)
endif()
