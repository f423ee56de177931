# Release packages made by CPack from the install rules:
#   Linux:   one .tar.gz holding everything, and the Debian packages
#            call-user32 (the program) and libzarnik-dev (headers, CMake
#            and pkg-config packages, and zarnik::compiled's static
#            library when it is built; architecture all without it).
#   Windows: one .zip holding everything.
# Install components: `program`, `development`, and the documents, which
# archives carry at their top (the .zip in its folder doc) and Debian
# packages in /usr/share/doc/<name>: `archive_docs`, `program_docs`,
# `development_docs`. These are only packaged: a plain `cmake --install`
# leaves them out. cmake/package/CPackOptions.cmake picks the components
# per generator.

set(ZARNIK_PACKAGE_CONTACT "the zarnik authors <zarnik@zarnik.invalid>"
    CACHE STRING "Maintainer of the Debian packages: name <address>")
set(ZARNIK_DEB_PROGRAM_PACKAGE call-user32)
set(ZARNIK_DEB_DEVELOPMENT_PACKAGE libzarnik-dev)
set(ZARNIK_PACKAGE_DOCS README.md LICENSE CHANGELOG.md)
list(TRANSFORM ZARNIK_PACKAGE_DOCS PREPEND "${PROJECT_SOURCE_DIR}/")
set(package_dir "${PROJECT_BINARY_DIR}/package")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                       ${ZARNIK_PACKAGE_DOCS})

# zarnik_install_documents(<destination> <component>): README.md, LICENSE,
# CHANGELOG.md and the folders docs/ and examples/, which they link, so
# that every relative link and picture resolves where they are installed.
# Only the sources of the folders: no build left in an example.
function(zarnik_install_documents destination component)
  install(FILES ${ZARNIK_PACKAGE_DOCS} DESTINATION "${destination}"
          COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs" "${PROJECT_SOURCE_DIR}/examples"
          DESTINATION "${destination}" COMPONENT ${component} EXCLUDE_FROM_ALL
          FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "*.svg"
                         PATTERN "*.cpp" PATTERN "*.hpp" PATTERN "CMakeLists.txt"
                         PATTERN "Makefile" PATTERN "build" EXCLUDE)
endfunction()

# Windows users look for the documents in a folder beside bin; the
# licences stay at the top as well.
if(WIN32)
  zarnik_install_documents(doc archive_docs)
  install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION .
          COMPONENT archive_docs EXCLUDE_FROM_ALL)
else()
  zarnik_install_documents(. archive_docs)
endif()
# The mingw-w64 build links the toolchain's runtime libraries into the
# program, and their licences ask for their notices to go with it.
if(MINGW AND ZARNIK_BUILD_PROGRAMS)
  install(FILES "${PROJECT_SOURCE_DIR}/cmake/package/windows-runtime-notices.txt"
          DESTINATION . RENAME THIRD-PARTY-NOTICES.txt COMPONENT archive_docs
          EXCLUDE_FROM_ALL)
endif()

# CHANGELOG.md in Debian's form, and the check that its first release is
# this version, on every platform.
include("${PROJECT_SOURCE_DIR}/cmake/package/ZarnikChangelog.cmake")
zarnik_debian_changelog(changelog "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
                        "${PROJECT_VERSION}" "${ZARNIK_PACKAGE_CONTACT}")

