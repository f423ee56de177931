# cmake -DEXAMPLE=<examples/name> -DWORK=<folder> -DPREFIX=<prefix>
#       -DSOURCE=<zarnik's source tree> -DMAKE=<make>
#       -P example.cmake -- <configure option>...
# Copies the example to <work>, builds it as a user would, warnings as
# errors, against the package in <prefix> (the subproject example against
# zarnik's source tree), and runs it: it must exit with status 0.
include("${CMAKE_CURRENT_LIST_DIR}/run.cmake")
set(flags "-Wall -Wextra -Wpedantic -Werror")
file(REMOVE_RECURSE "${WORK}")
file(COPY "${EXAMPLE}/" DESTINATION "${WORK}")
if(EXISTS "${WORK}/CMakeLists.txt")
  file(READ "${WORK}/CMakeLists.txt" project)
  set(where "-DCMAKE_PREFIX_PATH=${PREFIX}")
  if(project MATCHES "ZARNIK_SOURCE_DIR")
    set(where "-DZARNIK_SOURCE_DIR=${SOURCE}")
  endif()
  zarnik_run("${CMAKE_COMMAND}" -S "${WORK}" -B "${WORK}/build"
             ${zarnik_options} "-DCMAKE_CXX_FLAGS=${flags}" "${where}")
  zarnik_run("${CMAKE_COMMAND}" --build "${WORK}/build")
  set(program "${WORK}/build/example")
else()
  zarnik_run("${CMAKE_COMMAND}" -E env
             "PKG_CONFIG_PATH=${PREFIX}/share/pkgconfig"
             "${MAKE}" -s -C "${WORK}" "CXXFLAGS=${flags}")
  set(program "${WORK}/build/example")
endif()
execute_process(COMMAND "${program}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "example ${EXAMPLE}: ${program} exits with ${result}")
endif()
message(STATUS "example built and ran: ${program}")
