# Fails when the library LIBRARY keeps any binder node of the invoker out of
# line (caller<R>::call, bind<...> or descend<...>), or when it does not
# define all three entry points: each entry point is to hold its whole tree,
# so that a call walks it without a call per level.
#   cmake -DNM=<nm> -DLIBRARY=<lib.a> -P check_whole_tree.cmake
execute_process(COMMAND "${NM}" -C "${LIBRARY}" OUTPUT_VARIABLE listing
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(nodes "")
set(entry_points "")
foreach(line IN LISTS lines)
  # nm lines: [value] type name; U, w and v are symbols the file only uses.
  if(NOT line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) (.*)$")
    continue()
  endif()
  set(type "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  if(type MATCHES "^[Uwv]$")
    continue()
  endif()
  if(name MATCHES "zarnik::invoke<(int|float|char\\*)>\\(")
    list(APPEND entry_points "${CMAKE_MATCH_1}")
  elseif(name MATCHES "zarnik::caller<.*>::(call\\(|bind<|descend<)"
         AND NOT name MATCHES "::closure<")
    list(APPEND nodes "${name}")
  endif()
endforeach()
if(nodes)
  list(LENGTH nodes count)
  list(GET nodes 0 first)
  message(FATAL_ERROR "${LIBRARY} keeps ${count} binder nodes out of line, "
                      "e.g. ${first}")
endif()
list(REMOVE_DUPLICATES entry_points)
list(LENGTH entry_points found)
if(NOT found EQUAL 3)
  message(FATAL_ERROR "${LIBRARY} defines the entry points [${entry_points}] "
                      "only")
endif()
