# Runs a tour headless and compares every screenshot it takes with its
# golden picture, pixel by pixel (PNGDIFF, which names the first differing
# pixel and writes a difference picture beside the shot). With -DUPDATE=ON
# it writes the goldens instead (scripts/regolden), only those whose
# pixels changed.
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
  string(REGEX REPLACE "\\.png$" "-diff.png" diff "${png}")
  set(differs 2)
  if(EXISTS ${GOLDEN}/${png})
    execute_process(COMMAND ${PNGDIFF} ${WORK_DIR}/${png} ${GOLDEN}/${png} ${WORK_DIR}/${diff}
                    RESULT_VARIABLE differs ERROR_VARIABLE why)
  else()
    set(why "no golden ${GOLDEN}/${png}\n")
  endif()
  if(UPDATE)
    if(NOT differs EQUAL 0)
      file(MAKE_DIRECTORY ${GOLDEN})
      file(COPY_FILE ${WORK_DIR}/${png} ${GOLDEN}/${png})
    endif()
  elseif(NOT differs EQUAL 0)
    message("${why}")
    list(APPEND failed ${png})
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "screenshots unlike their goldens in ${GOLDEN}: ${failed}\n"
          "(this run's are in ${WORK_DIR}; scripts/regolden takes them when the change is meant)")
endif()
