# Shared build rules: warnings, sanitizers, and the two editions.

function(hgl_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

if(HGL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# hgl_test(NAME SOURCES... [EDITIONS 1 2] [LIBS ...])
#
# One GoogleTest program per edition: NAME against hgl (edition 1) and
# NAME_e2 against hgl2. Every test runs against both editions unless it is
# about one edition's difference, which is what EDITIONS says.
function(hgl_test name)
  cmake_parse_arguments(T "" "" "SOURCES;EDITIONS;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    set(T_SOURCES ${T_UNPARSED_ARGUMENTS})
  endif()
  if(NOT T_EDITIONS)
    set(T_EDITIONS 1 2)
  endif()
  foreach(ed IN LISTS T_EDITIONS)
    if(ed EQUAL 1)
      set(exe ${name})
      set(lib hgl)
    else()
      set(exe ${name}_e2)
      set(lib hgl2)
    endif()
    add_executable(${exe} ${T_SOURCES})
    hgl_warnings(${exe})
    target_link_libraries(${exe} PRIVATE pc ${lib} ${T_LIBS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${exe} PRIVATE
      HGL_TEST_DRIVE="${HGL_DRIVE_DIR}"
      HGL_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES ENVIRONMENT
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1")
  endforeach()
endfunction()

# hgl_install_program(TARGET): installed as hgl-TARGET, so that the names
# of the examples and tools do not clash in a shared bin/. The demos,
# hgshow and hgshow2, keep theirs.
function(hgl_install_program target)
  install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION ${CMAKE_INSTALL_BINDIR}
          RENAME hgl-${target})
endfunction()
