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

# Against an earlier build of the library (see primitives.cmake); the text
# benchmark also reads the glyph lookups and the screen context, which an
# earlier build must lay out the same way.
if(HGL_BENCH_BEFORE)
  add_executable(bench_text_before ${CMAKE_CURRENT_SOURCE_DIR}/text_bench.cpp)
  target_include_directories(bench_text_before PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(bench_text_before PRIVATE HGL_EDITION=1
    HGL_BENCH_DRIVE="${HGL_DRIVE_DIR}" HGL_BENCH_TTF="${HGL_BENCH_TTF}")
  target_compile_features(bench_text_before PRIVATE cxx_std_20)
  target_link_libraries(bench_text_before PRIVATE pc ${HGL_BENCH_BEFORE} benchmark::benchmark
                        Freetype::Freetype)
  add_dependencies(bench_text_before fonts)
  if(TARGET SDL2_ttf::SDL2_ttf)
    target_link_libraries(bench_text_before PRIVATE SDL2_ttf::SDL2_ttf SDL2::SDL2)
    target_compile_definitions(bench_text_before PRIVATE HGL_BENCH_SDL_TTF=1)
  endif()
endif()
