# Read by CPack once per generator: which install components each kind of
# package carries (see cmake/ZarnikPackage.cmake).
if(CPACK_GENERATOR STREQUAL "DEB")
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
endif()
