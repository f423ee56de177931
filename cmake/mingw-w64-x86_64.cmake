# Cross-compiles for 64-bit Windows with mingw-w64 (Debian's
# g++-mingw-w64-x86-64) and runs the Windows programs under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZARNIK_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Windows programs run under Wine, quietly, in a prefix of the build's own.
# Mono, Gecko and the menu builder stay off: they would ask to download or
# write outside the build folder.
find_program(ZARNIK_WINE NAMES wine64 PATHS /usr/lib/wine)
if(ZARNIK_WINE)
  set(ZARNIK_WINEPREFIX "${CMAKE_BINARY_DIR}/wine")
  set(ZARNIK_WINEDLLOVERRIDES "mscoree,mshtml,winemenubuilder.exe=d")
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env "WINEPREFIX=${ZARNIK_WINEPREFIX}" WINEDEBUG=-all
      "WINEDLLOVERRIDES=${ZARNIK_WINEDLLOVERRIDES}" "${ZARNIK_WINE}")
endif()
