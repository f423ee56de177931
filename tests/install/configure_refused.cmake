# cmake -DSOURCE=<project> -DBUILD=<build> -DMESSAGE=<text>
#       -P configure_refused.cmake -- <configure option>...
# Configuring the project must fail, and its output must say <text>; blanks
# and line ends count as one space, as CMake wraps long messages.
include("${CMAKE_CURRENT_LIST_DIR}/run.cmake")
file(REMOVE_RECURSE "${BUILD}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BUILD}"
                        ${zarnik_options}
                RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${SOURCE} configured; it must refuse, saying: ${MESSAGE}")
endif()
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
string(FIND "${flat}" "${MESSAGE}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SOURCE} failed to configure without saying: "
                      "${MESSAGE}\nIts output:\n${output}")
endif()
message(STATUS "refused, saying: ${MESSAGE}")
