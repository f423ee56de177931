# project() takes its version from zarnik/version.hpp: configures copies of
# the top-level CMakeLists.txt beside a version.hpp whose three numbers are
# changed (each to a different value, so a swap shows) and a stand-in
# cmake/ZarnikWarnings.cmake that reports PROJECT_VERSION and stops; and a
# version.hpp without its numbers, which configuring must refuse.
#   cmake -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch> -DGENERATOR=<g> -P ...
file(READ "${SOURCE_DIR}/zarnik/version.hpp" header)

# configure(<name> <header text>): sets `status` and `output`.
function(configure name text)
  set(dir "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${dir}")
  file(WRITE "${dir}/src/zarnik/version.hpp" "${text}")
  file(WRITE "${dir}/src/cmake/ZarnikWarnings.cmake"
       "message(FATAL_ERROR \"probe: PROJECT_VERSION=\${PROJECT_VERSION}\")\n")
  file(COPY "${SOURCE_DIR}/CMakeLists.txt" DESTINATION "${dir}/src")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${dir}/src" -B "${dir}/build"
                          -G "${GENERATOR}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(status "${result}" PARENT_SCOPE)
  set(output "${out}" PARENT_SCOPE)
endfunction()

# name | MAJOR MINOR PATCH written into the header | the version expected
set(cases "changed|7 8 9|7.8.9" "wide|12 345 6789|12.345.6789"
          "zero|0 0 1|0.0.1")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 numbers)
  list(GET case 2 want)
  string(REPLACE " " ";" numbers "${numbers}")
  set(text "${header}")
  set(index 0)
  foreach(part MAJOR MINOR PATCH)
    list(GET numbers ${index} number)
    string(REGEX REPLACE "#define ZARNIK_VERSION_${part} [0-9]+"
           "#define ZARNIK_VERSION_${part} ${number}" text "${text}")
    math(EXPR index "${index} + 1")
  endforeach()
  configure(${name} "${text}")
  if(NOT output MATCHES "probe: PROJECT_VERSION=([^\n]*)")
    message(FATAL_ERROR "${name}: configuring stopped before the probe:\n${output}")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL want)
    message(FATAL_ERROR "${name}: version.hpp gives ${want}, project() "
                        "${CMAKE_MATCH_1}")
  endif()
  message(STATUS "version.hpp ${want}: project() ${CMAKE_MATCH_1}")
endforeach()

string(REGEX REPLACE "#define ZARNIK_VERSION_MINOR [0-9]+\n" "" text "${header}")
configure(no-minor "${text}")
string(REGEX REPLACE "[ \n]+" " " flat "${output}")
if(status EQUAL 0 OR NOT flat MATCHES "version.hpp: no MAJOR, MINOR and PATCH numbers")
  message(FATAL_ERROR "a version.hpp without its minor number was not "
                      "refused for it (status ${status}):\n${output}")
endif()
message(STATUS "version.hpp without ZARNIK_VERSION_MINOR: refused")
