# Each configuration of DOSBox that cannot run the library, and what the
# program must do there: end, with its status and its message. The
# runner's timeout makes a hang a failure instead of a stuck test.
if(NOT EXISTS ${DRIVE}/HGL/HGSHOW.EXE)
  message(FATAL_ERROR "no DOS build (scripts/dos): skipped")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/none.txt "# no keys\n")

# program | setting | status | what the console must say
set(cases
  "hgshow|dosbox.machine=vgaonly|255|VESA init failed!!!"
  "hgshow2|dosbox.machine=vgaonly|255|VESA init failed!!!"
  "hgshow|dosbox.machine=vesa_nolfb|255|VESA init failed!!!"
  "hgshow2|dosbox.machine=vesa_nolfb|255|VESA init failed!!!"
  "hello|dos.ems=true|0|hello: loading the fonts")
set(failed "")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 program)
  list(GET c 1 setting)
  list(GET c 2 expected)
  list(GET c 3 says)
  set(script ${WORK_DIR}/none.txt)
  if(expected EQUAL 0)
    set(script ${SCRIPT})
  endif()
  execute_process(
    COMMAND ${RUNNER} ${program} --headless ${script} --set ${setting} --timeout 60
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}" "${says}" found)
  if(NOT status EQUAL expected OR found EQUAL -1)
    list(APPEND failed "${program} with ${setting}: status ${status}, wanted ${expected}; it said: ${out}${err}")
  endif()
endforeach()
if(failed)
  string(REPLACE ";" "\n" failed "${failed}")
  message(FATAL_ERROR "${failed}")
endif()
