# cmake -DBUILD=<build> -DPREFIX=<its install prefix> -DWORK=<scratch>
#       -DCPACK=<cpack> -P package_rules.cmake
# The pkg-config file of an install to a prefix names that prefix; the
# .tar.gz's finds its prefix from where it lies; without dpkg-shlibdeps
# the .deb packages are refused with the package to install, where they
# used to be left out unsaid; and the source archive is the tree in one
# folder, without its builds and git's files.
include("${CMAKE_CURRENT_LIST_DIR}/run.cmake")

file(READ "${PREFIX}/share/pkgconfig/zarnik.pc" installed)
if(NOT installed MATCHES "\nprefix=([^\n]*)\n" OR
   NOT CMAKE_MATCH_1 STREQUAL PREFIX)
  message(FATAL_ERROR "an install to ${PREFIX} writes zarnik.pc with "
                      "prefix '${CMAKE_MATCH_1}':\n${installed}")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/unpacked")
zarnik_run("${CPACK}" --config "${BUILD}/CPackConfig.cmake" -G TGZ
           -B "${WORK}/packages")
file(GLOB archive "${WORK}/packages/*.tar.gz")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xzf "${archive}"
                WORKING_DIRECTORY "${WORK}/unpacked")
file(GLOB_RECURSE archived "${WORK}/unpacked/*/zarnik.pc")
file(READ "${archived}" archived_text)
if(NOT archived_text MATCHES "\nprefix=\\\${pcfiledir}/\\.\\./\\.\\.\n")
  message(FATAL_ERROR "the archive's zarnik.pc (${archived}) names no "
                      "prefix relative to itself:\n${archived_text}")
endif()

execute_process(COMMAND "${CPACK}" --config "${BUILD}/CPackConfig.cmake"
                        -G DEB -B "${WORK}/packages"
                        -D CPACK_ZARNIK_DPKG_SHLIBDEPS=dpkg-shlibdeps-NOTFOUND
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX REPLACE "[ \n]+" " " flat "${out}")
if(status EQUAL 0 OR NOT flat MATCHES "no dpkg-shlibdeps" OR
   NOT flat MATCHES "Debian package dpkg-dev")
  message(FATAL_ERROR "without dpkg-shlibdeps, cpack -G DEB is not refused "
                      "naming dpkg-dev (status ${status}):\n${out}")
endif()
file(GLOB debs "${WORK}/packages/*.deb")
if(debs)
  message(FATAL_ERROR "without dpkg-shlibdeps, cpack made ${debs}")
endif()

zarnik_run("${CPACK}" --config "${BUILD}/CPackSourceConfig.cmake"
           -B "${WORK}/source")
file(GLOB source_archive "${WORK}/source/zarnik-*.tar.gz")
get_filename_component(folder "${source_archive}" NAME)
string(REGEX REPLACE "\\.tar\\.gz$" "" folder "${folder}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tzf "${source_archive}"
                OUTPUT_VARIABLE entries)
string(STRIP "${entries}" entries)
string(REPLACE "\n" ";" entries "${entries}")
foreach(wanted IN ITEMS CMakeLists.txt test.sh zarnik/version.hpp
                        examples/pkg-config/Makefile)
  list(FIND entries "${folder}/${wanted}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the source archive ${source_archive} has no "
                        "${folder}/${wanted}")
  endif()
endforeach()
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^${folder}/" OR entry MATCHES "^${folder}/(build|out)/"
     OR entry MATCHES "/build/" OR entry MATCHES "/\\.git(/|$)")
    message(FATAL_ERROR "the source archive holds ${entry}")
  endif()
endforeach()
message(STATUS "zarnik.pc: ${PREFIX} named, the archive's relative; "
               "no .deb without dpkg-shlibdeps; the source archive ${folder}")
