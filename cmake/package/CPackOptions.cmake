# Read by CPack once per generator: which install components each kind of
# package carries (see cmake/ZarnikPackage.cmake).
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT CPACK_ZARNIK_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "Cannot make the .deb packages: no dpkg-shlibdeps "
                        "was found when this build was configured. Install "
                        "the Debian package dpkg-dev (tools/install-prerequisites.sh "
                        "packages), configure again and run cpack; "
                        "cpack -G TGZ makes the .tar.gz alone.")
  endif()
  # A fixed prefix in the .pc files (cmake/ZarnikInstall.cmake).
  unset(ENV{ZARNIK_PC_RELOCATABLE})
  # One package per component group: call-user32 and libzarnik-dev, each
  # with its documents in /usr/share/doc/<package>.
  set(CPACK_COMPONENTS_ALL ${CPACK_ZARNIK_DEB_COMPONENTS})
  set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # Each package's description starts with its own summary line; the
  # project's summary would otherwise be put before it.
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
else()
  # One archive with everything, the documents at its top.
  set(CPACK_COMPONENTS_ALL ${CPACK_ZARNIK_ARCHIVE_COMPONENTS})
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  # Unpacked, an archive makes one folder named as the archive.
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  # The .pc files find the prefix from where they lie, wherever the
  # archive is unpacked (cmake/ZarnikInstall.cmake).
  set(ENV{ZARNIK_PC_RELOCATABLE} 1)
endif()
