# Installs the headers and an exported package, so that consumers can use
# find_package(zarnik CONFIG) and link zarnik::zarnik.
include(CMakePackageConfigHelpers)

install(DIRECTORY "${PROJECT_SOURCE_DIR}/zarnik"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
        FILES_MATCHING PATTERN "*.hpp")
install(TARGETS zarnik EXPORT zarnikTargets)

set(ZARNIK_CONFIG_DIR "${CMAKE_INSTALL_DATADIR}/cmake/zarnik")
install(EXPORT zarnikTargets NAMESPACE zarnik::
        DESTINATION "${ZARNIK_CONFIG_DIR}")
export(EXPORT zarnikTargets NAMESPACE zarnik::
       FILE "${PROJECT_BINARY_DIR}/zarnikTargets.cmake")

configure_package_config_file(
  "${PROJECT_SOURCE_DIR}/cmake/zarnikConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/zarnikConfig.cmake"
  INSTALL_DESTINATION "${ZARNIK_CONFIG_DIR}")
# Header-only: one package serves every architecture.
write_basic_package_version_file(
  "${PROJECT_BINARY_DIR}/zarnikConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES "${PROJECT_BINARY_DIR}/zarnikConfig.cmake"
              "${PROJECT_BINARY_DIR}/zarnikConfigVersion.cmake"
        DESTINATION "${ZARNIK_CONFIG_DIR}")
