# Runs \TEST\PROGRAM.EXE of the DOS drive in DOSBox without a window, and
# fails unless it ends with status 0 within the time limit. Its output is
# printed either way.
#   cmake -DDOSBOX=dosbox -DDRIVE=<drive> -DPROGRAM=NAME -DWORK_DIR=<dir> -P dosbox.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(REMOVE ${DRIVE}/TEST/${PROGRAM}.OUT ${DRIVE}/TEST/${PROGRAM}.RC)
# DOSBox's shell knows the status only through IF ERRORLEVEL (at least N).
file(WRITE ${WORK_DIR}/dosbox.conf "[sdl]
output=surface
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=auto
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[dos]
ems=false
xms=true
[autoexec]
mount c \"${DRIVE}\"
c:
cd \\TEST
${PROGRAM}.EXE > ${PROGRAM}.OUT
if errorlevel 1 goto failed
echo 0 > ${PROGRAM}.RC
goto end
:failed
echo 1 > ${PROGRAM}.RC
:end
exit
")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=${WORK_DIR}
    ${DOSBOX} -conf ${WORK_DIR}/dosbox.conf -exit
  WORKING_DIRECTORY ${WORK_DIR}
  TIMEOUT 60
  RESULT_VARIABLE result
  OUTPUT_FILE ${WORK_DIR}/dosbox.log
  ERROR_FILE ${WORK_DIR}/dosbox.log)
if(EXISTS ${DRIVE}/TEST/${PROGRAM}.OUT)
  file(READ ${DRIVE}/TEST/${PROGRAM}.OUT output)
  message("${output}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "DOSBox ended with '${result}' (see ${WORK_DIR}/dosbox.log)")
endif()
if(NOT EXISTS ${DRIVE}/TEST/${PROGRAM}.RC)
  message(FATAL_ERROR "${PROGRAM}.EXE did not return to DOS")
endif()
file(STRINGS ${DRIVE}/TEST/${PROGRAM}.RC status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${PROGRAM}.EXE ended with a status other than 0")
endif()
