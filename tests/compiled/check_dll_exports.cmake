# Fails unless the DLL's export table names shared_user_sum and nothing
# else: neither the runtimes nor zarnik::compiled leak out of it.
#   cmake -DOBJDUMP=<objdump> -DDLL=<file.dll> -P check_dll_exports.cmake
execute_process(COMMAND "${OBJDUMP}" -p "${DLL}" OUTPUT_VARIABLE listing
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} failed on ${DLL}")
endif()
# The names, as objdump lists them under "[Ordinal/Name Pointer] Table":
# one "\t[   n] name" line each, up to the next blank line.
set(names "")
if(listing MATCHES "\\[Ordinal/Name Pointer\\] Table\n(([^\n]+\n)*)")
  string(REPLACE "\n" ";" lines "${CMAKE_MATCH_1}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()
if(NOT names STREQUAL "_Z15shared_user_sumii")
  list(LENGTH names count)
  message(FATAL_ERROR "${DLL} exports ${count} names, not shared_user_sum "
                      "alone: ${names}")
endif()
message(STATUS "${DLL} exports shared_user_sum alone")
