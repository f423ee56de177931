# Cross-compiles for 64-bit Windows with mingw-w64 (Debian's
# g++-mingw-w64-x86-64) and runs the Windows programs under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZARNIK_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Windows programs run under Wine in a prefix of the build's own
# (<build>/wine, made at configure time by tests/windows/), with the
# environment of cmake/wine.env.
find_program(ZARNIK_WINE NAMES wine64 PATHS /usr/lib/wine)
if(ZARNIK_WINE)
  set(ZARNIK_WINEPREFIX "${CMAKE_BINARY_DIR}/wine")
  file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/wine.env" zarnik_wine_environment
       REGEX "^[A-Z_]+=")
  set(ZARNIK_WINE_ENVIRONMENT "WINEPREFIX=${ZARNIK_WINEPREFIX}"
                              ${zarnik_wine_environment})
  set(CMAKE_CROSSCOMPILING_EMULATOR env ${ZARNIK_WINE_ENVIRONMENT}
                                    "${ZARNIK_WINE}")
  # Without its preloader wine64's heap may cover the page every Windows
  # program needs, and about one start in 8,000 then fails at once.
  if(NOT EXISTS "${ZARNIK_WINE}-preloader")
    message(WARNING "${ZARNIK_WINE}-preloader is missing: now and then a "
                    "Windows program will not start under Wine; install "
                    "wine64-preloader (tools/install-prerequisites.sh windows)")
  endif()
endif()
