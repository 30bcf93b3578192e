# cmake [-DVERBOSE=ON] -P quiet.cmake COMMAND [ARG...]: runs a build step
# and shows what it printed only when it fails, or with VERBOSE; so that a
# tool's reminders meant for other uses of it do not fill every build.
set(command)
foreach(i RANGE 4 ${CMAKE_ARGC})
  if(i LESS CMAKE_ARGC)
    list(APPEND command "${CMAKE_ARGV${i}}")
  endif()
endforeach()
execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(VERBOSE OR NOT rc EQUAL 0)
  message("${out}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "failed (${rc}): ${command}")
endif()
