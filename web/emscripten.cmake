# Settings of the browser build (emcmake), read before any target is made.

# Programs end by throwing pc::Exit through their own frames.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The page is the window. GoogleTest, the benchmarks and the font generator
# are the host build's.
set(HGL_WINDOW OFF)
set(HGL_TESTS OFF)
set(HGL_BENCH OFF)
