# Makes the release packages of the build BUILD afresh, in BUILD/packages:
# a package left from an earlier version is no evidence.
#
# cmake -DCPACK=<cpack> -DBUILD=<build folder> -P make_packages.cmake
file(REMOVE_RECURSE "${BUILD}/packages")
execute_process(COMMAND "${CPACK}" --config "${BUILD}/CPackConfig.cmake"
                WORKING_DIRECTORY "${BUILD}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed (${result}) in ${BUILD}")
endif()
