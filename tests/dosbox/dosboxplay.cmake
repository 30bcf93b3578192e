# dosboxplay on its own, without DOSBox: the keys it hands the player
# (resolved with the lock state each is typed with), and what it says and
# returns after a run from the player's record of how far it came.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/run)
set(script ${WORK_DIR}/script.txt)
file(WRITE ${script} "key a\ncaps on\ntype aB\nwait 50\nkey alt+f6\nshot out/s.png\ndump dac d.dac\nkey esc\n")

function(check what got wanted)
  if(NOT got STREQUAL wanted)
    message(FATAL_ERROR "${what}:\n${got}\nwanted:\n${wanted}")
  endif()
endfunction()

execute_process(COMMAND ${PLAY} prepare ${script} ${WORK_DIR}/run WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE status)
check("prepare's status" "${status}" 0)
file(READ ${WORK_DIR}/run/PLAY.TXT play)
# a; with Caps Lock on, a is Shift+A and B is plain B; Alt+F6 is 6D00h.
check("the player's script" "${play}" "k 1 30 97 0
c 2 64
k 3 30 97 66
k 3 48 66 64
w 4 50
k 5 109 0 72
s 6 O0001.SHT
d 7 O0002.DAC
k 8 1 27 64
")

# The program ended after the wait: the next line is named, the status kept.
file(WRITE ${WORK_DIR}/run/PLAYER.END "5\r\n")
execute_process(COMMAND ${PLAY} finish ${WORK_DIR}/run 7 WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE status ERROR_VARIABLE said)
check("finish's status" "${status}" 7)
check("finish's message" "${said}" "${script}:5: the program ended (status 7) before this line\n")

# The script ran out while the program waited: the DAC dump was written,
# the shot before it was reached but left no file, which is the script's
# error.
file(WRITE ${WORK_DIR}/run/O0002.DAC "dac")
file(WRITE ${WORK_DIR}/run/PLAYER.END "9 nokeys\r\n")
execute_process(COMMAND ${PLAY} finish ${WORK_DIR}/run 254 WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE status ERROR_VARIABLE said)
check("status of a run with a lost file" "${status}" 2)
string(REPLACE "${WORK_DIR}/" "" said "${said}")
check("messages of a run with a lost file" "${said}" "script.txt: wrote d.dac
script.txt:6: cannot write out/s.png
script.txt: the script ended while the program waits for a key
")
file(READ ${WORK_DIR}/d.dac dac)
check("the DAC dump" "${dac}" "dac")
