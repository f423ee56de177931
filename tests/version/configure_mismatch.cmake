# Configures copies of the top-level CMakeLists.txt beside a version.hpp
# whose major, minor or patch number is one more than project()'s: each
# must fail, naming both versions. The unchanged copy passes the check (and
# then stops for want of the rest of the tree), so the failures are the
# check's.
#   cmake -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch> -DGENERATOR=<g> -P ...
file(READ "${SOURCE_DIR}/zarnik/version.hpp" header)
file(STRINGS "${SOURCE_DIR}/CMakeLists.txt" project_lines
     REGEX "^  VERSION [0-9]+\\.[0-9]+\\.[0-9]+$")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" version "${project_lines}")
string(REPLACE "." ";" numbers "${version}")
if(NOT version)
  message(FATAL_ERROR "no VERSION line in ${SOURCE_DIR}/CMakeLists.txt")
endif()

# configure(<name> <part or "none">): configures the copy; sets `status`
# and `output`.
function(configure name bumped)
  set(dir "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${dir}")
  set(changed "${header}")
  set(want "")
  set(index 0)
  foreach(part MAJOR MINOR PATCH)
    list(GET numbers ${index} number)
    if(part STREQUAL bumped)
      math(EXPR number "${number} + 1")
      string(REGEX REPLACE "#define ZARNIK_VERSION_${part} [0-9]+"
             "#define ZARNIK_VERSION_${part} ${number}" changed "${changed}")
    endif()
    list(APPEND want "${number}")
    math(EXPR index "${index} + 1")
  endforeach()
  list(JOIN want . want)
  file(WRITE "${dir}/src/zarnik/version.hpp" "${changed}")
  file(COPY "${SOURCE_DIR}/CMakeLists.txt" DESTINATION "${dir}/src")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${dir}/src" -B "${dir}/build"
                          -G "${GENERATOR}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  set(status "${result}" PARENT_SCOPE)
  set(output "${out}" PARENT_SCOPE)
  set(header_version "${want}" PARENT_SCOPE)
endfunction()

foreach(part MAJOR MINOR PATCH)
  configure(${part} ${part})
  if(status EQUAL 0)
    message(FATAL_ERROR "a version.hpp with ${header_version} configured "
                        "against project() ${version}")
  endif()
  string(REGEX REPLACE "[ \n]+" " " flat "${output}")
  if(NOT flat MATCHES "version.hpp gives the version ${header_version}, project\\(\\) ${version}")
    message(FATAL_ERROR "${part}: configuring failed otherwise:\n${output}")
  endif()
  message(STATUS "version.hpp ${header_version}, project() ${version}: refused")
endforeach()

configure(same none)
if(output MATCHES "version.hpp gives")
  message(FATAL_ERROR "the unchanged version.hpp was refused:\n${output}")
endif()
message(STATUS "version.hpp ${version}: accepted")