# zarnik_debian_copyright(<out>): LICENSE in Debian's machine-readable
# copyright form.
function(zarnik_debian_copyright out)
  file(READ "${PROJECT_SOURCE_DIR}/LICENSE" license)
  if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*)$")
    message(FATAL_ERROR "LICENSE: no copyright line")
  endif()
  set(holder "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" terms)
  string(REPLACE "\n\n" "\n.\n" terms "${terms}")
  string(REPLACE "\n" "\n " terms "${terms}")
  set(${out}
      "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${ZARNIK_PACKAGE_CONTACT}

Files: *
Copyright: ${holder}
License: Expat
 ${terms}
" PARENT_SCOPE)
endfunction()

# The packages made: the program's only when it is built.
set(deb_kinds development)
set(CPACK_ZARNIK_ARCHIVE_COMPONENTS development archive_docs)
if(ZARNIK_BUILD_PROGRAMS)
  list(PREPEND deb_kinds program)
  list(PREPEND CPACK_ZARNIK_ARCHIVE_COMPONENTS program)
endif()
set(CPACK_ZARNIK_DEB_COMPONENTS ${deb_kinds})
list(TRANSFORM deb_kinds APPEND _docs OUTPUT_VARIABLE doc_components)
list(APPEND CPACK_ZARNIK_DEB_COMPONENTS ${doc_components})

if(NOT WIN32)
  find_program(ZARNIK_GZIP gzip REQUIRED)
  zarnik_debian_copyright(copyright)
  file(WRITE "${package_dir}/changelog" "${changelog}")
  file(WRITE "${package_dir}/copyright" "${copyright}")
  execute_process(COMMAND "${ZARNIK_GZIP}" -9n -c "${package_dir}/changelog"
                  OUTPUT_FILE "${package_dir}/changelog.gz"
                  RESULT_VARIABLE gzip_result)
  if(NOT gzip_result EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${package_dir}/changelog")
  endif()
  # Each package's README is written for its audience: the program's users
  # get the dialogue's document (with its picture), the developers the
  # project's front page with every document it links.
  foreach(kind IN LISTS deb_kinds)
    string(TOUPPER "${kind}" upper)
    set(doc_dir "${CMAKE_INSTALL_DATADIR}/doc/${ZARNIK_DEB_${upper}_PACKAGE}")
    install(FILES "${package_dir}/copyright" "${package_dir}/changelog.gz"
            DESTINATION "${doc_dir}" COMPONENT ${kind}_docs EXCLUDE_FROM_ALL)
    if(kind STREQUAL program)
      install(FILES "${PROJECT_SOURCE_DIR}/docs/dialogue.md"
              DESTINATION "${doc_dir}" RENAME README.md COMPONENT ${kind}_docs
              EXCLUDE_FROM_ALL)
      # The pictures the dialogue's document shows.
      install(FILES "${PROJECT_SOURCE_DIR}/docs/message_box.png"
                    "${PROJECT_SOURCE_DIR}/docs/console_window.png"
              DESTINATION "${doc_dir}" COMPONENT ${kind}_docs EXCLUDE_FROM_ALL)
    else()
      zarnik_install_documents("${doc_dir}" ${kind}_docs)
    endif()
  endforeach()
endif()

# Every install rule must belong to a component that some package carries.
set(package_components program development archive_docs program_docs
                       development_docs)
get_cmake_property(components COMPONENTS)
foreach(component IN LISTS components)
  if(NOT component IN_LIST package_components)
    message(FATAL_ERROR "Install component '${component}' is in no release "
                        "package; add it to cmake/ZarnikPackage.cmake")
  endif()
endforeach()

set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VENDOR "the zarnik authors")
set(CPACK_PACKAGE_CONTACT "${ZARNIK_PACKAGE_CONTACT}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_PROJECT_CONFIG_FILE
    "${PROJECT_SOURCE_DIR}/cmake/package/CPackOptions.cmake")
# Binaries without symbols or debug information, as `cmake --install
# --strip` makes them.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  # Debian packages need dpkg-shlibdeps to compute their dependencies.
  # Without it cpack makes the .tar.gz and then fails, naming the package
  # to install (cmake/package/CPackOptions.cmake), rather than leave the
  # .deb files out unsaid.
  find_program(ZARNIK_DPKG_SHLIBDEPS dpkg-shlibdeps)
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_ZARNIK_DPKG_SHLIBDEPS "${ZARNIK_DPKG_SHLIBDEPS}")
  if(NOT ZARNIK_DPKG_SHLIBDEPS AND CMAKE_BUILD_TYPE STREQUAL "Release")
    message(WARNING "No dpkg-shlibdeps: this build can make no .deb "
                    "packages, and its package step (cpack) will fail after "
                    "the .tar.gz. Install the Debian package dpkg-dev "
                    "(tools/install-prerequisites.sh packages) and configure "
                    "again; cpack -G TGZ makes the .tar.gz alone.")
  endif()
  set(CPACK_SYSTEM_NAME "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
endif()

# The source archive, zarnik-<version>.tar.gz unpacking into
# zarnik-<version>/ (cmake --build <build> --target package_source): the
# tree without git's files and what .gitignore keeps out, the builds.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}")
# Regular expressions, written into CPackSourceConfig.cmake as they stand
# and read back: each backslash doubled.
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\\\\\1" source_pattern
                     "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_IGNORE_FILES "^${source_pattern}/(build|out)/"
    "^${source_pattern}/examples/[^/]+/build/" "/\\\\.git(/|$)")

# Archives: every listed component in one file.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)

# Debian: one package per audience.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE "${PROJECT_NAME}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME "${ZARNIK_DEB_PROGRAM_PACKAGE}")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
# Most terminals are UTF-8 now: without luit the dialogue is unreadable.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS luit)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION
    "interactive caller of one user32.dll function
call-user32 loads user32.dll, asks for an exported function's name, its
return type and up to 16 typed arguments (int, float, string), and makes
that one call, with the first four, through the zarnik dynamic invoker.
A value it cannot read whole makes no call, and the exit status tells
each outcome apart. With --show-result it shows what it called and the
result, and the strings the call changed. A call that crashes, or writes
past a string it was given, is reported in one line, and cannot damage
the program: each string ends at an inaccessible page.
On Linux it loads a stand-in user32.dll of its own that answers as
Windows documents its functions and draws message boxes on the terminal.
The dialogue is in Japanese, written in Shift-JIS, which a UTF-8 terminal
cannot show: run it there under luit -encoding SJIS, which converts
between the two. Hence the recommended package luit.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME "${ZARNIK_DEB_DEVELOPMENT_PACKAGE}")
# With zarnik::compiled the package holds a static library, and so
# belongs to the architecture it was built for.
if(NOT TARGET zarnik_compiled)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_ARCHITECTURE all)
endif()
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The headers include the C++ standard library's, and the static library
# calls into its runtime: that of the g++ that built it, or any other
# (libstdc++-dev is virtual). The program's package gets its dependencies
# from its binaries instead.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS libstdc++-dev)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  string(REGEX MATCH "^[0-9]+" gxx_major "${CMAKE_CXX_COMPILER_VERSION}")
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
      "libstdc++-${gxx_major}-dev | libstdc++-dev")
endif()
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "header-only C++17 variant and dynamic invoker
zarnik::mutant<N, A> is a fixed-capacity variant that builds its value
inside the object and tells the held type by the address of a per-type
function, with no heap and no RTTI. zarnik::invoke<R> calls an untyped
function address with arguments taken from mutant slots, through one of
363 call thunks generated at compile time; zarnik::prepare<R> walks the
slots once for a call made many times. The package holds the headers,
a CMake package (find_package(zarnik CONFIG), targets zarnik::zarnik and,
in compiled mode, zarnik::compiled with the entry points compiled once)
and pkg-config modules: zarnik (header-only) and, with the static
library, zarnik-compiled (compiled mode).")

include(CPack)
cpack_add_component_group(program)
cpack_add_component_group(development)
cpack_add_component(program GROUP program)
cpack_add_component(program_docs GROUP program)
cpack_add_component(development GROUP development)
cpack_add_component(development_docs GROUP development)
cpack_add_component(archive_docs)
