# Compiles one case of compile_fail/, SOURCE, under -std=c++17 and checks
# that it fails with exactly one error, matching EXPECT: the library's own
# diagnostic and nothing that follows from it. Notes and the lines around
# them (where it was included from, the instantiation context) are no
# errors.
#   cmake -DCOMPILER=<c++> -DROOT=<tree> -DSOURCE=<name> -DEXPECT=<regex> -P <this>
execute_process(
  COMMAND "${COMPILER}" -std=c++17 -fsyntax-only "-I${ROOT}"
          "${ROOT}/tests/compile_fail/${SOURCE}.cpp"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "${SOURCE}.cpp compiled")
endif()
string(REPLACE ";" "," lines "${output}")
string(REGEX MATCHALL "[^\n]*: (fatal error|error): [^\n]*" errors "${lines}")
list(LENGTH errors found)
if(NOT found EQUAL 1 OR NOT errors MATCHES "${EXPECT}")
  message(FATAL_ERROR "${SOURCE}.cpp gives ${found} errors, not the one "
                      "matching '${EXPECT}':\n${output}")
endif()
message(STATUS "${SOURCE}.cpp: one error, '${EXPECT}'")
