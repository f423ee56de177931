# Fails when the library LIBRARY keeps any binder node of the invoker out of
# line (caller<R>::call, bind<...>, or the detail::binder functions that
# bind is made of), or when it does not define all three entry points: each
# entry point is to hold its whole tree, so that a call walks it without a
# call per level.
#   cmake -DNM=<nm> -DLIBRARY=<lib.a> -P check_whole_tree.cmake
include("${CMAKE_CURRENT_LIST_DIR}/nm_symbols.cmake")
zarnik_nm_symbols("${LIBRARY}" defined used)
set(nodes "")
set(entry_points "")
foreach(name IN LISTS defined)
  if(name MATCHES "zarnik::invoke<(int|float|char\\*)>\\(")
    list(APPEND entry_points "${CMAKE_MATCH_1}")
  elseif((name MATCHES "zarnik::caller<.*>::(call\\(|bind<)" OR
          name MATCHES "zarnik::detail::binder::(node|descend)<")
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
