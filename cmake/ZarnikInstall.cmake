# Installs the headers and an exported package, so that consumers can use
# find_package(zarnik CONFIG) and link zarnik::zarnik (header-only) or
# zarnik::compiled (the invoker's entry points compiled once).
# pkg-config serves both: module zarnik (header-only) and, with the static
# library, zarnik-compiled. Everything here belongs to the install component
# `development`, rules that name no component included.
include(CMakePackageConfigHelpers)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME development)

install(DIRECTORY "${PROJECT_SOURCE_DIR}/zarnik"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
        COMPONENT development
        FILES_MATCHING PATTERN "*.hpp")
install(TARGETS zarnik EXPORT zarnikTargets COMPONENT development)

set(ZARNIK_CONFIG_DIR "${CMAKE_INSTALL_DATADIR}/cmake/zarnik")
set(zarnik_arch_independent ARCH_INDEPENDENT)
if(TARGET zarnik_compiled)
  # zarnik::compiled, a static library: the package now belongs to one
  # architecture, so it goes beside the library.
  install(TARGETS zarnik_compiled EXPORT zarnikTargets
          ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT development)
  set(ZARNIK_CONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/zarnik")
  set(zarnik_arch_independent "")
endif()
install(EXPORT zarnikTargets NAMESPACE zarnik::
        DESTINATION "${ZARNIK_CONFIG_DIR}" COMPONENT development)
export(EXPORT zarnikTargets NAMESPACE zarnik::
       FILE "${PROJECT_BINARY_DIR}/zarnikTargets.cmake")

configure_package_config_file(
  "${PROJECT_SOURCE_DIR}/cmake/zarnikConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/zarnikConfig.cmake"
  INSTALL_DESTINATION "${ZARNIK_CONFIG_DIR}")
# Header-only (no zarnik::compiled): one package serves every architecture.
write_basic_package_version_file(
  "${PROJECT_BINARY_DIR}/zarnikConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion ${zarnik_arch_independent})
install(FILES "${PROJECT_BINARY_DIR}/zarnikConfig.cmake"
              "${PROJECT_BINARY_DIR}/zarnikConfigVersion.cmake"
        DESTINATION "${ZARNIK_CONFIG_DIR}" COMPONENT development)

# pkg-config: header-only, so under the architecture-independent data
# folder; its paths are relative to where it lies.
set(ZARNIK_PC_DIR "${CMAKE_INSTALL_DATADIR}/pkgconfig")
file(RELATIVE_PATH ZARNIK_PC_TO_PREFIX
     "${CMAKE_INSTALL_PREFIX}/${ZARNIK_PC_DIR}" "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/$" "" ZARNIK_PC_TO_PREFIX "${ZARNIK_PC_TO_PREFIX}")
configure_file("${PROJECT_SOURCE_DIR}/cmake/package/zarnik.pc.in"
               "${PROJECT_BINARY_DIR}/zarnik.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/zarnik.pc"
        DESTINATION "${ZARNIK_PC_DIR}" COMPONENT development)

# pkg-config for compiled mode: beside the static library, which belongs to
# one architecture. It requires the header-only module of the same version.
if(TARGET zarnik_compiled)
  set(ZARNIK_COMPILED_PC_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
  file(RELATIVE_PATH ZARNIK_COMPILED_PC_TO_PREFIX
       "${CMAKE_INSTALL_PREFIX}/${ZARNIK_COMPILED_PC_DIR}"
       "${CMAKE_INSTALL_PREFIX}")
  string(REGEX REPLACE "/$" "" ZARNIK_COMPILED_PC_TO_PREFIX
                       "${ZARNIK_COMPILED_PC_TO_PREFIX}")
  get_target_property(ZARNIK_COMPILED_LIBRARY zarnik_compiled OUTPUT_NAME)
  if(NOT ZARNIK_COMPILED_LIBRARY)
    set(ZARNIK_COMPILED_LIBRARY zarnik_compiled)
  endif()
  configure_file("${PROJECT_SOURCE_DIR}/cmake/package/zarnik-compiled.pc.in"
                 "${PROJECT_BINARY_DIR}/zarnik-compiled.pc" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/zarnik-compiled.pc"
          DESTINATION "${ZARNIK_COMPILED_PC_DIR}" COMPONENT development)
endif()
