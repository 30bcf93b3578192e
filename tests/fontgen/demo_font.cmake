# Makes a drive folder with hgl-fontgen from one Hangul font and runs the
# demo on it headless: it must start, draw its title and menu, and end
# well. With SAME, the pictures must be those of the build's own drive
# (the build's Hangul font given by name); else they must differ from them
# (the Hangul comes from that font).
#   cmake -DFONTGEN=... -DFONT=... -DPROGRAM=... -DDRIVE=... -DWORK_DIR=... [-DSAME=ON] -P demo_font.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/drive/HGL ${WORK_DIR}/ours ${WORK_DIR}/build)
execute_process(COMMAND ${FONTGEN} --hangul ${FONT} --out ${WORK_DIR}/drive RESULT_VARIABLE status
                OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "hgl-fontgen --hangul ${FONT} ended with ${status}")
endif()
file(WRITE ${WORK_DIR}/tour.txt "shot title.png\nkey space\nshot menu.png\nkey x\n")
foreach(run ours build)
  if(run STREQUAL ours)
    set(drive ${WORK_DIR}/drive)
  else()
    set(drive ${DRIVE})
  endif()
  execute_process(COMMAND ${PROGRAM} --headless ${WORK_DIR}/tour.txt --drive ${drive}
                  WORKING_DIRECTORY ${WORK_DIR}/${run} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} on ${drive} ended with ${status}")
  endif()
endforeach()
foreach(png title.png menu.png)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/ours/${png} ${WORK_DIR}/build/${png}
                  RESULT_VARIABLE differs)
  if(SAME AND differs)
    message(FATAL_ERROR "${png} from ${FONT} is not the build's")
  elseif(NOT SAME AND NOT differs)
    message(FATAL_ERROR "${png} from ${FONT} is the build's: its Hangul did not come from the font")
  endif()
endforeach()
