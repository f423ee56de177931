# Compiles compile_fail/standard.cpp with one header, HEADER, under
# -std=c++14 and checks that the header's own #error is all the compiler
# reports: one diagnostic, that error, and no other error, warning or note.
# The lines around it (where it was included from, the source line it
# quotes, clang's count "1 error generated.") are not diagnostics.
#   cmake -DCOMPILER=<c++> -DROOT=<tree> -DHEADER=zarnik/<name>.hpp -P <this>
execute_process(
  COMMAND "${COMPILER}" -std=c++14 -fsyntax-only "-I${ROOT}"
          "-DZARNIK_HEADER=<${HEADER}>"
          "${ROOT}/tests/compile_fail/standard.cpp"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "${HEADER} compiled under -std=c++14")
endif()
# A list: the message's own semicolon must not split it.
string(REPLACE ";" "," lines "${output}")
string(REGEX MATCHALL "[^\n]*: (fatal error|error|warning|note): [^\n]*"
       diagnostics "${lines}")
list(LENGTH diagnostics found)
if(NOT found EQUAL 1 OR NOT diagnostics MATCHES "zarnik requires C\\+\\+17")
  message(FATAL_ERROR "under -std=c++14, ${HEADER} gives ${found} "
                      "diagnostics, not its #error alone:\n${output}")
endif()
if(output MATCHES "([0-9]+) errors? generated" AND
   NOT CMAKE_MATCH_1 EQUAL 1)
  message(FATAL_ERROR "the compiler counts ${CMAKE_MATCH_1} errors:\n${output}")
endif()
message(STATUS "${HEADER} under -std=c++14: its #error alone")
