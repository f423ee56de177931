# cmake -DSOURCE=<zarnik's source tree> -DBUILD=<build>
#       -P subproject.cmake -- <configure option>...
# tests/subproject adds zarnik's tree with add_subdirectory, programs
# included; installing the parent must install its own program alone.
include("${CMAKE_CURRENT_LIST_DIR}/run.cmake")
# A fresh build folder: a cache left by an earlier run would keep its options.
file(REMOVE_RECURSE "${BUILD}")
zarnik_run("${CMAKE_COMMAND}" -S "${SOURCE}/tests/subproject" -B "${BUILD}"
           "-DZARNIK_SOURCE_DIR=${SOURCE}" ${zarnik_options})
zarnik_run("${CMAKE_COMMAND}" --build "${BUILD}")
set(prefix "${BUILD}/prefix")
file(REMOVE_RECURSE "${prefix}")
zarnik_run("${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}")
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${prefix}"
     "${prefix}/*")
if(NOT installed STREQUAL "bin/parent")
  list(JOIN installed "\n  " installed)
  message(FATAL_ERROR "the parent installed more than its own program:\n  "
                      "${installed}")
endif()
message(STATUS "the parent installed bin/parent alone")
