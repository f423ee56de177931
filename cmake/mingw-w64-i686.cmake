# Cross-compiles for 32-bit x86 Windows with mingw-w64 (Debian's
# g++-mingw-w64-i686). Only the library and its tests build here: the call
# dialogue refuses this target (see the top CMakeLists.txt). The programs
# are not run: Debian's 32-bit Wine needs i386 host packages, which a
# 64-bit machine of this kind cannot install.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ZARNIK_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
