# Fails when the object file OBJECT defines any of the invoker's code (an
# entry point, a binder node, a closure or a std::function handler of one),
# or when it does not refer to all three entry points, which would leave the
# check nothing to look at.
#   cmake -DNM=<nm> -DOBJECT=<file.o> -P check_no_instantiation.cmake
execute_process(COMMAND "${NM}" -C "${OBJECT}" OUTPUT_VARIABLE listing
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${OBJECT}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(defined "")
set(referenced "")
foreach(line IN LISTS lines)
  # nm lines: [value] type name; U, w and v are symbols the file only uses.
  if(NOT line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) (.*)$")
    continue()
  endif()
  set(type "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  if(type MATCHES "^[Uwv]$")
    if(name MATCHES "zarnik::invoke<(int|float|char\\*)>\\(")
      list(APPEND referenced "${CMAKE_MATCH_1}")
    endif()
  elseif(name MATCHES "zarnik::invoke<|zarnik::caller<")
    list(APPEND defined "${name}")
  endif()
endforeach()
if(defined)
  list(LENGTH defined count)
  list(GET defined 0 first)
  message(FATAL_ERROR "${OBJECT} instantiates ${count} symbols of the "
                      "invoker, e.g. ${first}")
endif()
list(REMOVE_DUPLICATES referenced)
list(LENGTH referenced references)
if(NOT references EQUAL 3)
  message(FATAL_ERROR "${OBJECT} refers to the entry points [${referenced}] "
                      "only: it does not test all three")
endif()
message(STATUS "${OBJECT}: no invoker code, three entry points referenced")
