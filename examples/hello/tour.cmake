# Runs an example headless through its tour and checks that it ended well
# and left its screenshots.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
  COMMAND ${PROGRAM} --headless ${TOUR} --drive ${DRIVE}
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${status}")
endif()
file(STRINGS ${TOUR} shots REGEX "^shot ")
foreach(line IN LISTS shots)
  string(REGEX REPLACE "^shot +" "" png "${line}")
  if(NOT EXISTS ${WORK_DIR}/${png})
    message(FATAL_ERROR "no screenshot ${png}")
  endif()
  file(SIZE ${WORK_DIR}/${png} size)
  # A screen of text compresses to tens of kilobytes; a blank one to one or two.
  if(size LESS 8000)
    message(FATAL_ERROR "screenshot ${png} is only ${size} bytes")
  endif()
endforeach()
