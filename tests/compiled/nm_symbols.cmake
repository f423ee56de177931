# zarnik_nm_symbols(<file> <defined> <used>): the demangled names of the
# symbols that <file> defines, and of those it only uses (nm types U, w and
# v), as two lists. Included by the checks that read an nm listing.
function(zarnik_nm_symbols file defined_var used_var)
  execute_process(COMMAND "${NM}" -C "${file}" OUTPUT_VARIABLE listing
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${file}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(defined "")
  set(used "")
  foreach(line IN LISTS lines)
    # nm lines: [value] type name.
    if(NOT line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) (.*)$")
      continue()
    endif()
    set(type "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    if(type MATCHES "^[Uwv]$")
      list(APPEND used "${name}")
    else()
      list(APPEND defined "${name}")
    endif()
  endforeach()
  set(${defined_var} "${defined}" PARENT_SCOPE)
  set(${used_var} "${used}" PARENT_SCOPE)
endfunction()
