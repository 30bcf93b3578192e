cmake_policy(VERSION 3.25)
# Runs an example headless through its tour and checks that it ended well
# and left its screenshots, and, given EXPECT, that a line of its standard
# output is EXPECT.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
  COMMAND ${PROGRAM} --headless ${TOUR} --drive ${DRIVE}
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${status}")
endif()
if(DEFINED EXPECT)
  string(REPLACE "\n" ";" lines "${out}")
  if(NOT EXPECT IN_LIST lines)
    message(FATAL_ERROR "${PROGRAM} printed no line '${EXPECT}':\n${out}")
  endif()
endif()
file(STRINGS ${TOUR} shots REGEX "^shot ")
foreach(line IN LISTS shots)
  string(REGEX REPLACE "^shot +" "" png "${line}")
  if(NOT EXISTS ${WORK_DIR}/${png})
    message(FATAL_ERROR "no screenshot ${png}")
  endif()
  file(SIZE ${WORK_DIR}/${png} size)
  # A screen of text compresses to kilobytes; a blank one to a few hundred bytes.
  if(NOT DEFINED MIN_BYTES)
    set(MIN_BYTES 8000)
  endif()
  if(size LESS MIN_BYTES)
    message(FATAL_ERROR "screenshot ${png} is only ${size} bytes")
  endif()
endforeach()
