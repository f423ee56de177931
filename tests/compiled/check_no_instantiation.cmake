# Fails when the object file OBJECT defines any of the invoker's code (an
# entry point, a binder node, a closure or a std::function handler of one),
# or when it does not refer to all three entry points, which would leave the
# check nothing to look at.
#   cmake -DNM=<nm> -DOBJECT=<file.o> -P check_no_instantiation.cmake
include("${CMAKE_CURRENT_LIST_DIR}/nm_symbols.cmake")
zarnik_nm_symbols("${OBJECT}" symbols used)
set(defined "")
set(referenced "")
foreach(name IN LISTS symbols)
  if(name MATCHES "zarnik::invoke<|zarnik::caller<")
    list(APPEND defined "${name}")
  endif()
endforeach()
foreach(name IN LISTS used)
  if(name MATCHES "zarnik::invoke<(int|float|char\\*)>\\(")
    list(APPEND referenced "${CMAKE_MATCH_1}")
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
