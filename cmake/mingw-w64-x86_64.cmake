# Cross-compiles for 64-bit Windows with mingw-w64 (Debian's
# g++-mingw-w64-x86-64) and runs the Windows programs under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZARNIK_MINGW_TRIPLE x86_64-w64-mingw32)
# The posix thread model: GoogleTest needs std::mutex, which the win32 model
# of GCC 12 lacks.
set(CMAKE_C_COMPILER ${ZARNIK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZARNIK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZARNIK_MINGW_TRIPLE}-windres)

# Libraries, headers and packages come from the target's tree only; tools
# from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ZARNIK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes are linked in, so a program needs no DLL beyond
# the system's own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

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
