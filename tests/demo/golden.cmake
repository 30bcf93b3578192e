# Runs a tour headless and compares every screenshot it takes with its
# golden picture, byte for byte. With -DUPDATE=ON it writes the goldens
# instead (scripts/regolden).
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
set(failed "")
foreach(line IN LISTS shots)
  string(REGEX REPLACE "^shot +" "" png "${line}")
  if(UPDATE)
    file(MAKE_DIRECTORY ${GOLDEN})
    file(COPY_FILE ${WORK_DIR}/${png} ${GOLDEN}/${png})
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${png} ${GOLDEN}/${png}
                  RESULT_VARIABLE differs)
  if(differs)
    list(APPEND failed ${png})
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "screenshots unlike their goldens in ${GOLDEN}: ${failed}\n"
          "(this run's are in ${WORK_DIR}; scripts/regolden takes them when the change is meant)")
endif()
