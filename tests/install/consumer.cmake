# Runs as a script (cmake -P): a build of its own, installed, then deleted;
# the install moved; consumers built two ways in both editions and run.
file(REMOVE_RECURSE ${WORK_DIR})
set(build ${WORK_DIR}/hgl-build)
set(staging ${WORK_DIR}/staging)
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

# No optimisation: this build is only installed and run briefly.
cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
if(jobs GREATER 6)
  set(jobs 6)
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_ROOT} -B ${build} -DCMAKE_BUILD_TYPE=Debug
    -DHGL_TESTS=OFF -DHGL_WINDOW=${HGL_WINDOW} -DCMAKE_CXX_COMPILER=${CXX})
run(${CMAKE_COMMAND} --build ${build} -j ${jobs})
run(${CMAKE_COMMAND} --install ${build} --prefix ${staging})
file(REMOVE_RECURSE ${build})
file(RENAME ${staging} ${prefix})

foreach(f share/doc/hgl/LICENSE share/doc/hgl/FONTS16.TXT share/doc/hgl/FONTS24.TXT
          include/hgl/pc.h bin/hgl-hello bin/hgl-pcinfo bin/hgl-greet2 bin/hgshow2)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()

# CMake package.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/consumer -B ${WORK_DIR}/cmake-build
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-build)
set(consumers ${WORK_DIR}/cmake-build/consumer ${WORK_DIR}/cmake-build/consumer2)

# pkg-config, one command line each.
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
foreach(lib hgl hgl2)
  execute_process(COMMAND pkg-config --cflags --libs ${lib} OUTPUT_VARIABLE flags
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know ${lib}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run(${CXX} -std=c++20 ${SOURCE_DIR}/consumer/main.cpp -o ${WORK_DIR}/consumer-${lib} ${flags})
  list(APPEND consumers ${WORK_DIR}/consumer-${lib})
  execute_process(COMMAND pkg-config --variable=drivedir ${lib} OUTPUT_VARIABLE drivedir
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT EXISTS ${drivedir}/font24/HMJ24.FNT)
    message(FATAL_ERROR "pkg-config's drivedir of ${lib} (${drivedir}) has no fonts")
  endif()
endforeach()

# Each finds the installed drive, loads its fonts and draws; --help names
# that drive.
file(WRITE ${WORK_DIR}/empty.txt "# nothing to type\n")
foreach(exe IN LISTS consumers)
  execute_process(COMMAND ${exe} --headless ${WORK_DIR}/empty.txt
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 7 OR NOT out MATCHES "consumer drew [1-9][0-9]* pixels of text")
    message(FATAL_ERROR "${exe}: status ${rc}, output:\n${out}\n${err}")
  endif()
  run(${exe} --help)
  if(NOT last_output MATCHES "used now: ${prefix}/share/hgl/drive")
    message(FATAL_ERROR "${exe} --help names another drive:\n${last_output}")
  endif()
endforeach()

# The installed programs find the drive installed beside them; greet
# answers the name typed in Hangul in UTF-8.
file(WRITE ${WORK_DIR}/greet.txt "hangul 홍길동\nkey enter\nkey esc\n")
execute_process(COMMAND ${prefix}/bin/hgl-greet --headless ${WORK_DIR}/greet.txt
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "안녕하세요, 홍길동님!")
  message(FATAL_ERROR "installed hgl-greet: status ${rc}\n${out}\n${err}")
endif()
file(WRITE ${WORK_DIR}/hello.txt "shot hello.png\nkey esc\n")
execute_process(COMMAND ${prefix}/bin/hgl-hello2 --headless ${WORK_DIR}/hello.txt
                WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK_DIR}/hello.png)
  message(FATAL_ERROR "installed hgl-hello2: status ${rc}\n${out}\n${err}")
endif()
