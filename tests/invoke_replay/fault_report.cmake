# Runs invoke_replay, built with the faulting target, over one corpus file
# that the target aborts on, and checks the report on standard error: the
# file, its size and its bytes in hexadecimal, in order, and a run that
# does not end as a success.
#
#   cmake -DWORK=<folder> "-DCOMMAND=<emulator...>|<program>" -P fault_report.cmake
#
# The command's words are joined by "|" in one definition: cmake would take
# a word such as an emulator's -L for an option of its own wherever it
# stood on its command line.
string(REPLACE "|" ";" command "${COMMAND}")

file(MAKE_DIRECTORY "${WORK}")
string(ASCII 2 31 126 bytes)
set(input "${WORK}/fault_input")
file(WRITE "${input}" "${bytes}")
execute_process(COMMAND ${command} 0 1 "${input}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\r" "" err "${err}")
if(status EQUAL 0 OR out MATCHES "no fault")
  message(FATAL_ERROR "the faulting input ended as a success: ${out}${err}")
endif()
if(NOT err MATCHES "invoke_replay: fault on [^\n]*fault_input, 3 bytes:\n021f7e\n")
  message(FATAL_ERROR "no report of the faulting input's bytes 021f7e: ${err}")
endif()
message(STATUS "invoke_replay reported the fault: exit ${status}")
