# Compiles every library source for 32-bit x86 (-m32), both editions: the
# library is meant to run there, where there is no 128-bit integer type and
# pointers and size_t are 32 bits. Only the compiler's front end runs
# (-fsyntax-only), which keeps the check cheap.
#   cmake -DCXX=g++ -DSOURCE_DIR=... -P m32.cmake
file(GLOB_RECURSE sources ${SOURCE_DIR}/hgl/*.cpp)
foreach(edition 1 2)
  foreach(source IN LISTS sources)
    execute_process(
      COMMAND ${CXX} -m32 -std=c++20 -fsyntax-only -Wall -Wextra -I${SOURCE_DIR}
              -DHGL_EDITION=${edition} ${source}
      RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "edition ${edition}, ${source} does not compile with -m32:\n${errors}")
    endif()
  endforeach()
endforeach()
