# Shared part of the mingw-w64 toolchains: Debian's cross compiler for
# ZARNIK_MINGW_TRIPLE, the target's own libraries and headers, programs
# linked statically. A toolchain file sets CMAKE_SYSTEM_PROCESSOR and
# ZARNIK_MINGW_TRIPLE, then includes this one.
set(CMAKE_SYSTEM_NAME Windows)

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
