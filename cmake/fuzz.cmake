# The fuzz build: HGL_FUZZ=ON with clang. Every target below is compiled
# with libFuzzer's coverage and AddressSanitizer + UndefinedBehaviorSanitizer,
# the virtual PC fences its frame buffer with guard regions and poison, and
# fuzz/ builds the harnesses (programs fuzz_*, the usual libFuzzer
# arguments). Included before any target is defined, so that the library
# itself is instrumented.
option(HGL_FUZZ "Build the libFuzzer harnesses (needs clang)" OFF)
if(HGL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "HGL_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(HGL_GUARD_FRAME_BUFFER=1)
  add_subdirectory(${CMAKE_SOURCE_DIR}/fuzz ${CMAKE_BINARY_DIR}/fuzz)
endif()
