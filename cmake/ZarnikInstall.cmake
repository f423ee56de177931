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

# pkg-config: zarnik.pc is header-only, so under the architecture-
# independent data folder; zarnik-compiled.pc lies beside the static
# library, which belongs to one architecture, and requires the header-only
# module of the same version. Each file's prefix is written as it is
# installed (zarnik_install_pc): an install to a prefix (cmake --install,
# or staged with DESTDIR as the Debian packages are made) names it, and
# pkg-config prints plain paths (-I/usr/include); an archive's install
# (ZARNIK_PC_RELOCATABLE set in the environment, as
# cmake/package/CPackOptions.cmake does for the .tar.gz and the ZIP) gets a
# prefix relative to the file, so the folder works wherever it is unpacked.
# zarnik_install_pc(<name> <template> <destination>)
function(zarnik_install_pc name template destination)
  file(RELATIVE_PATH to_prefix "${CMAKE_INSTALL_PREFIX}/${destination}"
       "${CMAKE_INSTALL_PREFIX}")
  string(REGEX REPLACE "/$" "" to_prefix "${to_prefix}")
  # Everything but the prefix now; the prefix at install time.
  set(ZARNIK_PC_PREFIX "@ZARNIK_PC_PREFIX@")
  set(configured "${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc.in")
  set(installed "${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc")
  configure_file("${template}" "${configured}" @ONLY)
  install(CODE "
    if(NOT \"\$ENV{ZARNIK_PC_RELOCATABLE}\" STREQUAL \"\")
      set(ZARNIK_PC_PREFIX \"\\\${pcfiledir}/${to_prefix}\")
    else()
      set(ZARNIK_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    endif()
    configure_file(\"${configured}\" \"${installed}\" @ONLY)"
    COMPONENT development)
  install(FILES "${installed}" DESTINATION "${destination}"
          COMPONENT development)
endfunction()

zarnik_install_pc(zarnik "${PROJECT_SOURCE_DIR}/cmake/package/zarnik.pc.in"
                  "${CMAKE_INSTALL_DATADIR}/pkgconfig")
if(TARGET zarnik_compiled)
  get_target_property(ZARNIK_COMPILED_LIBRARY zarnik_compiled OUTPUT_NAME)
  if(NOT ZARNIK_COMPILED_LIBRARY)
    set(ZARNIK_COMPILED_LIBRARY zarnik_compiled)
  endif()
  zarnik_install_pc(zarnik-compiled
                    "${PROJECT_SOURCE_DIR}/cmake/package/zarnik-compiled.pc.in"
                    "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
endif()
