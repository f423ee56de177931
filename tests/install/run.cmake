# zarnik_run(<command>...): runs the command, its output shown only when it
# fails, which ends the script.
function(zarnik_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}\nfailed (${result}):\n${output}")
  endif()
endfunction()

# The arguments after "--" on the command line, in zarnik_options.
set(zarnik_options "")
set(zarnik_after "")
foreach(i RANGE 1 ${CMAKE_ARGC})
  if(i EQUAL CMAKE_ARGC)
    break()
  endif()
  if(zarnik_after)
    list(APPEND zarnik_options "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(zarnik_after ON)
  endif()
endforeach()
