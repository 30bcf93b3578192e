# Runs \TEST\PROGRAM.EXE of the DOS drive in DOSBox without a window, and
# fails unless it ends within the time limit with STATUS (default 0) and,
# when OUTPUT is given, an output that matches that regular expression.
# MEMSIZE (MB, default 16) and XMS (default true) configure the machine.
#   cmake -DDOSBOX=dosbox -DDRIVE=<drive> -DPROGRAM=NAME -DWORK_DIR=<dir> [-DSTATUS=n]
#         [-DOUTPUT=regex] [-DMEMSIZE=mb] [-DXMS=false] -P dosbox.cmake
if(NOT STATUS)
  set(STATUS 0)
endif()
if(NOT MEMSIZE)
  set(MEMSIZE 16)
endif()
if(NOT XMS)
  set(XMS true)
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# Runs of one program in parallel write files of their own.
string(MD5 tag "${WORK_DIR}")
string(SUBSTRING ${tag} 0 8 tag)
string(TOUPPER ${tag} tag)  # the name DOS gives the files
set(out ${DRIVE}/TEST/${tag}.OUT)
set(rc ${DRIVE}/TEST/${tag}.RC)
file(REMOVE ${out} ${rc})
# DOSBox's shell knows the status only through IF ERRORLEVEL (at least N).
math(EXPR above "${STATUS} + 1")
if(STATUS EQUAL 255)
  set(above_check "")
else()
  set(above_check "if errorlevel ${above} goto other")
endif()
file(WRITE ${WORK_DIR}/dosbox.conf "[sdl]
output=surface
[dosbox]
machine=svga_s3
memsize=${MEMSIZE}
[cpu]
core=auto
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[dos]
ems=false
xms=${XMS}
[autoexec]
mount c \"${DRIVE}\"
c:
cd \\TEST
${PROGRAM}.EXE > ${tag}.OUT
${above_check}
if errorlevel ${STATUS} goto expected
:other
echo other > ${tag}.RC
goto end
:expected
echo expected > ${tag}.RC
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
set(output "")
if(EXISTS ${out})
  file(READ ${out} output)
  message("${output}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "DOSBox ended with '${result}' (see ${WORK_DIR}/dosbox.log)")
endif()
if(NOT EXISTS ${rc})
  message(FATAL_ERROR "${PROGRAM}.EXE did not return to DOS")
endif()
file(STRINGS ${rc} verdict)
file(REMOVE ${out} ${rc})
if(NOT verdict STREQUAL "expected")
  message(FATAL_ERROR "${PROGRAM}.EXE ended with a status other than ${STATUS}")
endif()
if(DEFINED OUTPUT AND NOT OUTPUT STREQUAL "" AND NOT output MATCHES "${OUTPUT}")
  message(FATAL_ERROR "${PROGRAM}.EXE did not write '${OUTPUT}'")
endif()
